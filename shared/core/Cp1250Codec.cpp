#include "shared/core/Cp1250Codec.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace tabulo {

namespace {

// Unicode code points of the bytes 0x80..0xFF. The five bytes that Windows-1250
// leaves unused map to the C1 controls of the same value, so they survive a
// round trip.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const std::unordered_map<char16_t, char>& reverseTable() {
    static const auto table = [] {
        std::unordered_map<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.emplace(kHighHalf[i], static_cast<char>(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

QString decodeCp1250(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = b < 0x80 ? QChar(b) : QChar(kHighHalf[b - 0x80]);
    }
    return out;
}

QByteArray encodeCp1250(const QString& text, bool* exact) {
    QByteArray out;
    out.resize(text.size());
    char* dst = out.data();
    qsizetype n = 0;
    bool lost = false;
    const auto& reverse = reverseTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            dst[n++] = static_cast<char>(u);
        } else if (QChar::isHighSurrogate(u)) {
            dst[n++] = '?'; // one "?" for the whole pair
            lost = true;
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        } else if (const auto it = reverse.find(u); it != reverse.end()) {
            dst[n++] = it->second;
        } else {
            dst[n++] = '?';
            lost = true;
        }
    }
    out.truncate(n);
    if (exact) *exact = !lost;
    return out;
}

bool cp1250Carries(QAnyStringView text) {
    const auto& reverse = reverseTable();
    const auto carries = [&reverse](char16_t u) { return u < 0x80 || reverse.contains(u); };
    const auto all = [&carries](QStringView s) {
        return std::all_of(s.begin(), s.end(), [&carries](QChar c) { return carries(c.unicode()); });
    };
    return text.visit([&](auto view) {
        using View = std::decay_t<decltype(view)>;
        if constexpr (std::is_same_v<View, QStringView>)
            return all(view);
        else if constexpr (std::is_same_v<View, QLatin1StringView>)
            return std::all_of(view.begin(), view.end(),
                               [&carries](char c) { return carries(static_cast<unsigned char>(c)); });
        else
            return all(view.toString());
    });
}

namespace {

struct MarkerEvidence {
    int keptOnlyByUtf8 = 0;
    int keptOnlyByCp1250 = 0;
};

// Compares whether the fixed-width markers of the matrix files ("#" as
// character 11 or 21) stand in place when a line with bytes of 0x80 and
// above is read as UTF-8 and as Windows-1250 (only such lines can differ).
void addLineEvidence(const char* p, qsizetype length, MarkerEvidence& e) {
    // Windows-1250: one character per byte.
    const bool cp1250Keeps = (length > 10 && p[10] == '#') || (length > 20 && p[20] == '#');
    // UTF-8: a character starts at every byte that is no continuation byte.
    bool utf8Keeps = false;
    qsizetype character = -1;
    for (qsizetype i = 0; i < length && character <= 20; ++i) {
        if ((static_cast<unsigned char>(p[i]) & 0xC0) == 0x80) continue;
        ++character;
        if ((character == 10 || character == 20) && p[i] == '#') utf8Keeps = true;
    }
    if (utf8Keeps && !cp1250Keeps) ++e.keptOnlyByUtf8;
    if (cp1250Keeps && !utf8Keeps) ++e.keptOnlyByCp1250;
}

// Where the line that starts at `start` ends (its CR or LF, or `n`), and
// whether it holds a byte of 0x80 or above.
qsizetype lineEnd(const char* p, qsizetype start, qsizetype n, bool& high) {
    qsizetype end = start;
    high = false;
    while (end < n && p[end] != '\r' && p[end] != '\n') {
        high = high || static_cast<unsigned char>(p[end]) >= 0x80;
        ++end;
    }
    return end;
}

MarkerEvidence markerEvidence(const QByteArray& bytes) {
    MarkerEvidence e;
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    for (qsizetype start = 0; start < n;) {
        bool high = false;
        const qsizetype end = lineEnd(p, start, n, high);
        if (high) addLineEvidence(p + start, end - start, e);
        start = end + 1;
    }
    return e;
}

bool isValidUtf8(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)utf8.decode(bytes);
    return !utf8.hasError();
}

} // namespace

namespace {

bool asciiOnly(const char* bytes, qsizetype n) {
    // Blocks of bytes OR-ed together (a loop the compiler vectorises): a
    // file of megabytes is looked at once per read.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    constexpr qsizetype kBlock = 4096;
    for (qsizetype start = 0; start < n; start += kBlock) {
        const qsizetype end = std::min(n, start + kBlock);
        unsigned char any = 0;
        for (qsizetype i = start; i < end; ++i)
            any |= p[i];
        if (any & 0x80) return false;
    }
    return true;
}

} // namespace

bool isAscii(const QByteArray& bytes) {
    return asciiOnly(bytes.constData(), bytes.size());
}

namespace {

// The UTF-8 reading of bytes that are not ASCII, where the rule takes them
// as UTF-8; nothing where it takes them as Windows-1250.
std::optional<QString> utf8Reading(const QByteArray& bytes, Utf8Evidence evidence) {
    if (bytes.startsWith(kUtf8ByteOrderMark)) {
        // One mark is removed; a second one is the text's own character.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(bytes).sliced(qsizetype(sizeof kUtf8ByteOrderMark) - 1));
    }
    // Under the marker rule, bytes that happen to be valid UTF-8 are not
    // enough (the package writes Windows-1250, and "SÍŤ" is valid UTF-8
    // there): only a file whose fixed-width markers stand in place when read
    // as UTF-8, and not when read as Windows-1250, is taken as UTF-8.
    if (evidence == Utf8Evidence::Markers) {
        const MarkerEvidence e = markerEvidence(bytes);
        if (e.keptOnlyByUtf8 <= e.keptOnlyByCp1250) return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return std::nullopt;
}

} // namespace

QString decodeFileText(const QByteArray& bytes, Utf8Evidence evidence) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    if (auto text = utf8Reading(bytes, evidence)) return *std::move(text);
    return decodeCp1250(bytes);
}

bool readsAsCp1250(const QByteArray& bytes, Utf8Evidence evidence) {
    return isAscii(bytes) || !utf8Reading(bytes, evidence);
}

void Cp1250ReadBack::add(const char* bytes, qsizetype size) {
    if (m_start.size() < 3) m_start.append(bytes, std::min<qsizetype>(size, 3 - m_start.size()));
    if (!m_lineHigh && asciiOnly(bytes, size)) {
        // Lines of ASCII alone read the same either way: only the last one,
        // which may go on in the next piece, is kept (its first 21 bytes).
        qsizetype lastEnd = size;
        while (lastEnd > 0 && bytes[lastEnd - 1] != '\r' && bytes[lastEnd - 1] != '\n')
            --lastEnd;
        if (lastEnd > 0) m_line.clear();
        m_line.append(bytes + lastEnd,
                      std::min<qsizetype>(size - lastEnd, std::max<qsizetype>(21 - m_line.size(), 0)));
        return;
    }
    qsizetype i = 0;
    while (i < size) {
        // The rest of the current line in this piece.
        bool high = false;
        const qsizetype end = lineEnd(bytes, i, size, high);
        m_lineHigh = m_lineHigh || high;
        if (end == size) {
            // The line goes on in the next piece: only its first 21 bytes
            // matter for the markers, all of them for UTF-8 validity.
            if (m_lineHigh || m_line.size() < 21) m_line.append(bytes + i, end - i);
            return;
        }
        if (m_lineHigh) {
            if (m_line.isEmpty()) {
                endLine(bytes + i, end - i);
            } else {
                m_line.append(bytes + i, end - i);
                endLine(m_line.constData(), m_line.size());
            }
        }
        m_line.clear();
        m_lineHigh = false;
        i = end + 1;
    }
}

void Cp1250ReadBack::endLine(const char* line, qsizetype length) {
    MarkerEvidence e;
    addLineEvidence(line, length, e);
    m_keptOnlyByUtf8 += e.keptOnlyByUtf8;
    m_keptOnlyByCp1250 += e.keptOnlyByCp1250;
    m_valid = m_valid && isValidUtf8(QByteArrayView(line, length));
}

bool Cp1250ReadBack::readsAsWritten() const {
    if (m_start.startsWith(kUtf8ByteOrderMark)) return false;
    int utf8 = m_keptOnlyByUtf8;
    int cp1250 = m_keptOnlyByCp1250;
    bool valid = m_valid;
    if (m_lineHigh) {
        MarkerEvidence e;
        addLineEvidence(m_line.constData(), m_line.size(), e);
        utf8 += e.keptOnlyByUtf8;
        cp1250 += e.keptOnlyByCp1250;
        valid = valid && isValidUtf8(m_line);
    }
    // Lines are ended by ASCII bytes, which no UTF-8 sequence holds: the
    // whole file is valid UTF-8 exactly when each of its lines is.
    return !(valid && utf8 > cp1250);
}

} // namespace tabulo
