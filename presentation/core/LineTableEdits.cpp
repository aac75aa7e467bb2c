/*
 * Edits the tables behind drawn lines and function lines, where column 1 of a row names the line
 * it belongs to and row 0 is left out of every scan. For drawn lines, columns 2 and 3 hold a
 * point, 4 to 7 two Bezier control points and 8 to 11 the pen and kind. Points are inserted and
 * lines deleted by moving whole rows, after which the line numbers, the counts and the table size
 * are brought back into step. Function lines instead occupy fixed blocks of 10000 rows, and their
 * removal moves blocks by position.
 */
#include "presentation/core/LineTableEdits.h"

#include "presentation/core/MouseMapping.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"

#include <algorithm>
#include <optional>

namespace tabulo::presentation {

namespace {

bool isLine(const TextTable& t, int row, const QString& number) {
    return t.cellView(1, row) == number;
}

// A cell that is no number counts as 0, so it cannot raise a maximum taken over line numbers; a
// fraction is cut off.
int lineNumber(const TextTable& t, int row) {
    const auto n = t.number(1, row);
    return n ? static_cast<int>(*n) : 0;
}

} // namespace

std::vector<int> rowsOfLine(const TextTable& lines, int line) {
    const QString n = QString::number(line);
    std::vector<int> rows;
    for (int r = 1; r < lines.rowCount(); ++r)
        if (isLine(lines, r, n)) rows.push_back(r);
    return rows;
}

// Whichever comes first wins, a row of the line or a row without a line number, so a gap above the
// line's rows is returned before them. Without `grow` a full table gives its last row, but at
// least 1.
int findLineRow(TextTable& lines, int line, bool grow) {
    const QString n = QString::number(line);
    int r = 1;
    while (true) {
        if (r >= lines.rowCount()) {
            if (!grow) return std::max(1, lines.rowCount() - 1);
            lines.setRowCount(r + 1);
        }
        if (isLine(lines, r, n) || lines.isCellEmpty(1, r)) return r;
        ++r;
    }
}

void assignRowToLine(TextTable& lines, int row, int line) {
    if (lines.rowCount() <= row) lines.setRowCount(row + 1);
    lines.setCell(1, row, QString::number(line));
    // Only empty cells get a default, so a pen or kind already entered in the row survives.
    const auto fill = [&](int col, const char* value) {
        if (lines.isCellEmpty(col, row)) lines.setCell(col, row, QLatin1String(value));
    };
    fill(8, "1");
    fill(9, "8");
    fill(10, "1");
    fill(11, "1");
}

LineRecount recountLines(TextTable& lines) {
    LineRecount c;
    for (int r = 1; r < lines.rowCount(); ++r) {
        if (lines.isCellEmpty(0, r)) lines.setCell(0, r, QString::number(r));
        if (!lines.isCellEmpty(1, r) && !lines.isCellEmpty(2, r))
            c.lineCount = std::max(c.lineCount, lineNumber(lines, r));
        if (!lines.isCellEmpty(2, r) && !lines.isCellEmpty(3, r)) c.lastPointRow = r;
    }
    return c;
}

void setLineCells(TextTable& lines, int line, int col, const QString& text) {
    for (const int r : rowsOfLine(lines, line))
        lines.setCell(col, r, text);
}

// A control point of the Bezier kinds: 8 significant digits, an exponent of
// at least two digits.
static QString controlPointText(double v) {
    return FloatToStrF(v, FloatFormat::General, 8, 2);
}

// Gives the line its kind and lays control points on the straight way from its last point back to
// its first. False does not always mean an error: a line without rows, or one ending in row 1,
// also returns it, the latter with the kind set.
bool setBezierKind(TextTable& lines, int line, const QString& kind, QString* error) {
    const std::vector<int> rows = rowsOfLine(lines, line);
    if (rows.empty()) return false;
    const int f = rows.front(), l = rows.back();
    if (l <= 1) {
        setLineCells(lines, line, 10, kind);
        return false;
    }
    const auto xf = lines.number(2, f), yf = lines.number(3, f);
    const auto xl = lines.number(2, l), yl = lines.number(3, l);
    // All four coordinates are checked before the first write, so an unreadable one leaves the
    // table unchanged.
    for (const auto& [v, col, row] : {std::tuple{xf, 2, f}, {yf, 3, f}, {xl, 2, l}, {yl, 3, l}}) {
        if (!v) {
            if (error) *error = conversionErrorText(lines.cell(col, row));
            return false;
        }
    }
    setLineCells(lines, line, 10, kind);
    // For a first point (0, 0) and a last point (9, 3), columns 4 to 7 of the last row become 6,
    // 2, 3 and 1.
    lines.setCell(4, l, controlPointText(*xl + (*xf - *xl) / 3));
    lines.setCell(5, l, controlPointText(*yl + (*yf - *yl) / 3));
    lines.setCell(6, l, controlPointText(*xl + 2 * (*xf - *xl) / 3));
    lines.setCell(7, l, controlPointText(*yl + 2 * (*yf - *yl) / 3));
    return true;
}

namespace {

void writePen(TextTable& lines, int row, const LinePen& pen) {
    // An empty style or colour leaves the cell as it is, while the kind goes back to "1" and the
    // width is always written.
    if (!pen.style.isEmpty()) lines.setCell(8, row, pen.style);
    if (!pen.colour.isEmpty()) lines.setCell(9, row, pen.colour);
    lines.setCell(10, row, QStringLiteral("1"));
    lines.setCell(11, row, pen.width);
}

} // namespace

void startLine(TextTable& lines, int row, int line, double x, double y, const LinePen& pen) {
    if (lines.rowCount() <= row) lines.setRowCount(row + 1);
    lines.setCell(0, row, QString::number(row));
    lines.setCell(1, row, QString::number(line));
    lines.setCell(2, row, coordinateText(x));
    lines.setCell(3, row, coordinateText(y));
    writePen(lines, row, pen);
}

int addLinePoint(TextTable& lines, int line, double x, double y, const LinePen& pen) {
    const std::vector<int> rows = rowsOfLine(lines, line);
    const int last = rows.empty() ? 1 : rows.back();
    // P is the line's own last point; a line without rows has none.
    std::optional<double> px, py;
    if (!rows.empty()) {
        px = lines.number(2, last);
        py = lines.number(3, last);
        // Leaves before any row has moved, so 0 means an unchanged table.
        if (!px || !py) return 0;
    }
    const int rowCount = std::max(lines.rowCount(), last + 1) + 2;
    lines.setRowCount(rowCount);
    // Runs from the bottom up so that each row is copied before it is overwritten. With last = 3
    // the final copy is row 4 to row 5, which frees row 4 for the new point.
    for (int r = rowCount - 1; r > last + 1; --r)
        lines.copyRow(r - 1, r);
    const int row = last + 1;
    lines.clearRows(row, row);
    startLine(lines, row, line, x, y, pen);
    if (px) {
        // The control points belong to the row where the segment starts. From (0, 0) to (9, 3)
        // they are (3, 1) and (6, 2), which makes the new segment straight.
        lines.setCell(4, last, coordinateText(*px + (x - *px) / 3));
        lines.setCell(5, last, coordinateText(*py + (y - *py) / 3));
        lines.setCell(6, last, coordinateText(*px + 2 * (x - *px) / 3));
        lines.setCell(7, last, coordinateText(*py + 2 * (y - *py) / 3));
    }
    const LineRecount c = recountLines(lines);
    // Cuts the table to one spare row after the last point, but never below 11 rows: a last point
    // in row 10 gives 11 rows, one in row 11 gives 13.
    lines.setRowCount(c.lastPointRow <= 10 ? 11 : c.lastPointRow + 2);
    return row;
}

LineDeletion deleteLine(TextTable& lines, int line) {
    const QString deleted = QString::number(line);
    int kept = 0;
    for (int r = 1; r < lines.rowCount(); ++r) {
        // Rows without a line number are dropped along with the deleted line. `kept` never passes
        // r, so compacting in place overwrites no row still to be read.
        if (lines.isCellEmpty(1, r) || isLine(lines, r, deleted)) continue;
        ++kept;
        const int n = lineNumber(lines, r);
        lines.copyRow(r, kept);
        if (n > line) lines.setCell(1, kept, QString::number(n - 1));
    }
    LineDeletion d;
    for (int r = 1; r <= kept; ++r)
        d.lineCount = std::max(d.lineCount, lineNumber(lines, r));
    // The freed rows are emptied whole: nothing of the deleted line comes back
    // in the next line typed there.
    lines.clearRows(kept + 1, lines.rowCount() - 1);
    lines.setRowCount(kept > 9 ? kept + 3 : 11);
    for (int r = 1; r < lines.rowCount(); ++r)
        if (lines.isCellEmpty(0, r)) lines.setCell(0, r, QString::number(r));
    // This is the first row of the line that took over the number, or the first free row when the
    // highest line was deleted.
    d.currentRow = findLineRow(lines, line, false);
    return d;
}

// Every line gets a closing "#", so "a" and "b" become "a#b#" and functionTextLines can drop the
// empty piece after the last one. A line containing "#" would come back as two.
QString functionTextOf(const QStringList& memoLines) {
    QString s;
    for (const QString& l : memoLines)
        s += l + QLatin1Char('#');
    return s;
}

QStringList functionTextLines(const QString& stored) {
    QStringList lines = stored.split(QLatin1Char('#'));
    lines.removeLast(); // the text after the last "#"
    return lines;
}

int functionLineCount(const TextTable& functions) {
    int count = 0;
    for (int r = 1; r < functions.rowCount(); ++r)
        if (!functions.isCellEmpty(1, r)) count = std::max(count, lineNumber(functions, r));
    return count;
}

int removeFunctionLine(TextTable& functions, int line, int count) {
    int k = 0;
    for (int i = 1; i <= count; ++i) {
        if (i == line) continue;
        ++k;
        // Column 14 is indexed by line number, not by block: the entry of line i is in row i. That
        // is why the block copy below stops at column 13.
        functions.setCell(14, k, functions.cell(14, i));
        const int from = functionLineFirstRow(i), to = functionLineFirstRow(k);
        if (from != to) {
            for (int j = 0; j < 10000 && from + j < functions.rowCount(); ++j)
                for (int c = 0; c <= 13; ++c)
                    functions.setCell(c, to + j, functions.cell(c, from + j));
        }
        for (int j = 0; j < 10000 && to + j < functions.rowCount(); ++j)
            if (!functions.isCellEmpty(1, to + j)) functions.setCell(1, to + j, QString::number(k));
    }
    functions.setCell(14, k + 1, QString());
    // Nothing of the last block stays behind the kept lines.
    functions.clearRows(k * 10000 + 1, functions.rowCount() - 1);
    // The second bound keeps the first block row of the removed number inside the table even when
    // no later line moved into it.
    functions.setRowCount(std::max(k * 10000 + 1, functionLineFirstRow(line) + 1));
    return k;
}

} // namespace tabulo::presentation
