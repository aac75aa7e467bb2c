#pragma once
// Text encoding of the package's files. Files are written in Windows-1250, so
// they stay byte-compatible with the original Windows package. A file that
// carries a user's text (names, cells, paths, typed texts) which Windows-1250
// cannot carry is written UTF-8 after a byte-order mark instead
// (fileBytesKeepingText in TextFile.h, FileEncodingChoice.h); elsewhere
// characters that Windows-1250 lacks are written as "?". A file is read as
// Windows-1250 unless it starts with a UTF-8 byte-order mark, or its
// fixed-width "#" markers stand in place only when it is read as UTF-8.

#include <QAnyStringView>
#include <QByteArray>
#include <QString>

namespace tabulo {

inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

QString decodeCp1250(const QByteArray& bytes);
// `exact`, when given, tells whether every character had a Windows-1250 form.
QByteArray encodeCp1250(const QString& text, bool* exact = nullptr);
// Whether every character of `text` has a Windows-1250 form.
bool cp1250Carries(QAnyStringView text);
// True when no byte is 0x80 or above (every reading gives the same text).
bool isAscii(const QByteArray& bytes);
// The reading of a file's bytes by the rule above (a byte-order mark is
// removed once).
QString decodeFileText(const QByteArray& bytes);
// Whether the rule above reads these bytes as Windows-1250, that is, whether
// Windows-1250 bytes come back as written.
bool readsAsCp1250(const QByteArray& bytes);

} // namespace tabulo
