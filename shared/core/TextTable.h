#pragma once
// A grid of text cells addressed (col, row), as the package keeps its matrices:
// row 0 holds the column names, column 0 the row names, cell (0,0) the marker
// "Vexa" when the grid holds valid data. Unset cells read as "". Writing past
// the end grows the grid; an explicit resize discards the cells outside the new
// size, so nothing of an earlier matrix can leak into a new one.

#include <QString>
#include <vector>

namespace tabulo {

inline const QString kValidDataMarker = QStringLiteral("Vexa");

class TextTable {
public:
    TextTable() = default;
    TextTable(int colCount, int rowCount) { resize(colCount, rowCount); }

    int colCount() const { return m_cols; }
    int rowCount() const { return m_rows; }
    bool isEmpty() const { return m_cols == 0 || m_rows == 0; }

    const QString& cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    void resize(int colCount, int rowCount);
    void setColCount(int colCount) { resize(colCount, m_rows); }
    void setRowCount(int rowCount) { resize(m_cols, rowCount); }
    void clear() { resize(0, 0); }

    // Clears every cell but keeps the size.
    void clearCells();

    void transpose();

    bool hasValidData() const { return cell(0, 0) == kValidDataMarker; }

    bool operator==(const TextTable& other) const;
    bool operator!=(const TextTable& other) const { return !(*this == other); }

private:
    int m_cols = 0;
    int m_rows = 0;
    std::vector<QString> m_cells; // row-major
};

} // namespace tabulo
