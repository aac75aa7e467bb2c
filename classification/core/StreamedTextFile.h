#pragma once
// A large text file written line by line in Windows-1250 with CR LF, in
// chunks, through QSaveFile: the file is replaced only when every line was
// written, so a full disk never leaves a truncated file behind. For result
// files of millions of lines, which a list of strings would hold many times
// over. With `utf8` the texts are written in UTF-8 after a byte-order mark
// (those Windows-1250 carries, the characters it lacks as "?"), for a file
// whose Windows-1250 bytes the reading rule would misread.

#include <QSaveFile>
#include <QString>

#include <cstring>
#include <string_view>
#include <vector>

namespace tabulo::classification {

class StreamedTextFile {
public:
    explicit StreamedTextFile(const QString& path, bool utf8 = false);

    // A line of text, encoded.
    void line(const QString& text);
    // A line already in the file's encoding (ASCII, or bytes of that encoding).
    void line(std::string_view bytes) {
        append(bytes);
        endLine();
    }
    // Pieces of a line in the file's encoding; endLine() ends it.
    void append(std::string_view bytes) { std::memcpy(space(bytes.size()), bytes.data(), bytes.size()); }
    void append(char c, size_t count = 1) { std::memset(space(count), c, count); }
    void endLine() {
        append(std::string_view("\r\n", 2));
        if (m_length >= kChunk) flush();
    }

    // Writes what is pending and replaces the file. False with a message
    // when any write failed (the old file then stays as it was).
    bool commit(QString* error);

private:
    static constexpr size_t kChunk = size_t(1) << 22;

    // `count` more bytes at the end of the buffer.
    char* space(size_t count) {
        if (m_length + count > m_buffer.size())
            m_buffer.resize(std::max(m_buffer.size() * 2, m_length + count));
        char* at = m_buffer.data() + m_length;
        m_length += count;
        return at;
    }
    void flush();

    QString m_path;
    bool m_utf8 = false;
    QSaveFile m_file;
    std::vector<char> m_buffer;
    size_t m_length = 0;
    bool m_failed = false;
};

} // namespace tabulo::classification
