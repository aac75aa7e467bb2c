#include "shared/core/TextFile.h"

#include "shared/core/Cp1250Codec.h"
#include "shared/core/FileText.h"
#include "shared/core/LargeBuffer.h"
#include "shared/core/RegularFile.h"

#include <QSaveFile>

#include <algorithm>
#include <type_traits>

#if defined(__linux__)
#include <fcntl.h>
#endif

namespace tabulo {

QStringList splitLines(const QString& text) {
    return TextLines<QStringView>(text).rest();
}

QStringList splitCellLines(const QString& text) {
    QStringList lines = splitLines(text);
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        lines << QString();
    return lines;
}

FileText readFileText(const QString& path, qint64 maxBytes) {
    FileText result;
    FileBytes file = readRegularFile(path, maxBytes);
    if (!file.ok) {
        result.error = file.error;
        return result;
    }
    QByteArray bytes = std::move(file.bytes);
    result.bytes = bytes.size();
    result.ascii = isAscii(bytes);
    if (result.ascii)
        result.asciiText = std::move(bytes);
    else
        result.text = decodeFileText(bytes);
    result.ok = true;
    return result;
}

TextReadResult readTextLines(const QString& path, qint64 maxBytes) {
    TextReadResult result;
    const FileText file = readFileText(path, maxBytes);
    result.ok = file.ok;
    result.error = file.error;
    result.bytes = file.bytes;
    if (file.ok) result.lines = visitLines(file, [](auto lines) { return lines.rest(); });
    return result;
}

namespace {

unsigned codeOf(QChar c) { return c.unicode(); }
template <typename Byte> unsigned codeOf(Byte c) { return static_cast<unsigned char>(c); }

// Appends up to `limit` characters of an ASCII text as bytes; false (and
// nothing appended) when the text has other characters.
bool appendAscii(QByteArray& bytes, QAnyStringView text, qsizetype limit) {
    return text.visit([&](auto view) {
        const qsizetype n = std::min<qsizetype>(view.size(), limit);
        const auto* p = view.data();
        for (qsizetype i = 0; i < view.size(); ++i)
            if (codeOf(p[i]) >= 0x80) return false;
        const qsizetype at = bytes.size();
        bytes.resize(at + n);
        char* out = bytes.data() + at;
        for (qsizetype i = 0; i < n; ++i)
            out[i] = static_cast<char>(codeOf(p[i]));
        return true;
    });
}

} // namespace

QByteArray fileBuffer(qsizetype capacity) {
    QByteArray bytes;
    bytes.reserve(capacity);
    adviseLargePages(bytes.data(), static_cast<size_t>(bytes.capacity()));
    return bytes;
}

void appendEncoded(QByteArray& bytes, QAnyStringView text) {
    if (!appendAscii(bytes, text, text.size())) bytes += encodeCp1250(text.toString());
}

void appendFileLine(QByteArray& bytes, QAnyStringView text) {
    appendEncoded(bytes, text);
    bytes += "\r\n";
}

void appendPaddedRight(QByteArray& bytes, QAnyStringView text, int width) {
    if (appendAscii(bytes, text, width)) {
        if (text.size() < width) bytes.append(width - text.size(), ' ');
    } else {
        bytes += encodeCp1250(text.toString().left(width).leftJustified(width, QLatin1Char(' ')));
    }
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    qsizetype total = 0;
    for (const QString& l : lines) total += l.size() + 2;
    bytes.reserve(total);
    for (const QString& l : lines)
        appendFileLine(bytes, l);
    return writeFileAtomically(path, bytes, error);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    AtomicFileWriter file(path);
    file.write(bytes.constData(), bytes.size());
    return file.commit(error);
}

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : m_path(path), m_file(std::make_unique<QSaveFile>(path)) {
    m_failed = !m_file->open(QIODevice::WriteOnly);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_file->isOpen()) m_file->cancelWriting();
}

void AtomicFileWriter::write(const char* data, qsizetype size) {
    if (!m_failed && size > 0) m_failed = m_file->write(data, size) != size;
}

void AtomicFileWriter::startWriteback() {
    if (m_failed || !m_file->flush()) return;
#if defined(__linux__)
    sync_file_range(m_file->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool AtomicFileWriter::commit(QString* error) {
    if (!m_failed && m_file->commit()) return true;
    if (error)
        *error = QStringLiteral("Cannot write file: ") + m_path + QStringLiteral(" (") + m_file->errorString() +
                 QStringLiteral(")");
    m_file->cancelWriting();
    return false;
}

} // namespace tabulo
