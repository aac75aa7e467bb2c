#pragma once
// The table of picked points of the digitiser: column 0 the row names,
// columns 1 and 2 x and y as number texts, row 0 the column names, cell (0,0)
// empty. Rows 1 and up take the points.

#include "digitizer/core/numerics/AxisCalibration.h"
#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo::digitizer {

// Number text of a picked coordinate: exponent form, 3 significant digits,
// at least 2 exponent digits ("1.23E+02", "-4.57E-03").
QString coordinateText(double value);

class PointTable {
public:
    static constexpr int kColumns = 3;
    static constexpr int kRowsAtStart = 501;
    static constexpr int kRowsAfterLoad = 500; // also the step by which a full table grows

    PointTable() : m_cells(kColumns, kRowsAtStart) {}

    const TextTable& cells() const { return m_cells; }
    int rowCount() const { return m_cells.rowCount(); }
    QString cell(int col, int row) const { return m_cells.cell(col, row); }
    void setCell(int col, int row, const QString& text) { m_cells.setCell(col, row, text); }

    // Empties every point row (row 0 keeps the column names) and sets the
    // row count.
    void clearPoints(int rowCount);
    // Row `row` takes the point and its name.
    void record(int row, const QString& name, const PlotPoint& point);
    // True when the row's x and y both hold something other than blanks.
    bool hasPoint(int row) const;
    // True when some row holds a point.
    bool hasAnyPoint() const;
    // Removes a point row: the rows below move up one, an empty row comes
    // in at the end, so the table keeps its size.
    void removeRow(int row);
    // Moves a point row to another place; the rows between shift by one.
    void moveRow(int from, int to);
    // A row after `row` exists afterwards: the table grows by
    // kRowsAfterLoad rows when `row` is its last. Returns true when it grew.
    bool ensureRowAfter(int row);

    // What "Save Data" hands over and writes: row 0 and every row that holds
    // a point, in table order (named rows without a point and gaps left out).
    TextTable savedMatrix() const;

private:
    TextTable m_cells;
};

} // namespace tabulo::digitizer
