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

// What tells a file without a byte-order mark to be UTF-8.
enum class Utf8Evidence {
    // Its fixed-width "#" markers stand in place only when it is read as
    // UTF-8 (the package's own files: bytes that merely happen to be valid
    // UTF-8 are not enough, as Czech names such as "SÍŤ" are).
    Markers,
    // Its bytes are valid UTF-8 (a ".csv", whose lines carry no markers and
    // which Linux programs write in UTF-8 without a mark: a Windows-1250
    // file of Czech words is almost never valid UTF-8 as a whole).
    ValidUtf8,
};

// The reading of a file's bytes by the rule above (a byte-order mark is
// removed once).
QString decodeFileText(const QByteArray& bytes, Utf8Evidence evidence = Utf8Evidence::Markers);
// Whether the rule above reads these bytes as Windows-1250, that is, whether
// Windows-1250 bytes come back as written.
bool readsAsCp1250(const QByteArray& bytes, Utf8Evidence evidence = Utf8Evidence::Markers);

// readsAsCp1250 of a file's Windows-1250 bytes under the marker rule, told
// piece by piece as a streamed file is written, so that a file never held
// whole can still be checked.
class Cp1250ReadBack {
public:
    void add(const char* bytes, qsizetype size);
    // Whether the bytes added so far (the last line taken as ended) read
    // back as Windows-1250.
    bool readsAsWritten() const;

private:
    void endLine(const char* line, qsizetype length);

    QByteArray m_line;       // the bytes of the line not ended yet
    bool m_lineHigh = false; // ... hold a byte of 0x80 or above
    QByteArray m_start;      // the first bytes of the file (a byte-order mark?)
    bool m_valid = true;     // every ended line with high bytes is valid UTF-8
    int m_keptOnlyByUtf8 = 0;
    int m_keptOnlyByCp1250 = 0;
};

} // namespace tabulo
