#include "plot3d/filigra/core/ShapesExport.h"

#include "plot3d/core/PresentationHeader.h"
#include "presentation/core/PictureDocument.h"
#include "presentation/core/PictureFile.h"
#include "shared/core/NumberText.h"
#include "shared/numerics/RoundHalfEven.h"

namespace tabulo::filigra {

namespace {

QString n(int v) {
    return QString::number(v);
}
QString real(double v) {
    return FloatToStr(v);
}

// Empty rows the package leaves after the recorded ones.
constexpr int kSpareLineRows = 3;
constexpr int kSpareShapeRows = 20;
constexpr int kShapesBitmapColumns = 7;

} // namespace

QStringList shapesExportHeader(const ShapesExportInput& in) {
    const plot3d::ShapeRecords& r = in.records;
    const int w = in.surfaceWidth;
    plot3d::PresentationHeader h;
    h.inputFileName = in.inputFileName;
    h.lines = r.lineCount;
    h.shapes = int(r.shapes.size());
    h.texts = int(r.texts.size());
    double xFrom = r.xFrom, xTo = r.xTo, yFrom = r.yFrom, yTo = r.yTo;
    if (in.contour) {
        // Contours keep the units of the table: the axes run 5 % beyond the
        // frame around the data.
        const plot3d::ShapeFrame& f = in.frame;
        xFrom = f.left - 0.05 * f.width;
        xTo = f.right + 0.05 * f.width;
        yFrom = f.bottom - 0.05 * f.height;
        yTo = f.top + 0.05 * f.height;
    }
    h.xFrom = real(xFrom);
    h.xTo = real(xTo);
    h.yFrom = real(yFrom);
    h.yTo = real(yTo);
    h.marginNear = in.contour ? 12 : 1;
    h.marginFar = in.contour ? 88 : 99;
    if (in.contour) h.frameColour = n(0);
    const int a = roundHalfEven(w * 12 / 100.0);
    const int b = roundHalfEven(w * 88 / 100.0);
    const int d = w / 31;
    h.frameStart = a;
    h.frameEnd = b;
    h.innerStart = a + d;
    h.innerEnd = b - d;
    return plot3d::presentationHeaderLines(h);
}

std::array<TextTable, 6> shapesExportTables(const plot3d::ShapeRecords& r) {
    using namespace presentation;
    const TextTable bitmaps(kShapesBitmapColumns, 1);
    TextTable points(kPointColumns, 3);
    const QString pointRow[] = {n(1), QString(), QString(), n(1), n(5), n(3), n(1)};
    for (int c = 0; c < kPointColumns; ++c)
        points.setCell(c, 1, pointRow[c]);

    const int lineRows = int(r.linePoints.size());
    TextTable lines(kLineColumns, lineRows + 1 + kSpareLineRows);
    for (int i = 1; i <= lineRows; ++i) {
        const plot3d::LinePointRecord& p = r.linePoints[std::size_t(i - 1)];
        lines.setCell(0, i, n(i));
        lines.setCell(1, i, n(p.line));
        lines.setCell(2, i, real(p.x));
        lines.setCell(3, i, real(p.y));
        lines.setCell(8, i, n(1));  // solid
        lines.setCell(9, i, n(8));  // black
        lines.setCell(10, i, n(1)); // polyline
        lines.setCell(11, i, n(1)); // pen width
    }
    const TextTable functionLines(kFunctionLineColumns, 1);

    int shapeRows = 0;
    for (const plot3d::ShapeRecord& s : r.shapes)
        shapeRows += 1 + int(s.offsets.size());
    TextTable shapes(kShapeColumns, shapeRows + 1 + kSpareShapeRows);
    int row = 1;
    for (std::size_t k = 1; k <= r.shapes.size(); ++k) {
        const plot3d::ShapeRecord& s = r.shapes[k - 1];
        const QString number = n(int(k));
        shapes.setCell(0, row, number);
        shapes.setCell(1, row, number);
        shapes.setCell(2, row, real(s.cx));
        shapes.setCell(3, row, real(s.cy));
        shapes.setCell(4, row, QString::number(s.colour));
        shapes.setCell(5, row, n(s.fillStyle));
        shapes.setCell(8, row, n(int(s.offsets.size())));
        shapes.setCell(9, row, n(2));  // black border
        shapes.setCell(10, row, n(1)); // pen width
        ++row;
        for (const plot3d::PlanePoint& o : s.offsets) {
            shapes.setCell(1, row, number);
            shapes.setCell(6, row, real(o.x));
            shapes.setCell(7, row, real(o.y));
            ++row;
        }
    }

    TextTable texts(kTextColumns, int(r.texts.size()) + 1);
    for (int i = 1; i <= int(r.texts.size()); ++i) {
        const plot3d::TextRecord& t = r.texts[std::size_t(i - 1)];
        texts.setCell(1, i, n(i));
        texts.setCell(2, i, real(t.x));
        texts.setCell(3, i, real(t.y));
        texts.setCell(4, i, QString::fromStdString(t.rtf));
        texts.setCell(5, i, n(1));
    }
    return {bitmaps, points, lines, functionLines, shapes, texts};
}

QString writeShapesExport(const QString& path, const ShapesExportInput& in) {
    const std::array<TextTable, 6> t = shapesExportTables(in.records);
    return presentation::writePictureDescription(path, shapesExportHeader(in),
                                                 {t[0], t[1], t[2], t[3], t[4], t[5]});
}

} // namespace tabulo::filigra
