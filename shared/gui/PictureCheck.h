#pragma once
// Checks a picture file before a decoder sees it, so that reading a picture
// costs memory and time bounded by its file, and a damaged picture is refused
// instead of shown half grey.
//
// The decoders trust the sizes a file declares: libpng allocates (and
// zeroes) a chunk of whatever length its header claims before it finds that
// the file is shorter, so a 283-byte PNG whose text chunk claims 2^30 bytes
// costs a gigabyte; libjpeg fills a JPEG that ends early with grey and says
// so only on stderr. The check walks the file's structure first:
//  - PNG: every chunk claims no more bytes than the file holds after its
//    header, and the chunks reach IEND;
//  - JPEG: every marker segment claims no more than the file holds, the
//    image data reach the end-of-image marker, and libjpeg decodes the whole
//    file without a warning (premature end, corrupt data) and within the
//    memory a picture may take (QImageReader's allocation limit);
//  - Windows icons and cursors: every image of the directory lies inside the
//    file, and an image stored as PNG is checked as a PNG;
//  - Windows bitmaps: the pixels of an uncompressed bitmap lie inside the
//    file.
// Other formats pass (their decoders read blocks that the file holds).

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace tabulo {

// Why the picture in `device` (open for reading and seekable) cannot be read
// safely, or is damaged; "" when it can be read. The text follows "cannot be
// read: " ("its PNG chunk "tEXt" at byte 33 claims 1073741824 bytes, more than
// the file holds"). The device is read from its start and left there.
QString pictureProblem(QIODevice& device);
QString pictureProblem(const QByteArray& bytes);

} // namespace tabulo
