#pragma once
// A picture file read through QImageReader, opened only when it is a regular
// file (a FIFO named as a picture would block the window's thread, and a
// device would never end; see RegularFile.h) and when pictureProblem finds
// it sound: its decoder then needs no more memory than the file bounds, and a
// damaged JPEG is refused instead of shown half grey.

#include <QFile>
#include <QImageReader>
#include <QString>

namespace tabulo {

class PictureFileReader {
public:
    explicit PictureFileReader(const QString& path);
    PictureFileReader(const PictureFileReader&) = delete;
    PictureFileReader& operator=(const PictureFileReader&) = delete;

    // The reader of the opened file; without a file it reads nothing.
    QImageReader& reader() { return m_reader; }
    bool opened() const { return m_openError.isEmpty(); }
    // Why the file could not be opened or was refused, else the reader's own
    // message.
    QString errorString() const { return opened() ? m_reader.errorString() : m_openError; }

private:
    QFile m_file;
    QString m_openError;
    QImageReader m_reader;
};

} // namespace tabulo
