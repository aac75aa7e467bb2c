/*
 * Builds a picture description from the display list and the axis state, and hands it to the
 * presentation's writer. The header announces how many lines and texts there are, and the tables
 * are cut to the same counts, so both must be made from the same unchanged display list. Point and
 * line counts are those saved by copyCounts, which has to run before an export. The tables are
 * copies; the display list stays as it was.
 */
#include "plot2d/core/PlotExport.h"

#include "presentation/core/PictureFile.h"
#include "shared/core/NumberText.h"
#include "shared/core/RtfText.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QFileInfo>

#include <algorithm>

namespace tabulo::plot2d {

namespace {

const QString kFontTable =
    QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss"
                   "\\fcharset238{\\*\\fname Arial;}Arial CE;}}");

// Sized to `rows` rows; the last row's cells are emptied, so the last
// written row of a point or line table is empty.
TextTable sizedWithEmptyLastRow(const TextTable& source, int cols, int rows) {
    // Blanking matters because the source may have spare rows or leftovers of a longer earlier
    // drawing at that position. Rows must be at least 1.
    TextTable t = source;
    t.resize(cols, rows);
    for (int c = 0; c < t.colCount(); ++c)
        t.setCell(c, rows - 1, QString());
    return t;
}

} // namespace

QString plotTitleRtf(const QString& name, PlotWindowKind window) {
    // RTF gives font sizes in half points: fs14 is 7 points and fs18 is 9, the same 7 and 9 that
    // plotExportHeader writes for the two windows.
    if (window == PlotWindowKind::Implicit)
        return kFontTable + QStringLiteral("{\\colortbl\\red0\\green0\\blue0;}") +
               QStringLiteral("\\deflang1029\\pard\\plain\\f0\\fs14 ") + escapeRtf(name) +
               QStringLiteral("\\par }");
    return kFontTable + QStringLiteral("{\\colortbl ;\\red0\\green0\\blue0;}") +
           QStringLiteral("\\deflang1029\\pard\\plain\\f0\\fs18\\ ") + escapeRtf(name) +
           QStringLiteral("\\par }");
}

QString plotJpegName(const QString& dataFileName) {
    // The directory is dropped and both endings are removed wherever they occur, in lower case
    // only: "run.dat.plt" gives "run.jpg", while "RUN.PLT" gives "RUN.PLT.jpg".
    QString name = QFileInfo(dataFileName).fileName();
    name.remove(QStringLiteral(".plt"), Qt::CaseSensitive);
    name.remove(QStringLiteral(".dat"), Qt::CaseSensitive);
    return name + QStringLiteral(".jpg");
}

int plotExportTextCount(const DisplayList& display) {
    // Rows 1 and 2 are always filled with the axis titles, so the count is never below 2, even
    // without overlay labels.
    return std::max(2, display.textRows);
}

QStringList plotExportHeader(const PlotExportInput& in, const DisplayList& display) {
    const int s = in.plotSide;
    // Integer division, so a side of 500 gives 16. The edges at 12 and 88 percent are then 60 and
    // 440, and the inset ones 76 and 424.
    const int t = s / 31;
    const int left = roundHalfEven(s * 12 / 100.0);
    const int right = roundHalfEven(s * 88 / 100.0);
    const int top = left;
    const int bottom = right;
    const auto n = [](long long v) { return QString::number(v); };
    const AxisState& a = in.axes;
    const bool implicit = in.window == PlotWindowKind::Implicit;
    const QString white = QStringLiteral("16777215");
    const QString rezerva = QStringLiteral("Rezerva");
    // The values carry no keys, so their order alone identifies them; inserting or dropping one
    // shifts all that follow. Tick counts include both ends, hence count - 1 for the number of
    // steps. A split plot outside the implicit window writes 1 for y instead.
    return {QStringLiteral("From Plot ") + in.dataFileName,
            n(0),
            n(display.lineCount),
            n(0),
            n(0),
            n(plotExportTextCount(display)),
            FloatToStr(a.xMin),
            FloatToStr(a.xMax),
            n(12),
            n(88),
            FloatToStr(a.yMin),
            FloatToStr(a.yMax),
            n(12),
            n(88),
            white,
            white,
            n(0),
            n(0),
            n(0),
            n(2),
            n(left),
            n(right),
            n(top),
            n(bottom),
            white,
            n(left + t),
            n(right - t),
            n(top + t),
            n(bottom - t),
            n(a.xScale.count - 1),
            in.split && !implicit ? n(1) : n(a.yScale.count - 1),
            QStringLiteral("False"),
            QStringLiteral("False"),
            n(0),
            n(0),
            n(2),
            n(2),
            n(implicit ? 7 : 9),
            n(0),
            QStringLiteral("Arial"),
            rezerva,
            rezerva,
            rezerva};
}

PlotExportTables plotExportTables(const PlotExportInput& in, const DisplayList& display) {
    PlotExportTables t;
    t.bitmaps = TextTable(display.bitmaps.colCount(), 1);
    // The two extra rows are the heading and the empty last row: 3 points give 5 rows, with the
    // points in rows 1 to 3 and row 4 blank.
    t.points = sizedWithEmptyLastRow(display.points, display.points.colCount(), display.pointCount + 2);
    t.lines = sizedWithEmptyLastRow(display.lines, display.lines.colCount(), display.lineCount + 2);
    t.functionLines = TextTable(display.functionLines.colCount(), 1);
    t.shapes = TextTable(display.shapes.colCount(), 1);

    const int textCount = plotExportTextCount(display);
    t.texts = display.texts;
    // One row more than the texts, for the heading. This must precede the titles, since after a
    // reset the table has no rows 1 and 2 to write to.
    t.texts.resize(display.texts.colCount(), textCount + 1);
    const AxisState& a = in.axes;
    const double xr = a.xMax - a.xMin;
    const double yr = a.yMax - a.yMin;
    const auto title = [&](int row, double x, double y, const QString& name) {
        t.texts.setCell(1, row, QString::number(row));
        t.texts.setCell(2, row, FloatToStr(x));
        t.texts.setCell(3, row, FloatToStr(y));
        t.texts.setCell(4, row, plotTitleRtf(name, in.window));
        t.texts.setCell(5, row, QStringLiteral("1"));
        t.texts.setCell(6, row, QString());
    };
    // Titles are placed in data units, so they follow the shown range. With x from 0 to 10 and y
    // from 0 to 23, the x title lies at (9.5, -1), below the axis, and the y title at about
    // (-1.43, 22), left of it.
    title(1, a.xMax - xr / 20, a.yMin - yr / 23, in.xName);
    title(2, a.xMin - xr / 7, a.yMax - yr / 23, in.yName);
    return t;
}

QString writePlotExport(const QString& path, const PlotExportInput& in, const DisplayList& display) {
    const PlotExportTables t = plotExportTables(in, display);
    const presentation::PictureTablesView view{t.bitmaps,       t.points, t.lines,
                                               t.functionLines, t.shapes, t.texts};
    return presentation::writePictureDescription(path, plotExportHeader(in, display), view);
}

} // namespace tabulo::plot2d
