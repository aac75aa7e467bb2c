#include "latent/core/LineBuffer.h"

#include "shared/core/LargeBuffer.h"
#include "shared/core/NumberText.h"
#include "shared/core/ReportEDigits.h"
#include "shared/core/TextFile.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tabulo::latent {

namespace {

// Chunks start small (most buffers hold a few lines) and grow to this size.
constexpr size_t kFirstChunk = size_t(16) << 10;
constexpr size_t kLargestChunk = size_t(8) << 20;
// A file being streamed is written whenever its one chunk fills.
constexpr size_t kStreamChunk = size_t(1) << 20;
// Every value line is written through a window of this many bytes (the
// line and the 16 bytes a number's text is copied with).
constexpr size_t kValueRoom = 32;

// A blank value line (16 bytes, so a line can be laid down in one copy).
constexpr char kBlankValue[16] = "          #\r\n";
// The bytes of a value line.
constexpr size_t kValueLine = 13;
// Value lines written into room taken at once.
constexpr std::ptrdiff_t kValueBlock = 1024;

// The usual value line from the digits of the report E-form: the text has 9
// characters, 10 with a minus, so the sign or a blank comes first.
inline void putValueLine(char* out, bool negative, int d, int e) {
    out[0] = negative ? '-' : ' ';
    reporte::put(d, e, out + 1);
    std::memcpy(out + 10, "#\r\n", 3);
}

} // namespace

void LineBuffer::nextChunk(size_t atLeast) {
    if (!m_chunks.empty() && m_stream) {
        // Streaming: the full chunk goes to the file and is filled again.
        Chunk& c = m_chunks[m_current];
        m_stream->write(c.bytes.get(), static_cast<qsizetype>(c.used));
        c.used = 0;
        if (c.capacity >= atLeast) return;
    }
    if (!m_chunks.empty() && m_chunks[m_current].used > 0) ++m_current;
    // An emptied buffer fills its chunks again before it takes new memory.
    while (m_current < m_chunks.size() && m_chunks[m_current].capacity < atLeast)
        ++m_current;
    if (m_current < m_chunks.size()) return;
    size_t capacity = m_chunks.empty() ? kFirstChunk : std::min(kLargestChunk, 2 * m_chunks.back().capacity);
    capacity = std::max(capacity, atLeast);
    Chunk c;
    c.bytes.reset(new char[capacity]);
    adviseLargePages(c.bytes.get(), capacity);
    c.capacity = capacity;
    m_chunks.push_back(std::move(c));
    m_current = m_chunks.size() - 1;
}

void LineBuffer::put(std::string_view bytes) {
    while (!bytes.empty()) {
        char* at = room(1);
        Chunk& c = m_chunks[m_current];
        const size_t n = std::min(bytes.size(), c.capacity - c.used);
        std::memcpy(at, bytes.data(), n);
        advance(n);
        bytes.remove_prefix(n);
    }
}

void LineBuffer::clear() {
    for (Chunk& c : m_chunks)
        c.used = 0;
    m_current = 0;
    m_encoding = FileEncoding::Cp1250;
}

void LineBuffer::setEncoding(FileEncoding encoding) {
    m_encoding = encoding;
    const QByteArrayView start = fileStart(encoding);
    put(std::string_view(start.data(), static_cast<size_t>(start.size())));
}

void LineBuffer::append(const LineBuffer& other) {
    for (size_t i = 0; i < other.m_chunks.size() && i <= other.m_current; ++i) {
        const Chunk& c = other.m_chunks[i];
        put(std::string_view(c.bytes.get(), c.used));
    }
}

std::string LineBuffer::text() const {
    std::string out;
    for (size_t i = 0; i < m_chunks.size() && i <= m_current; ++i)
        out.append(m_chunks[i].bytes.get(), m_chunks[i].used);
    return out;
}

void LineBuffer::line(const QString& text) {
    QByteArray bytes;
    appendEncoded(bytes, text, m_encoding);
    line(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void LineBuffer::value(const QString& text) {
    // The usual cell: plain ASCII of at most 10 characters.
    bool ascii = text.size() <= 10;
    for (qsizetype i = 0; ascii && i < text.size(); ++i)
        ascii = text[i].unicode() < 0x80;
    if (!ascii) {
        line(PadLeft10(text) + QLatin1Char('#'));
        return;
    }
    char out[11];
    const int n = static_cast<int>(text.size());
    std::fill(out, out + 10 - n, ' ');
    for (int i = 0; i < n; ++i)
        out[10 - n + i] = static_cast<char>(text[i].unicode());
    out[10] = '#';
    line(std::string_view(out, 11));
}

void LineBuffer::value(std::string_view latin1) {
    bool ascii = latin1.size() <= 10;
    for (size_t i = 0; ascii && i < latin1.size(); ++i)
        ascii = static_cast<unsigned char>(latin1[i]) < 0x80;
    if (!ascii) {
        value(QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size())));
        return;
    }
    char* out = room(kValueRoom);
    std::memcpy(out, kBlankValue, 13);
    std::memcpy(out + 10 - latin1.size(), latin1.data(), latin1.size());
    advance(13);
}

void LineBuffer::valueE(double x) {
    int d = 0, e = 0;
    if (reporte::digits(x, d, e)) {
        putValueLine(room(kValueLine), x < 0, d, e);
        advance(kValueLine);
        return;
    }
    // The number is written in its place at once (the usual texts have 9
    // characters, 10 with a minus), over the blanks of the line.
    char* out = room(kValueRoom);
    std::memcpy(out, kBlankValue, 16);
    const int usual = x < 0 ? 10 : 9;
    int n = ReportE(x, out + 10 - usual);
    if (n != usual) {
        char text[16];
        n = ReportE(x, text);
        if (n > 10) {
            value(QString::fromLatin1(text, n));
            return;
        }
        std::memcpy(out, kBlankValue, 10);
        std::memcpy(out + 10 - n, text, static_cast<size_t>(n));
    }
    std::memcpy(out + 10, kBlankValue + 10, 3);
    advance(13);
}

void LineBuffer::blankValues(std::ptrdiff_t count) {
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        std::memcpy(room(kValueRoom), kBlankValue, 16);
        advance(13);
    }
}

void LineBuffer::valueOrBlank(double x) {
    if (std::isnan(x))
        blankValue();
    else
        valueE(x);
}

void LineBuffer::valuesOrBlank(const double* values, std::ptrdiff_t count, std::ptrdiff_t stride) {
    std::ptrdiff_t i = 0;
    while (i < count) {
        // The usual values in one tight loop into room taken once; the
        // first other one (NaN, zero, a half, an extreme) the general way.
        const std::ptrdiff_t end = i + std::min(kValueBlock, count - i);
        char* const start = room(static_cast<size_t>(end - i) * kValueLine);
        char* out = start;
        int d = 0, e = 0;
        for (; i < end; ++i, out += kValueLine) {
            const double x = values[i * stride];
            if (!reporte::digits(x, d, e)) break;
            putValueLine(out, x < 0, d, e);
        }
        advance(static_cast<size_t>(out - start));
        if (i < end) valueOrBlank(values[i++ * stride]);
    }
}

bool LineBuffer::writeTo(const QString& path, QString* error) const {
    AtomicFileWriter file(path);
    if (m_encoding == FileEncoding::Cp1250) file.watchCp1250ReadBack();
    for (size_t i = 0; i < m_chunks.size() && i <= m_current; ++i)
        file.write(m_chunks[i].bytes.get(), static_cast<qsizetype>(m_chunks[i].used));
    return file.commit(error);
}

bool LineBuffer::writeStreamed(const QString& path, const std::function<void(LineBuffer&)>& fill,
                               QString* error) {
    streamTo(path);
    fill(*this);
    return commitStream(error);
}

void LineBuffer::streamTo(const QString& path, FileEncoding encoding) {
    clear();
    if (m_chunks.empty() || m_chunks[0].capacity < kStreamChunk) {
        Chunk c;
        c.bytes.reset(new char[kStreamChunk]);
        c.capacity = kStreamChunk;
        m_chunks.insert(m_chunks.begin(), std::move(c));
    }
    m_stream = std::make_unique<AtomicFileWriter>(path);
    if (encoding == FileEncoding::Cp1250) m_stream->watchCp1250ReadBack();
    setEncoding(encoding);
}

bool LineBuffer::commitStream(QString* error) {
    const std::unique_ptr<AtomicFileWriter> file = endStream();
    return !file || file->commit(error);
}

std::unique_ptr<AtomicFileWriter> LineBuffer::endStream() {
    if (m_stream)
        for (size_t i = 0; i < m_chunks.size() && i <= m_current; ++i)
            m_stream->write(m_chunks[i].bytes.get(), static_cast<qsizetype>(m_chunks[i].used));
    clear();
    return std::move(m_stream);
}

} // namespace tabulo::latent
