#pragma once
// Small picture descriptions for tests that need a readable "IntPresent.prs"
// without the ten thousand function-line rows of a new picture.

#include "presentation/core/PictureFile.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <map>

namespace tabulo::presentation::testing {

// The header of a new picture declaring `bitmaps` bitmap objects, and six
// tables without rows.
inline QByteArray smallPictureDescription(int bitmaps = 0) {
    PictureHeader h;
    h.bitmapCount = bitmaps;
    const TextTable b(kBitmapColumns, 1), p(kPointColumns, 1), l(kLineColumns, 1), f(kFunctionLineColumns, 1),
        s(kShapeColumns, 1), t(kTextColumns, 1);
    return encodePictureDescription(headerLines(h, QStringLiteral("test")), {b, p, l, f, s, t});
}

// The 3D viewer's picture: the axes run over the bitmap's 1890 pixels, the
// frame fills the picture, one opaque bitmap object covers it, "Axis" off.
// The function-line table is cut to no rows.
inline PictureDocument surfacePicture() {
    PictureDocument d = newPicture();
    d.edit(PictureTable::FunctionLines).setRowCount(1);
    PictureHeader& h = d.header;
    h.bitmapCount = 1;
    h.xMin = h.yMin = 0;
    h.xMax = h.yMax = 1890;
    h.frameLeftPercent = h.frameTopPercent = 0;
    h.frameRightPercent = h.frameBottomPercent = 100;
    const QStringList row{"",    "1", "945", "945", kLayerTop, "1890", "1890", kOpaque, "100",
                          "100", "0", "0",   "0",   "128",     "128",  "0",    "False"};
    TextTable& bitmaps = d.edit(PictureTable::Bitmaps);
    for (int c = 0; c < row.size(); ++c)
        bitmaps.setCell(c, 1, row[c]);
    return d;
}

// A picture of one colour.
inline QImage solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The JPEG file of a small picture of one colour, as a bitmap object's file
// in a package; with `size`, zero bytes after its end make it that long (a
// reader stops at the end of the image).
inline QByteArray jpegFile(QRgb colour, qsizetype size = 0) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solid(16, 16, colour).save(&buffer, "JPG");
    if (bytes.size() < size) bytes.append(size - bytes.size(), '\0');
    return bytes;
}

// A surface as the 3D viewer renders it: `centre` in the middle half, white
// around it.
inline QImage surfaceImage(QRgb centre, int side = 200) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int y = side / 4; y < side * 3 / 4; ++y)
        for (int x = side / 4; x < side * 3 / 4; ++x)
            image.setPixel(x, y, centre);
    return image;
}

// Every entry of a folder (files by their bytes, folders marked), to see
// that nothing in it changed.
inline std::map<QString, QByteArray> folderSnapshot(const QString& folder) {
    std::map<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QFile f(info.filePath());
        entries[info.filePath()] =
            info.isDir() ? QByteArray("<folder>") : (f.open(QIODevice::ReadOnly) ? f.readAll() : "?");
    }
    return entries;
}

} // namespace tabulo::presentation::testing
