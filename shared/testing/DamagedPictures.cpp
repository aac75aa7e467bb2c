/*
 * Builds picture bytes in memory: Qt encodes a small patterned or plain image, and the result is
 * then cut, altered at one byte or given an extra segment, while the bitmap and the icon directory
 * are written field by field. The helpers at the top spell integers in the order a format wants,
 * big-endian for PNG and little-endian for BMP and ICO. Builders feed each other: the icon wraps
 * the PNG with the false chunk, and the list of cases reuses one JPEG for three of its four
 * entries.
 */
#include "shared/testing/DamagedPictures.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace tabulo::testing {

namespace {

QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QByteArray bigEndian32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// Takes the low n bytes, least significant first: 118 in 4 bytes becomes 76 00 00 00.
QByteArray littleEndian(quint32 v, int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char((v >> (8 * i)) & 0xFF);
    return b;
}

// Where the image data of the first scan begin: after the SOS segment.
qsizetype scanStart(const QByteArray& jpeg) {
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    if (sos < 0) return -1;
    // The big-endian length counts its own two bytes but not the marker: with SOS at 600 and a
    // length of 12, the scan begins at 614.
    const int length = (quint8(jpeg[sos + 2]) << 8) | quint8(jpeg[sos + 3]);
    return sos + 2 + length;
}

} // namespace

QByteArray soundJpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x * 13) ^ (y * 5)));
    return encoded(image, "JPG", 90);
}

QByteArray cutShort(const QByteArray& bytes, double fraction) {
    // The product is truncated, so 1001 bytes at 0.5 give 500.
    return bytes.left(qsizetype(bytes.size() * fraction));
}

QByteArray withChangedScanByte(const QByteArray& jpeg) {
    QByteArray changed = jpeg;
    const qsizetype start = scanStart(jpeg);
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    // From the midpoint the search moves past an 0xFF, a byte that follows one (part of a stuffed
    // pair or a marker) and 0xA5, which the XOR would turn into 0xFF.
    qsizetype at = (start + end) / 2;
    // A byte that is no marker and whose change makes none.
    while (quint8(changed[at]) == 0xFF || quint8(changed[at - 1]) == 0xFF ||
           (quint8(changed[at]) ^ 0x5A) == 0xFF)
        ++at;
    changed[at] = char(quint8(changed[at]) ^ 0x5A);
    return changed;
}

QByteArray pngWithHugeTextChunk() {
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QByteArray png = encoded(image, "PNG");
    const qsizetype iend = png.size() - 12; // length, "IEND", CRC
    // The length field claims 1073741824 bytes, but only 14 bytes of data follow: 7 of keyword, a
    // zero separator and 6 of text.
    const QByteArray chunk =
        bigEndian32(1u << 30) + QByteArray("tEXtComment") + QByteArray(1, '\0') + "a note";
    png.insert(iend, chunk);
    return png;
}

QByteArray jpegWithHugeSegment() {
    QByteArray jpeg = soundJpeg(QSize(16, 16));
    // Offset 2 is just after the start-of-image marker. The length 0xFFFF includes its own two
    // bytes, hence 65533 claimed for a text of 9.
    jpeg.insert(2, QByteArray("\xFF\xFE\xFF\xFF", 4) + "a comment");
    return jpeg;
}

QByteArray bitmapWithMissingPixels() {
    const quint32 side = 20000;
    QByteArray bmp("BM");
    // The size field is true (14 + 40 bytes of headers and 64 of pixels, 118 in all); only the
    // dimensions overstate, asking for 20000 rows of 60000 bytes.
    bmp += littleEndian(54 + 64, 4) + littleEndian(0, 4) + littleEndian(54, 4); // size, reserved, offset
    bmp += littleEndian(40, 4) + littleEndian(side, 4) + littleEndian(side, 4); // header, width, height
    bmp += littleEndian(1, 2) + littleEndian(24, 2) + littleEndian(0, 4);       // planes, bits, BI_RGB
    bmp += littleEndian(0, 4) + littleEndian(2835, 4) + littleEndian(2835, 4) + littleEndian(0, 4) +
           littleEndian(0, 4);
    bmp += QByteArray(64, '\x7F');
    return bmp;
}

QByteArray iconWithHugePng() {
    const QByteArray png = pngWithHugeTextChunk();
    QByteArray ico = littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(1, 2);
    ico += QByteArray("\x07\x05\x00\x00", 4) + littleEndian(1, 2) + littleEndian(32, 2);
    // The image starts at 22, after the 6-byte header and one 16-byte entry. The size given is the
    // PNG's real one, so the false length lies only inside the PNG.
    ico += littleEndian(quint32(png.size()), 4) + littleEndian(22, 4);
    return ico + png;
}

std::vector<DamagedPicture> damagedObjectPictures() {
    const QByteArray jpeg = soundJpeg();
    // Both cuts lose the end-of-image marker, so they share one reason.
    const QString early = QStringLiteral("its JPEG data end early, before its end-of-image marker");
    return {{cutShort(jpeg, 0.5), early},
            {cutShort(jpeg, 0.9), early},
            {withChangedScanByte(jpeg), QStringLiteral("its JPEG data are damaged: Corrupt JPEG data")},
            {pngWithHugeTextChunk(), QStringLiteral("its PNG chunk \"tEXt\" at byte ")}};
}

} // namespace tabulo::testing
