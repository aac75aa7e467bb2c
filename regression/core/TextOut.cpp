/*
 * Collects report text in a buffer of UTF-16 characters and passes it on, encoded, to an atomic
 * file writer whenever a chunk is full. The encoding is fixed in the constructor, which writes the
 * file's start at once; commit() must come last, since it flushes the remainder before replacing
 * the file.
 */
#include "regression/core/TextOut.h"

#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

namespace tabulo::regression {

TextOut::TextOut(const QString& path, FileEncoding encoding)
    : m_file(std::make_unique<AtomicFileWriter>(path)), m_encoding(encoding) {
    if (encoding == FileEncoding::Cp1250) m_file->watchCp1250ReadBack();
    const QByteArrayView start = fileStart(encoding);
    m_file->write(start.data(), start.size());
    // The room beyond the chunk takes the line that crosses the limit, as flushing happens only
    // after appending.
    m_buffer.reserve(kChunk + 1024);
}

void TextOut::value(QStringView text) {
    // The direct path pads by size(), which is right only when each character is one UTF-16 unit.
    if (text.size() > 10 || characterCount(text) < text.size()) {
        *this << PadLeft10(text.toString()) + QLatin1Char('#');
        return;
    }
    m_buffer.append(QString(10 - text.size(), u' '));
    m_buffer.append(text);
    m_buffer.append(u"#\r\n");
    flushIfFull();
}

void TextOut::valueE(double x) {
    char buf[16];
    const int n = ReportE(x, buf);
    if (n > 10) {
        value(QString::fromLatin1(buf, n));
        return;
    }
    for (int i = n; i < 10; ++i)
        m_buffer.append(u' ');
    m_buffer.append(QLatin1String(buf, n));
    m_buffer.append(u"#\r\n");
    flushIfFull();
}

void TextOut::flush() {
    if (!m_buffer.isEmpty()) {
        QByteArray bytes;
        appendEncoded(bytes, m_buffer, m_encoding);
        m_file->write(bytes.constData(), bytes.size());
    }
    m_buffer.resize(0); // keeps its capacity
}

bool TextOut::commit() {
    flush();
    return m_file->commit();
}

} // namespace tabulo::regression
