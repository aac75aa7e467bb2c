#include "classification/core/StreamedTextFile.h"

#include "shared/core/TextFile.h"

namespace tabulo::classification {

StreamedTextFile::StreamedTextFile(const QString& path, FileEncoding encoding)
    : m_path(path), m_file(path), m_encoding(encoding) {
    m_failed = !m_file.open(QIODevice::WriteOnly);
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
    if (!m_failed && m_file.write(m_buffer.data(), qint64(m_length)) != qint64(m_length)) m_failed = true;
    m_length = 0;
}

bool StreamedTextFile::commit(QString* error) {
    flush();
    if (!m_failed && m_file.commit()) return true;
    if (error) *error = cannotWriteMessage(m_path, m_file.errorString());
    m_file.cancelWriting();
    return false;
}

} // namespace tabulo::classification
