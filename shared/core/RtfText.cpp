#include "shared/core/RtfText.h"

#include "shared/core/Cp1250Codec.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

namespace tabulo {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0xA0..0xFF are Latin-1. Unused bytes map to
// the C1 control of the same value.
constexpr std::array<char16_t, 32> kCp1252C1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar cp1252Char(unsigned char b) {
    if (b < 0x80 || b >= 0xA0) return QChar(b);
    return QChar(kCp1252C1[b - 0x80]);
}

const std::array<QChar, 128>& cp1250HighHalf() {
    static const auto table = [] {
        std::array<QChar, 128> t{};
        QByteArray bytes(128, '\0');
        for (int i = 0; i < 128; ++i)
            bytes[i] = static_cast<char>(0x80 + i);
        const QString decoded = decodeCp1250(bytes);
        for (int i = 0; i < 128; ++i)
            t[i] = decoded[i];
        return t;
    }();
    return table;
}

// The Windows-1250 byte of a character, or -1 when the code page lacks it.
int cp1250Byte(QChar c) {
    if (c.unicode() < 0x80) return c.unicode();
    static const auto reverse = [] {
        std::unordered_map<char16_t, int> r;
        const auto& high = cp1250HighHalf();
        for (int i = 0; i < 128; ++i)
            r.emplace(high[i].unicode(), 0x80 + i);
        return r;
    }();
    const auto it = reverse.find(c.unicode());
    return it == reverse.end() ? -1 : it->second;
}

QChar decodeByte(unsigned char b, int codePage) {
    if (b < 0x80) return QChar(b);
    switch (codePage) {
    case 1250:
        return cp1250HighHalf()[b - 0x80];
    case 1252:
        return cp1252Char(b);
    default:
        return QLatin1Char('?');
    }
}

bool isLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

enum class Destination { Text, FontTable, FontName, ColourTable, Skip };

struct CharFormat {
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int colourIndex = 0;
    int offsetTwips = 0;
};

struct GroupState {
    CharFormat format;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;    // \uc
    bool ignorable = false; // the group began with \*
};

struct FontEntry {
    QString name;
    QString altName; // \*\fname
    bool nameDone = false;
    bool altNameDone = false;
    int charset = -1;
    int pitch = 0;
};

// Destinations whose text is never shown.
bool isSkippedDestination(QStringView word) {
    static const char* const kWords[] = {
        "info",
        "stylesheet",
        "pict",
        "object",
        "objdata",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "annotation",
        "listtable",
        "listoverridetable",
        "revtbl",
        "rsidtbl",
        "generator",
        "xmlnstbl",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "filetbl",
        "pgdsctbl",
        "fldinst",
        "private",
        "pntext",
        "pntxta",
        "pntxtb",
        "nonshppict",
        "bkmkstart",
        "bkmkend",
        "comment",
        "author",
        "title",
        "subject",
        "operator",
        "keywords",
        "doccomm",
        "company",
        "template",
        "userprops",
        "txe",
        "xe",
        "tc",
        "buptim",
        "creatim",
        "printim",
        "revtim",
        "falt",
        "panose",
        "atnid",
        "atnauthor",
        "mmathPr",
        "shp",
        "sp",
    };
    for (const char* w : kWords)
        if (word == QLatin1String(w)) return true;
    return false;
}

QString faceOf(const FontEntry& f) {
    QString face = (f.altName.trimmed().isEmpty() ? f.name : f.altName).trimmed();
    if (f.altName.trimmed().isEmpty() && face.endsWith(QLatin1String(" CE"))) face.chop(3);
    face = face.trimmed();
    return face.isEmpty() ? QStringLiteral("Arial") : face;
}

class RtfReader {
public:
    explicit RtfReader(QStringView src) : m_src(src) {}

    RtfReadResult run() {
        RtfReadResult result;
        m_groups.push_back(GroupState{});
        qsizetype i = 0;
        const qsizetype n = m_src.size();
        while (i < n) {
            const QChar c = m_src[i];
            if (c == QLatin1Char('{')) {
                ++i;
                m_pendingSkip = 0;
                if (static_cast<int>(m_groups.size()) > kRtfMaxDepth) {
                    result.error = QStringLiteral("The rich text nests groups deeper than ") +
                                   QString::number(kRtfMaxDepth) + QLatin1Char('.');
                    return result;
                }
                GroupState inner = m_groups.back();
                inner.ignorable = false;
                m_groups.push_back(inner);
            } else if (c == QLatin1Char('}')) {
                ++i;
                m_pendingSkip = 0;
                finishGroup();
                m_groups.pop_back();
                // The closing brace of the document ends the text.
                if (m_groups.size() <= 1) break;
            } else if (c == QLatin1Char('\\')) {
                i = controlAt(i + 1);
            } else {
                ++i;
                if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
                if (skipOne()) continue;
                character(c == QLatin1Char('\t') ? QChar(QLatin1Char(' ')) : c);
            }
        }
        result.text = std::move(m_out);
        dropFinalBreak(result.text);
        return result;
    }

private:
    GroupState& group() { return m_groups.back(); }

    // Consumes one fallback character after \uN; true when it was skipped.
    bool skipOne() {
        if (m_pendingSkip <= 0) return false;
        --m_pendingSkip;
        return true;
    }

    void finishGroup() {
        // A font entry in its own group ends with the group.
        if (group().destination == Destination::FontName) {
            if (auto* f = currentFont()) f->altNameDone = true;
        }
    }

    FontEntry* currentFont() {
        if (!m_currentFont) return nullptr;
        auto it = m_fonts.find(*m_currentFont);
        return it == m_fonts.end() ? nullptr : &it->second;
    }

    // Reads the control after a backslash at `i`; returns the index after it.
    qsizetype controlAt(qsizetype i) {
        const qsizetype n = m_src.size();
        if (i >= n) return i;
        const QChar c = m_src[i];
        if (!isLetter(c)) return controlSymbol(i);

        qsizetype j = i;
        while (j < n && isLetter(m_src[j]) && j - i < 32)
            ++j;
        const QStringView word = m_src.sliced(i, j - i);
        std::optional<int> param;
        bool negative = false;
        if (j < n && m_src[j] == QLatin1Char('-') && j + 1 < n && isDigit(m_src[j + 1])) {
            negative = true;
            ++j;
        }
        if (j < n && isDigit(m_src[j])) {
            long long v = 0;
            int digits = 0;
            while (j < n && isDigit(m_src[j])) {
                if (digits < 10) v = v * 10 + (m_src[j].unicode() - '0');
                ++digits;
                ++j;
            }
            if (v > 2147483647LL) v = 2147483647LL;
            param = static_cast<int>(negative ? -v : v);
        }
        if (j < n && m_src[j] == QLatin1Char(' ')) ++j;
        return controlWord(word, param, j);
    }

    qsizetype controlSymbol(qsizetype i) {
        const QChar c = m_src[i];
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}':
            if (!skipOne()) character(c);
            return i + 1;
        case '\'': {
            const int hi = i + 1 < m_src.size() ? hexValue(m_src[i + 1]) : -1;
            const int lo = i + 2 < m_src.size() ? hexValue(m_src[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::min(i + 1, m_src.size());
            if (!skipOne()) byteCharacter(static_cast<unsigned char>(hi * 16 + lo));
            return i + 3;
        }
        case '*':
            group().ignorable = true;
            return i + 1;
        case '~':
            if (!skipOne()) character(QChar(0x00A0));
            return i + 1;
        case '_':
            if (!skipOne()) character(QLatin1Char('-'));
            return i + 1;
        case '\r':
        case '\n':
            if (!skipOne()) character(QLatin1Char('\n'));
            return i + 1;
        default:
            // Optional hyphens, formula characters and unknown symbols (such as
            // "\ ") show nothing.
            skipOne();
            return i + 1;
        }
    }

    qsizetype controlWord(QStringView w, std::optional<int> param, qsizetype next) {
        GroupState& g = group();
        CharFormat& f = g.format;
        const auto on = [&] { return !param || *param != 0; };
        const auto is = [&](const char* s) { return w == QLatin1String(s); };

        // \bin carries raw data that must not be parsed, whatever the destination.
        if (is("bin")) {
            const qsizetype count = std::max(0, param.value_or(0));
            return std::min(m_src.size(), next + count);
        }

        // Destinations.
        if (is("fonttbl")) {
            g.destination = Destination::FontTable;
            return next;
        }
        if (is("colortbl")) {
            g.destination = Destination::ColourTable;
            m_colourPending = false;
            return next;
        }
        if (is("fname") && (g.destination == Destination::FontTable)) {
            g.destination = Destination::FontName;
            return next;
        }
        if (g.ignorable && g.destination != Destination::Skip) {
            // An ignorable destination we do not know: its text is not shown.
            g.destination = Destination::Skip;
            return next;
        }
        if (isSkippedDestination(w)) {
            g.destination = Destination::Skip;
            return next;
        }
        if (g.destination == Destination::Skip) return next;

        if (g.destination == Destination::FontTable || g.destination == Destination::FontName) {
            if (is("f") && param) {
                m_currentFont = *param;
                m_fonts[*param] = FontEntry{};
            } else if (is("fcharset") && param) {
                if (auto* font = currentFont()) font->charset = *param;
            } else if (is("fprq") && param) {
                if (auto* font = currentFont()) font->pitch = *param;
            }
            return next;
        }
        if (g.destination == Destination::ColourTable) {
            if (param && (is("red") || is("green") || is("blue"))) {
                const std::uint32_t v = static_cast<std::uint32_t>(std::clamp(*param, 0, 255));
                if (is("red")) m_colour = (m_colour & 0xFFFF00u) | v;
                if (is("green")) m_colour = (m_colour & 0xFF00FFu) | (v << 8);
                if (is("blue")) m_colour = (m_colour & 0x00FFFFu) | (v << 16);
                m_colourPending = true;
            }
            return next;
        }

        // Document settings.
        if (is("ansicpg")) {
            if (param) m_codePage = *param;
        } else if (is("deff")) {
            if (param) m_defaultFont = *param;
        } else if (is("uc")) {
            g.unicodeSkip = std::clamp(param.value_or(1), 0, 255);
        }
        // Unicode characters and their fallbacks.
        else if (is("u") && param) {
            const int code = *param < 0 ? *param + 65536 : *param;
            if (code >= 0 && code <= 0xFFFF && !skipOne()) character(QChar(static_cast<char16_t>(code)));
            m_pendingSkip = g.unicodeSkip;
            return next;
        }
        // Character formatting.
        else if (is("plain")) {
            f = CharFormat{};
        } else if (is("f")) {
            if (param) f.font = *param;
        } else if (is("fs")) {
            f.halfPoints = param && *param > 0 ? std::min(*param, 4000) : 24;
        } else if (is("b")) {
            f.bold = on();
        } else if (is("i")) {
            f.italic = on();
        } else if (is("strike") || is("striked")) {
            f.strikeOut = on();
        } else if (is("ulnone")) {
            f.underline = false;
        } else if (w.startsWith(QLatin1String("ul")) && !is("ulc")) {
            f.underline = on();
        } else if (is("cf")) {
            f.colourIndex = param.value_or(0);
        } else if (is("up")) {
            f.offsetTwips = std::clamp(param.value_or(6), -100000, 100000) * 10;
        } else if (is("dn")) {
            f.offsetTwips = -std::clamp(param.value_or(6), -100000, 100000) * 10;
        } else if (is("super")) {
            f.offsetTwips = f.halfPoints * 10 / 3;
        } else if (is("sub")) {
            f.offsetTwips = -(f.halfPoints * 10 / 3);
        } else if (is("nosupersub")) {
            f.offsetTwips = 0;
        }
        // Special characters.
        else if (is("tab") || is("emspace") || is("enspace") || is("qmspace") || is("cell")) {
            if (!skipOne()) character(QLatin1Char(' '));
        } else if (is("par") || is("line") || is("row") || is("page") || is("sect")) {
            if (!skipOne()) character(QLatin1Char('\n'));
        } else if (is("emdash")) {
            if (!skipOne()) character(QChar(0x2014));
        } else if (is("endash")) {
            if (!skipOne()) character(QChar(0x2013));
        } else if (is("bullet")) {
            if (!skipOne()) character(QChar(0x2022));
        } else if (is("lquote")) {
            if (!skipOne()) character(QChar(0x2018));
        } else if (is("rquote")) {
            if (!skipOne()) character(QChar(0x2019));
        } else if (is("ldblquote")) {
            if (!skipOne()) character(QChar(0x201C));
        } else if (is("rdblquote")) {
            if (!skipOne()) character(QChar(0x201D));
        } else {
            skipOne(); // other control words count as one fallback character
        }
        return next;
    }

    void byteCharacter(unsigned char b) {
        const GroupState& g = group();
        if (g.destination == Destination::Text) {
            character(decodeByte(b, codePageOf(g.format)));
        } else if (g.destination == Destination::FontTable || g.destination == Destination::FontName) {
            const FontEntry* font = currentFont();
            const int cp = font && font->charset == 238 ? 1250
                           : font && font->charset == 0 ? 1252
                                                        : m_codePage;
            character(decodeByte(b, cp));
        }
    }

    int codePageOf(const CharFormat& f) const {
        const FontEntry* font = fontOf(f);
        if (font && font->charset == 238) return 1250;
        if (font && font->charset == 0) return 1252;
        return m_codePage;
    }

    const FontEntry* fontOf(const CharFormat& f) const {
        auto it = m_fonts.find(f.font >= 0 ? f.font : m_defaultFont);
        if (it == m_fonts.end()) it = m_fonts.find(m_defaultFont);
        return it == m_fonts.end() ? nullptr : &it->second;
    }

    void character(QChar c) {
        GroupState& g = group();
        switch (g.destination) {
        case Destination::Text:
            textCharacter(c);
            break;
        case Destination::FontTable:
            if (auto* f = currentFont(); f && !f->nameDone) {
                if (c == QLatin1Char(';'))
                    f->nameDone = true;
                else
                    f->name.append(c);
            }
            break;
        case Destination::FontName:
            if (auto* f = currentFont(); f && !f->altNameDone) {
                if (c == QLatin1Char(';'))
                    f->altNameDone = true;
                else
                    f->altName.append(c);
            }
            break;
        case Destination::ColourTable:
            if (c == QLatin1Char(';')) {
                m_colours.push_back(m_colourPending ? std::optional<std::uint32_t>(m_colour) : std::nullopt);
                m_colour = 0;
                m_colourPending = false;
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void textCharacter(QChar c) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\n')) return;
        const CharFormat& f = group().format;
        RtfRun format;
        if (const FontEntry* font = fontOf(f)) {
            format.face = faceOf(*font);
            format.pitch = font->pitch;
        }
        format.halfPoints = f.halfPoints;
        format.bold = f.bold;
        format.italic = f.italic;
        format.underline = f.underline;
        format.strikeOut = f.strikeOut;
        if (f.colourIndex > 0 && f.colourIndex < static_cast<int>(m_colours.size()) &&
            m_colours[f.colourIndex])
            format.colour = *m_colours[f.colourIndex];
        format.offsetTwips = f.offsetTwips;
        m_out.append(format, QStringView(&c, 1));
    }

    static void dropFinalBreak(RtfText& t) {
        if (t.runs.empty() || !t.runs.back().text.endsWith(QLatin1Char('\n'))) return;
        t.runs.back().text.chop(1);
        if (t.runs.back().text.isEmpty()) t.runs.pop_back();
    }

    QStringView m_src;
    std::vector<GroupState> m_groups;
    std::map<int, FontEntry> m_fonts;
    std::optional<int> m_currentFont;
    std::vector<std::optional<std::uint32_t>> m_colours;
    std::uint32_t m_colour = 0;
    bool m_colourPending = false;
    int m_codePage = 1252;
    int m_defaultFont = 0;
    int m_pendingSkip = 0;
    RtfText m_out;
};

QString hex2(int b) {
    static const char* const kDigits = "0123456789abcdef";
    const char text[2] = {kDigits[b >> 4], kDigits[b & 15]};
    return QString::fromLatin1(text, 2);
}

} // namespace

QString RtfText::plainText() const {
    QString s;
    for (const RtfRun& r : runs)
        s += r.text;
    return s;
}

void RtfText::append(const RtfRun& formatOf, QStringView characters) {
    if (characters.isEmpty()) return;
    if (!runs.empty() && runs.back().sameFormat(formatOf)) {
        runs.back().text.append(characters);
        return;
    }
    RtfRun r = formatOf;
    r.text = characters.toString();
    runs.push_back(std::move(r));
}

RtfReadResult readRtf(QStringView source) {
    if (source.size() > kRtfMaxInput) {
        RtfReadResult r;
        r.error = QStringLiteral("The rich text is longer than 1 MB.");
        return r;
    }
    if (!source.startsWith(QLatin1String("{\\rtf"))) {
        // Plain text, as a rich-text box shows text that is not RTF.
        RtfReadResult r;
        RtfRun format;
        format.halfPoints = 20;
        QString text = source.toString();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        r.text.append(format, text);
        return r;
    }
    return RtfReader(source).run();
}

QString escapeRtf(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\t') {
            out += QLatin1String("\\tab ");
        } else if (u == '\n') {
            out += QLatin1String("\\line ");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += c;
        } else if (const int b = cp1250Byte(c); b >= 0) {
            out += QLatin1String("\\'") + hex2(b);
        } else {
            out += QLatin1String("\\u") + QString::number(static_cast<qint16>(u)) + QLatin1Char('?');
        }
    }
    return out;
}

QString writeRtf(const RtfText& text) {
    std::vector<std::pair<QString, int>> fonts;
    std::vector<std::uint32_t> colours;
    const auto fontIndex = [&](const RtfRun& r) {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i].first == r.face && fonts[i].second == r.pitch) return static_cast<int>(i);
        fonts.emplace_back(r.face, r.pitch);
        return static_cast<int>(fonts.size() - 1);
    };
    const auto colourIndex = [&](std::uint32_t c) {
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == c) return static_cast<int>(i) + 1;
        colours.push_back(c);
        return static_cast<int>(colours.size());
    };

    QString body;
    for (const RtfRun& r : text.runs) {
        // The document's \pard\plain resets the first run's format.
        if (&r != &text.runs.front()) body += QLatin1String("\\plain");
        body += QLatin1String("\\f") + QString::number(fontIndex(r)) + QLatin1String("\\fs") +
                QString::number(r.halfPoints);
        if (r.bold) body += QLatin1String("\\b");
        if (r.italic) body += QLatin1String("\\i");
        if (r.underline) body += QLatin1String("\\ul");
        if (r.strikeOut) body += QLatin1String("\\strike");
        body += QLatin1String("\\cf") + QString::number(colourIndex(r.colour & 0xFFFFFFu));
        const long halfPoints = std::lrint(r.offsetTwips / 10.0); // default rounding: half to even
        if (halfPoints > 0) body += QLatin1String("\\up") + QString::number(halfPoints);
        if (halfPoints < 0) body += QLatin1String("\\dn") + QString::number(-halfPoints);
        body += QLatin1Char(' ');
        const QStringList lines = r.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) body += QLatin1String("\\par ");
            body += escapeRtf(lines[i]);
        }
    }
    if (fonts.empty()) fonts.emplace_back(QStringLiteral("Arial"), 0);
    if (colours.empty()) colours.push_back(0);

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl");
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out += QLatin1String("{\\f") + QString::number(i) + QLatin1String("\\fnil");
        if (fonts[i].second != 0) out += QLatin1String("\\fprq") + QString::number(fonts[i].second);
        out += QLatin1String("\\fcharset238 ") + escapeRtf(QString(fonts[i].first).remove(QLatin1Char(';'))) +
               QLatin1String(";}");
    }
    out += QLatin1String("}{\\colortbl ;");
    for (const std::uint32_t c : colours)
        out += QLatin1String("\\red") + QString::number(c & 0xFF) + QLatin1String("\\green") +
               QString::number((c >> 8) & 0xFF) + QLatin1String("\\blue") +
               QString::number((c >> 16) & 0xFF) + QLatin1Char(';');
    out += QLatin1String("}\\deflang1029\\pard\\plain");
    out += body;
    out += QLatin1String("\\par }");
    return out;
}

} // namespace tabulo
