#pragma once
// Reading and writing the package's text files. Readers accept CR LF, LF and
// CR line ends, with or without a final line end, and decode as UTF-8 or
// Windows-1250 (see Cp1250Codec.h). Writers produce Windows-1250 with CR LF
// after every line (the files of a user's names and cells UTF-8 after a
// byte-order mark where Windows-1250 cannot carry them) and replace the file
// atomically, so a full disk or a crash never leaves a user's file truncated.

#include "shared/core/Cp1250Codec.h"
#include "shared/core/FileSizeLimit.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QSaveFile;

namespace tabulo {

// Splits decoded text into lines; a final line end does not add an empty line.
QStringList splitLines(const QString& text);

// The lines of a multi-line cell that a file keeps one a line up to a marker
// line (a picture's rich text): every line end (CR LF, LF or CR) starts a
// line, so a final line end gives a final empty line and an empty text one
// empty line. Joined with CR LF by the reader, the text comes back.
QStringList splitCellLines(const QString& text);

struct TextReadResult {
    bool ok = false;
    qint64 bytes = 0; // the file's size
    QStringList lines;
    QString error; // a user-facing message when !ok
};

// Reads a whole text file. Files larger than `maxBytes` are refused.
TextReadResult readTextLines(const QString& path, qint64 maxBytes = kMaxTextFileBytes);

// The message of a file that cannot be written: "Cannot write file: PATH (WHY)".
QString cannotWriteMessage(const QString& path, const QString& why);

// Writes the lines, each followed by CR LF, atomically. Returns false and an
// error message on failure; the old file then stays as it was.
bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// An empty buffer with room for a file of `capacity` bytes, backed by large
// pages when it is large (see LargeBuffer.h).
QByteArray fileBuffer(qsizetype capacity);

// The encodings of the package's files: Windows-1250, as the package writes
// files, and UTF-8 after a byte-order mark for a file whose text
// Windows-1250 cannot carry (every reader accepts both).
enum class FileEncoding { Cp1250, Utf8 };

// The bytes a file in `encoding` starts with: the byte-order mark of UTF-8,
// nothing for Windows-1250.
QByteArrayView fileStart(FileEncoding encoding);

// Appends `text` in `encoding`; ASCII text is copied as it is. Returns
// whether every character had a form there (Windows-1250 writes the others
// as "?"; UTF-8 has a form for all).
bool appendEncoded(QByteArray& bytes, QAnyStringView text, FileEncoding encoding = FileEncoding::Cp1250);
// The same, then CR LF.
bool appendFileLine(QByteArray& bytes, QAnyStringView text, FileEncoding encoding = FileEncoding::Cp1250);
// The same, cut or blank-padded to exactly `width` characters (padRightTo).
bool appendPaddedRight(QByteArray& bytes, QAnyStringView text, int width,
                       FileEncoding encoding = FileEncoding::Cp1250);

// The bytes of a file that loses no character: `build` appends the file's
// text in the encoding it is given and returns whether every character had
// a form there. Windows-1250 when that reads back as written by the reading
// rule of `evidence` (byte for byte what the package has always written),
// otherwise UTF-8 after a byte-order mark. `capacity` is the expected size.
template <typename Build>
QByteArray fileBytesKeepingText(qsizetype capacity, Build&& build,
                                Utf8Evidence evidence = Utf8Evidence::Markers);

// The lines, each followed by CR LF, as fileBytesKeepingText encodes them
// (the files that carry a user's names, cells, paths or typed texts).
QByteArray textLinesKeepingText(const QStringList& lines, Utf8Evidence evidence = Utf8Evidence::Markers);
// Writes textLinesKeepingText(lines) atomically.
bool writeTextLinesKeepingText(const QString& path, const QStringList& lines, QString* error = nullptr,
                               Utf8Evidence evidence = Utf8Evidence::Markers);

// Writes the bytes to `path` atomically (through QSaveFile). Returns false and
// an error message on failure; the old file then stays as it was.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Several files replaced as one set: every file is written beside its place
// first, then all of them take their places. When any file cannot be written
// or put in place, every file keeps its old content (or stays absent), and
// the message says why. The paths must differ.
struct FileContent {
    QString path;
    QByteArray bytes;
};
bool writeFilesTogether(const std::vector<FileContent>& files, QString* error = nullptr);

// A file written piece by piece (a large file need not be held whole) and
// replaced atomically by commit(); the old file stays as it was when any
// step fails or the writer is dropped without commit().
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends the bytes; after a failure the rest is dropped and commit() fails.
    void write(const char* data, qsizetype size);
    // Lets the system start putting what was written on the disk while the
    // program goes on (commit() then waits for less); a hint only.
    void startWriteback();
    // The file is text in Windows-1250 that carries a user's texts, chosen
    // before its lines were known (FileEncodingChoice.h): what is written
    // from here on is watched, and when the reading rule would not take it
    // back as written (readsAsCp1250), commit() writes the file again in
    // UTF-8 after a byte-order mark, so it reads back as written.
    void watchCp1250ReadBack();
    // False and the message of writeFileAtomically when the file could not be written.
    bool commit(QString* error = nullptr);

private:
    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<Cp1250ReadBack> m_readBack;
    bool m_failed = false;
};

// Writes the Windows-1250 file at `path` again in UTF-8 after a byte-order
// mark, piece by piece and atomically; false and a message when it cannot
// (the file then stays as it was).
bool rewriteCp1250FileAsUtf8(const QString& path, QString* error = nullptr);

template <typename Build>
QByteArray fileBytesKeepingText(qsizetype capacity, Build&& build, Utf8Evidence evidence) {
    QByteArray bytes = fileBuffer(capacity);
    if (build(bytes, FileEncoding::Cp1250) && readsAsCp1250(bytes, evidence)) return bytes;
    bytes = fileBuffer(capacity + 3);
    bytes += fileStart(FileEncoding::Utf8);
    build(bytes, FileEncoding::Utf8);
    return bytes;
}

} // namespace tabulo
