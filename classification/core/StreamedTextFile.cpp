#include "classification/core/StreamedTextFile.h"

#include "shared/core/Cp1250Codec.h"
#include "shared/core/TextFile.h"

namespace tabulo::classification {

StreamedTextFile::StreamedTextFile(const QString& path, bool utf8)
    : m_path(path), m_utf8(utf8), m_file(path) {
    m_failed = !m_file.open(QIODevice::WriteOnly);
    m_buffer.resize(kChunk + 4096);
    if (utf8) append(std::string_view(kUtf8ByteOrderMark));
}

void StreamedTextFile::line(const QString& text) {
    const QByteArray bytes = m_utf8 ? utf8OfCp1250Text(text) : encodeCp1250(text);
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
