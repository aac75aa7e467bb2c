#pragma once
// What the lines panel does to the line table (point lines: one row per
// point, cell 1 the line's number) and to the function-line table (function
// line n in rows (n-1)*10000+1 to n*10000, its formula text in cell 14 of
// row n).

#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tabulo::presentation {

// --- point lines ---------------------------------------------------------------

// Rows whose cell 1 is `line`'s number, in table order.
std::vector<int> rowsOfLine(const TextTable& lines, int line);

// The first row whose cell 1 is `line`, or else the first row whose cell 1 is
// empty; the table grows by a row whenever the search passes its end (only
// with `grow`; without it the search stops at the last row).
int findLineRow(TextTable& lines, int line, bool grow);

// Enter in a row: the row joins line `line`, and its empty style, colour,
// kind and pen cells get "1", "8", "1", "1".
void assignRowToLine(TextTable& lines, int row, int line);

struct LineRecount {
    int lineCount = 0;    // the largest line number of a row with an x
    int lastPointRow = 1; // the last row with x and y (1 when none)
};
// Gives every row with an empty name its number and counts the lines.
LineRecount recountLines(TextTable& lines);

// `text` into cell `col` of every row of line `line`.
void setLineCells(TextTable& lines, int line, int col, const QString& text);

// The Bezier kinds ("2", "4"): the kind into every row of the line, and, when
// the line's first row is not its last (or lies below row 1), the last row's
// control points at the thirds towards the first point. Returns true when the
// control points were written. A point cell that is no number writes nothing
// and returns false with `error` set.
bool setBezierKind(TextTable& lines, int line, const QString& kind, QString* error = nullptr);

struct LineDeletion {
    int lineCount = 0;  // the largest line number left
    int currentRow = 1; // the first row of the line now numbered as the deleted one, or the first free row
};
// Deletes line `line`: the other lines' rows move up in order and the lines
// above it are renumbered down by one; the freed rows are emptied whole and
// get their numbers as names; the table keeps 11 rows, or 3 more than the
// kept ones.
LineDeletion deleteLine(TextTable& lines, int line);

// The cells a new point of a line gets from the panel: the pressed style and
// colour codes ("" when no button is pressed: the cell keeps its value) and
// the pen width.
struct LinePen {
    QString style, colour, width;
};

// Writes the line's first point into `row` (a row without a position).
void startLine(TextTable& lines, int row, int line, double x, double y, const LinePen& pen);

// Adds point (x, y) after the last row of line `line` (row 1 when it has
// none): the rows below move down one, the new row gets the point and the
// pen, and the line's former last point P gets the new segment's control
// points at the thirds from P towards the new point. Every row gets a name;
// the table keeps 11 rows, or 2 more than the last row with a position.
// Returns the new row, or 0 (nothing changed) when P's cells are no numbers.
int addLinePoint(TextTable& lines, int line, double x, double y, const LinePen& pen);

// --- function lines ------------------------------------------------------------

inline int functionLineFirstRow(int line) {
    return (line - 1) * 10000 + 1;
}

// The memo's lines each followed by "#" ("" for no line), and back: each "#"
// ends a line, text after the last "#" is dropped.
QString functionTextOf(const QStringList& memoLines);
QStringList functionTextLines(const QString& stored);

// The largest line number in column 1.
int functionLineCount(const TextTable& functions);

// Removes function line `line` of `count`: the later lines move down one
// number, their rows and formula texts with them. Returns the new count.
int removeFunctionLine(TextTable& functions, int line, int count);

} // namespace tabulo::presentation
