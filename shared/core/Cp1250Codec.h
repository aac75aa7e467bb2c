#pragma once
// Text encoding of the package's files. Files are written in Windows-1250, so
// they stay byte-compatible with the original Windows package; characters that
// Windows-1250 lacks are written as "?". A file is read as UTF-8 when the whole
// file is valid UTF-8, else as Windows-1250.

#include <QByteArray>
#include <QString>

namespace tabulo {

QString decodeCp1250(const QByteArray& bytes);
QByteArray encodeCp1250(const QString& text);
// UTF-8 when every byte sequence is valid UTF-8, else Windows-1250.
QString decodeFileText(const QByteArray& bytes);

} // namespace tabulo
