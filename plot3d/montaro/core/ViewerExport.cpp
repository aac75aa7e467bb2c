#include "plot3d/montaro/core/ViewerExport.h"

#include "plot3d/core/PresentationHeader.h"
#include "plot3d/core/numerics/PlainRtf.h"
#include "presentation/core/PictureDocument.h"
#include "presentation/core/PictureFile.h"
#include "shared/core/NumberText.h"

namespace tabulo::montaro {

namespace {

const QString kFalse = QStringLiteral("False");

QString n(int v) {
    return QString::number(v);
}

} // namespace

QStringList viewerExportHeader(const QString& inputFileName, int side) {
    plot3d::PresentationHeader h;
    h.inputFileName = inputFileName;
    h.bitmaps = 1;
    h.texts = 1;
    h.xFrom = h.yFrom = n(0);
    h.xTo = h.yTo = n(side);
    const int j = side / 31;
    h.innerStart = j;
    h.innerEnd = 100 - j;
    return plot3d::presentationHeaderLines(h);
}

QString writeViewerExport(const QString& path, const QString& inputFileName, int side) {
    using namespace presentation;
    TextTable bitmaps(kBitmapColumns, 2);
    const QStringList bitmapRow{QString(), n(1),    n(side / 2), n(side / 2), kLayerTop, n(side),
                                n(side),   kOpaque, n(100),      n(100),      n(0),      n(0),
                                n(0),      n(128),  n(128),      n(0),        kFalse};
    for (int c = 0; c < kBitmapColumns; ++c)
        bitmaps.setCell(c, 1, bitmapRow[c]);
    // One point row that the reader drops (its coordinates are empty), and an
    // empty one.
    TextTable points(kPointColumns, 3);
    const QStringList pointRow{n(1), QString(), QString(), n(1), n(5), n(3), n(1)};
    for (int c = 0; c < kPointColumns; ++c)
        points.setCell(c, 1, pointRow[c]);
    const TextTable lines(kLineColumns, 4);
    const TextTable functionLines(kFunctionLineColumns, 1);
    const TextTable shapes(kShapeColumns, 21);
    TextTable texts(kTextColumns, 2);
    texts.setCell(1, 1, n(1));
    texts.setCell(2, 1, FloatToStr(side - side / 9.0));
    texts.setCell(3, 1, FloatToStr(-side / 19.0));
    texts.setCell(4, 1, QString::fromStdString(plot3d::plainRtf("3V-Eziduzavu")));
    texts.setCell(5, 1, n(1));
    return writePictureDescription(path, viewerExportHeader(inputFileName, side),
                                   {bitmaps, points, lines, functionLines, shapes, texts});
}

} // namespace tabulo::montaro
