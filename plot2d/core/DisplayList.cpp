/*
 * Fills the display list's tables row by row as a plot is drawn. The row counters, not the table
 * sizes, tell which rows are in use: tables grow ahead of need, and beginDrawing rewinds the
 * counters but leaves old cells in place. So reset must come first to set the column counts, and
 * copyCounts last to hand the counts to the export.
 */
#include "plot2d/core/DisplayList.h"

#include <algorithm>

namespace tabulo::plot2d {

namespace {

// Rows are written one by one; grow in large steps so that a plot of many
// points does not copy the table for each row.
void ensureRow(TextTable& t, int row) {
    // Rows 1, 2 and 4 written to a one-row table grow it to 2, 4 and 8 rows; the max covers a row
    // beyond the doubled size.
    if (row < t.rowCount()) return;
    t.setRowCount(std::max(row + 1, t.rowCount() * 2));
}

const QString kOne = QStringLiteral("1");

} // namespace

void DisplayList::reset() {
    bitmaps = TextTable(7, 1);
    texts = TextTable(7, 1);
    points = TextTable(7, 1);
    lines = TextTable(12, 1);
    functionLines = TextTable(15, 1);
    shapes = TextTable(11, 1);
    lineNumber = lineRows = pointRows = 0;
    textRows = 2;
    pointCount = lineCount = 0;
}

// Overlay texts and the counts copied for the export survive, so an export still sees the last
// finished drawing's counts.
void DisplayList::beginDrawing() {
    lineNumber = lineRows = pointRows = 0;
}

void DisplayList::addLineVertex(const QString& name, int line, const QString& x, const QString& y,
                                const QString& tag, int colourCode, int penWidth) {
    // The increment comes first because row 0 is the heading. All 12 columns are written, blanks
    // included, since the row may still hold a vertex of an earlier drawing.
    const int r = ++lineRows;
    ensureRow(lines, r);
    lines.setCell(0, r, name);
    lines.setCell(1, r, QString::number(line));
    lines.setCell(2, r, x);
    lines.setCell(3, r, y);
    lines.setCell(4, r, tag);
    for (int c = 5; c <= 7; ++c)
        lines.setCell(c, r, QString());
    lines.setCell(8, r, kOne);
    lines.setCell(9, r, QString::number(colourCode));
    lines.setCell(10, r, kOne);
    lines.setCell(11, r, penWidth == 1 ? kOne : QString::number(penWidth));
}

void DisplayList::addPoint(const QString& name, const QString& x, const QString& y, const QString& size,
                           int colourCode) {
    const int r = ++pointRows;
    ensureRow(points, r);
    points.setCell(0, r, name);
    points.setCell(1, r, x);
    points.setCell(2, r, y);
    points.setCell(3, r, kOne);
    points.setCell(4, r, size);
    points.setCell(5, r, QString::number(colourCode));
    points.setCell(6, r, kOne);
}

void DisplayList::addText(const QString& x, const QString& y, const QString& rtf) {
    const int r = ++textRows;
    // Sized exactly, unlike points and lines: the first label after a reset takes row 3 and makes
    // 4 rows. After clearOverlayTexts this also cuts off the blanked rows.
    texts.setRowCount(r + 1);
    texts.setCell(1, r, QString::number(r));
    texts.setCell(2, r, x);
    texts.setCell(3, r, y);
    texts.setCell(4, r, rtf);
    texts.setCell(5, r, kOne);
    texts.setCell(6, r, QString());
}

void DisplayList::clearOverlayTexts() {
    for (int r = 3; r <= textRows && r < texts.rowCount(); ++r)
        for (int c = 1; c <= 6; ++c)
            texts.setCell(c, r, QString());
    textRows = 2;
}

} // namespace tabulo::plot2d
