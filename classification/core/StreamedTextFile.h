#pragma once
// A large text file written line by line with CR LF, in chunks, through
// QSaveFile: the file is replaced only when every line was written, so a
// full disk never leaves a truncated file behind. For result files of
// millions of lines, which a list of strings would hold many times over.
// Windows-1250, or UTF-8 after a byte-order mark for a file whose user's
// texts Windows-1250 cannot carry (see FileEncodingChoice.h) or whose
// Windows-1250 bytes would not read back as written
// (AtomicFileWriter::watchCp1250ReadBack).

#include "shared/core/TextFile.h"

#include <QString>

#include <cstring>
#include <string_view>
#include <vector>

namespace tabulo::classification {

class StreamedTextFile {
public:
    explicit StreamedTextFile(const QString& path, FileEncoding encoding = FileEncoding::Cp1250);

    FileEncoding encoding() const { return m_encoding; }
    // A line of text, encoded.
    void line(const QString& text);
    // A line already in the file's encoding (ASCII, or bytes encoded so).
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

    AtomicFileWriter m_file;
    FileEncoding m_encoding;
    std::vector<char> m_buffer;
    size_t m_length = 0;
};

} // namespace tabulo::classification
