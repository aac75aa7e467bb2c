/*
 * Reads a plot file into a PlotFile. ReadPlotFile empties the target and turns running out of
 * memory into a fatal result; readPlot lets the shared matrix reader fill the two tables and then
 * derives the title markers, the fixed axis ranges and the longest LINE block from what came back.
 * The warnings about negative counts and bad cells come last, because the cell check needs the
 * block length worked out before it.
 */
#include "plot2d/core/PlotFile.h"

#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"

#include <algorithm>
#include <new>

namespace tabulo::plot2d {

namespace {

struct RangeFields {
    QString min, max;
    // Both ends must hold text. With only one filled in, the pair counts as absent and raises no
    // error.
    bool filled() const { return !RemoveBlanks(min).isEmpty() && !RemoveBlanks(max).isEmpty(); }
};

// Characters 11-30, 31-50 (x) and 51-70, 71-90 (y) of line 2; `axisFields`
// starts at character 11.
RangeFields rangeFields(const QString& axisFields, int axis) {
    // Axis 0 takes offsets 0 and 20, axis 1 offsets 40 and 60. On a short line mid() gives an
    // empty string, so the pair counts as not filled.
    return {axisFields.mid(axis * 40, 20), axisFields.mid(axis * 40 + 20, 20)};
}

QString notAFloat(const QString& text, const QString& fileName) {
    return conversionErrorText(text) + QStringLiteral("\n") + fileName;
}

// LINE columns mix coordinates with entries that begin with these words, which must not be
// reported as bad numbers. The match is case-sensitive and looks only at the start of the cell.
bool isLineCoordinate(const QString& cell) {
    return !cell.startsWith(QLatin1String("NewLine")) && !cell.startsWith(QLatin1String("TEXT"));
}

struct BadCell {
    int count = 0;
    QString where;
    void note(const QString& place, const QString& text) {
        if (count++ == 0) where = place + QStringLiteral(": \"") + text + QStringLiteral("\"");
    }
};

void reportNonNumericCells(PlotFile& file) {
    BadCell bad;
    const TextTable& d = file.data;
    for (int j = 1; j < d.colCount(); ++j)
        for (int i = 1; i < d.rowCount(); ++i)
            if (!d.number(j, i) && !isMissingOrNumber(d.cell(j, i)))
                bad.note(QStringLiteral("Column ") + d.cell(j, 0).trimmed() + QStringLiteral("  Row ") +
                             QString::number(i),
                         d.cell(j, i));
    const LineTable& l = file.lineTable;
    for (int c = 1; c < l.colCount(); ++c) {
        // The count in row 0 can exceed the rows held, so lineMaxCount caps it: a count of 500
        // with a cap of 40 checks rows 5 to 40. An unreadable count checks none.
        const int count = std::min(parseInteger(l.cell(c, 0)).value_or(0), file.lineMaxCount);
        for (int r = 5; r <= count; ++r) {
            if (l.number(c, r)) continue;
            const QString& cell = l.cell(c, r);
            if (isLineCoordinate(cell) && !isMissingOrNumber(cell))
                bad.note(QStringLiteral("LINE block ") + QString::number(c) + QStringLiteral("  Row ") +
                             QString::number(r),
                         cell);
        }
    }
    file.nonNumericCells = bad.count;
    if (bad.count == 0) return;
    QString text = bad.where + QStringLiteral(" is not a number.");
    if (bad.count > 1)
        text += QStringLiteral("\n") + QString::number(bad.count) + QStringLiteral(" cells are not numbers.");
    text += QStringLiteral("\nSuch cells are drawn as missing values.");
    showWarning(text);
}

void reportNegativeLineCounts(const MatrixReadResult& read) {
    if (read.negativeLineBlocks == 0) return;
    QString text = QStringLiteral("LINE block ") + QString::number(read.firstNegativeLineBlock) +
                   QStringLiteral(" has a negative count.");
    if (read.negativeLineBlocks > 1)
        text += QStringLiteral("\n") + QString::number(read.negativeLineBlocks) +
                QStringLiteral(" LINE blocks have negative counts.");
    text += QStringLiteral("\nSuch blocks are left empty.");
    showWarning(text);
}

} // namespace

// Handed to the matrix reader as its problem callback. Any code other than 1 takes the row form,
// which leaves `name` unused.
void ShowPlotReadError(int code, const QString& name, int row, const QString& text) {
    const QString message =
        code == 1
            ? QStringLiteral("Column ") + printableText(name) + QStringLiteral("    Row ") +
                  QString::number(row) + QStringLiteral("   ") + printableText(text)
            : QStringLiteral("Row ") + QString::number(row) + QStringLiteral("   ") + printableText(text);
    ui().message(message, QStringLiteral("Error"), Ok, MsgIcon::Error);
}

bool isMissingOrNumber(const QString& cell) {
    if (cell.isEmpty() || cell == QLatin1String("-")) return true;
    return parseNumber(cell).has_value();
}

namespace {

PlotReadResult readPlot(const QString& fileName, PlotFile& file, PlotReader reader) {
    MatrixFileExtras extras;
    PlotReadResult result;
    MatrixReadOptions options;
    // The line table is all the window keeps of the section, with the
    // label rows below its blocks.
    options.keepLineSection = false;
    options.lineTableSpareRows = kLineLabelRows;
    options.reportProblem = ShowPlotReadError;
    options.endsEarlyIsProblem = true;
    const MatrixReadResult read = ReadMatrixFile(fileName, file.data, file.lineTable, &extras, options);
    if (read.fatal) {
        result.fatal = true;
        return result;
    }

    const QString& title = extras.title;
    // The tests are independent, and one title may set several markers: "#$&$#" holds both the
    // points and the spokes marker.
    file.markerPoints = reader == PlotReader::PlotWindow && title.contains(kMarkerPoints);
    file.markerSpokes = title.contains(kMarkerSpokes);
    file.markerCircles = title.contains(kMarkerCircles);

    for (int axis = 0; axis < 2; ++axis) {
        const RangeFields f = rangeFields(extras.axisFields, axis);
        if (!f.filled()) continue;
        const auto lo = parseNumber(f.min);
        const auto hi = parseNumber(f.max);
        // The tables are already filled here, and a failure on y may follow a stored x range, so
        // the whole file is reset instead of staying half read. If both fields are bad, the
        // message quotes the minimum.
        if (!lo || !hi) {
            showError(notAFloat(lo ? f.max : f.min, fileName));
            file = PlotFile{}; // nothing usable was read
            result.fatal = true;
            return result;
        }
        (axis == 0 ? file.fixedXRange : file.fixedYRange) = true;
        (axis == 0 ? file.fixedXMin : file.fixedYMin) = *lo;
        (axis == 0 ? file.fixedXMax : file.fixedYMax) = *hi;
    }

    if (file.lineTable.cell(0, 0) == QLatin1String("LINE")) {
        // No block can hold more rows than the section has lines after the
        // "LINE" line and its own header.
        const int rowsHeld =
            static_cast<int>(std::min<qsizetype>(std::max(file.lineTable.firstLabelRow() - 1, 0),
                                                 std::max<qsizetype>(read.lineSectionLines - 2, 0)));
        // The maximum starts at 0, so negative counts drop out. Counts of 12 and 900 give 900,
        // which a rowsHeld of 40 then cuts to 40.
        for (int c = 1; c < file.lineTable.colCount(); ++c)
            file.lineMaxCount =
                std::max(file.lineMaxCount, parseInteger(file.lineTable.cell(c, 0)).value_or(0));
        // The longest block, whose rows the label rows follow.
        file.lineMaxCount = std::min(file.lineMaxCount, rowsHeld);
    }

    result.ok = read.ok;
    // Negative counts are reported even when the read was not ok; the cell check runs only on a
    // good read.
    reportNegativeLineCounts(read);
    if (result.ok) reportNonNumericCells(file);
    return result;
}

} // namespace

PlotReadResult ReadPlotFile(const QString& fileName, PlotFile& file, PlotReader reader) {
    file = PlotFile{};
    try {
        return readPlot(fileName, file, reader);
    } catch (const std::bad_alloc&) {
        // The window must survive a file larger than memory holds.
        file = PlotFile{};
        // The file is cleared before this message is built, so that the memory it held can be used
        // again.
        showError(QStringLiteral("Not enough memory to read ") + fileName);
        PlotReadResult result;
        result.fatal = true;
        return result;
    }
}

} // namespace tabulo::plot2d
