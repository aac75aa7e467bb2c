#pragma once
// Picture files that a reader must refuse, made in the test from sound ones:
// a PNG whose chunk claims more bytes than the file holds, JPEGs cut short or
// with a changed byte in their image data, a JPEG segment, bitmap pixels and
// an icon image that claim more than the file holds.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <vector>

namespace tabulo::testing {

// A sound JPEG of a pattern that fills its image data (quality 90).
QByteArray soundJpeg(QSize size = QSize(96, 64));
// The first `fraction` of the bytes (a file cut short).
QByteArray cutShort(const QByteArray& bytes, double fraction);
// The JPEG with one byte in the middle of its image data changed.
QByteArray withChangedScanByte(const QByteArray& jpeg);
// A sound 7 x 5 PNG whose text chunk, after the image data, claims 2^30
// bytes: 283 bytes that made libpng allocate a gigabyte.
QByteArray pngWithHugeTextChunk();
// A sound JPEG with a comment segment that claims 65533 bytes at its start.
QByteArray jpegWithHugeSegment();
// A 24-bit bitmap header of 20000 x 20000 pixels and a few bytes of them.
QByteArray bitmapWithMissingPixels();
// An icon whose one image is pngWithHugeTextChunk().
QByteArray iconWithHugePng();

// The damaged bitmap objects a package or a picture may hold: a JPEG cut at
// half and at 90 %, one with a changed byte in its image data, and
// pngWithHugeTextChunk(), each with the start of the reason it is refused.
struct DamagedPicture {
    QByteArray bytes;
    QString why;
};
std::vector<DamagedPicture> damagedObjectPictures();

} // namespace tabulo::testing
