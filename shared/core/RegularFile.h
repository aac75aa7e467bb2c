#pragma once
// Opening a file that a user or another file names. Only a regular file is
// opened: a FIFO would block the window's thread until something writes to
// it, and a device such as /dev/zero never ends. The check is made on the
// opened file itself, so the name cannot be swapped for another file between
// the check and the read, and opening a FIFO does not wait for a writer.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace tabulo {

// "<path> is not a regular file".
QString notRegularFileText(const QString& path);

// Opens `file` (by its fileName()) for reading when it names a regular file.
// Otherwise false and, in `error`, "File not found: <path>", "<path> is not a
// regular file" or "Cannot open file: <path> (<reason>)".
bool openRegularFile(QFile& file, QString* error = nullptr);

struct FileBytes {
    bool ok = false;
    QByteArray bytes;
    QString error; // a user-facing message when !ok
};

// The whole of a regular file of at most `maxBytes` bytes (a larger file,
// also one that grows beyond it while it is read, is refused with "File is
// too large: <path>"). The buffer of a large file is backed by large pages.
FileBytes readRegularFile(const QString& path, qint64 maxBytes);

// Reads the rest of an open file into `bytes`; false when it holds more than
// `maxBytes` bytes (or a read fails: see the file's error()).
bool readAtMost(QFile& file, qint64 maxBytes, QByteArray& bytes);

// The bytes of an open file in `view`: mapped where the file system allows it
// (the view lasts while `file` stays open), else read whole into `copy`; false
// as readAtMost.
bool mapOrReadAtMost(QFile& file, qint64 maxBytes, QByteArray& copy, QByteArrayView& view);

} // namespace tabulo
