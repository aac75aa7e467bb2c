#pragma once
// The text of a report, plot or result file built in memory as the bytes
// that go to disk (Windows-1250, or UTF-8 after a byte-order mark for a file
// whose names Windows-1250 cannot carry; CR LF after every line), so large
// plot and result files need no string per line. Numbers are formatted
// straight into the buffer.
//
// The bytes are kept in chunks that are never moved or copied as the text
// grows (a result file of a large run has tens of megabytes); a buffer that
// is emptied keeps its chunks for the next file. A large file can also be
// written while it is made (writeStreamed), through one chunk.

#include "shared/core/TextFile.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabulo::latent {

class LineBuffer {
public:
    LineBuffer() = default;
    LineBuffer(LineBuffer&&) noexcept = default;
    LineBuffer& operator=(LineBuffer&&) noexcept = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    void line(const QString& text);
    void line(std::string_view ascii) {
        put(ascii);
        put(std::string_view("\r\n", 2));
    }
    // A plot value line: the text right-aligned in 10 characters, then "#"
    // (a longer number re-formatted to fit, other text cut).
    void value(const QString& text);
    // The same for Latin-1 text (the stored bytes of a table cell).
    void value(std::string_view latin1);
    // The report E-form of x as a plot value line.
    void valueE(double x);
    void blankValue() { blankValues(1); }
    void blankValues(std::ptrdiff_t count);
    // The report E-form of x, or a blank value line for NaN (nothing there).
    void valueOrBlank(double x);
    // valueOrBlank of `count` numbers, `stride` apart.
    void valuesOrBlank(const double* values, std::ptrdiff_t count, std::ptrdiff_t stride = 1);
    void append(const LineBuffer& other);
    // Empties the buffer; its memory stays for the next file, whose text is
    // Windows-1250 again until setEncoding().
    void clear();
    // The encoding of the text that follows, set on an empty buffer (see
    // FileEncodingChoice.h); UTF-8 starts the file with its byte-order mark.
    void setEncoding(FileEncoding encoding);
    FileEncoding encoding() const { return m_encoding; }

    LineBuffer& operator<<(const QString& text) {
        line(text);
        return *this;
    }
    LineBuffer& operator<<(const QStringList& lines) {
        for (const QString& l : lines)
            line(l);
        return *this;
    }

    bool isEmpty() const { return m_chunks.empty() || (m_current == 0 && m_chunks[0].used == 0); }
    // The whole text in one piece (for short texts).
    std::string text() const;
    // Replaces the file atomically; false and `error` when it cannot.
    bool writeTo(const QString& path, QString* error) const;
    // Empties the buffer, lets `fill` append a file's text and writes it to
    // `path` as it grows, replacing the file atomically; false and `error`
    // when it cannot. The buffer is left empty.
    bool writeStreamed(const QString& path, const std::function<void(LineBuffer&)>& fill, QString* error);
    // The same in two steps: from streamTo() on, the buffer's text goes to
    // `path` as it grows (the buffer keeps one chunk of it), in `encoding`;
    // commitStream() writes the rest and replaces the file, or tells why it
    // cannot. A buffer dropped before commitStream() leaves the old file as
    // it was.
    void streamTo(const QString& path, FileEncoding encoding = FileEncoding::Cp1250);
    bool commitStream(QString* error);
    // Writes the rest of the streamed text and hands the file over, not yet
    // committed (nullptr when nothing is streamed); the buffer is left empty.
    std::unique_ptr<AtomicFileWriter> endStream();

private:
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        size_t capacity = 0;
        size_t used = 0;
    };
    // Room for at least `n` more bytes at the end of the current chunk.
    char* room(size_t n) {
        if (m_chunks.empty() || m_chunks[m_current].capacity - m_chunks[m_current].used < n) nextChunk(n);
        Chunk& c = m_chunks[m_current];
        return c.bytes.get() + c.used;
    }
    void advance(size_t n) { m_chunks[m_current].used += n; }
    void put(std::string_view bytes);
    void nextChunk(size_t atLeast);

    std::vector<Chunk> m_chunks;
    size_t m_current = 0;                       // the chunk being filled
    std::unique_ptr<AtomicFileWriter> m_stream; // the file the text goes to, if any
    FileEncoding m_encoding = FileEncoding::Cp1250;
};

} // namespace tabulo::latent
