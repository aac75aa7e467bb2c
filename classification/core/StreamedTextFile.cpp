/*
 * Collects encoded lines in a memory buffer and hands them to the atomic writer in chunks of about
 * 4 MiB; the last, partly filled chunk goes out only through commit().
 */
#include "classification/core/StreamedTextFile.h"

#include "shared/core/TextFile.h"

namespace tabulo::classification {

StreamedTextFile::StreamedTextFile(const QString& path, FileEncoding encoding)
    : m_file(path), m_encoding(encoding) {
    if (encoding == FileEncoding::Cp1250) m_file.watchCp1250ReadBack();
    // The 4096 spare bytes let a short line that crosses the chunk limit fit without enlarging the
    // buffer.
    m_buffer.resize(kChunk + 4096);
    if (const QByteArrayView start = fileStart(encoding); !start.isEmpty())
        append(std::string_view(start.data(), size_t(start.size())));
}

void StreamedTextFile::line(const QString& text) {
    QByteArray bytes;
    appendEncoded(bytes, text, m_encoding);
    append(std::string_view(bytes.constData(), size_t(bytes.size())));
    endLine();
}

void StreamedTextFile::flush() {
    m_file.write(m_buffer.data(), qsizetype(m_length));
    m_length = 0;
}

bool StreamedTextFile::commit(QString* error) {
    flush();
    return m_file.commit(error);
}

} // namespace tabulo::classification
