#include "shared/core/TextTable.h"

#include <algorithm>

namespace tabulo {

namespace {
const QString kEmpty;
}

const QString& TextTable::cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows) return kEmpty;
    return m_cells[static_cast<size_t>(row) * m_cols + col];
}

void TextTable::setCell(int col, int row, const QString& text) {
    if (col < 0 || row < 0) return;
    if (col >= m_cols || row >= m_rows) resize(std::max(m_cols, col + 1), std::max(m_rows, row + 1));
    m_cells[static_cast<size_t>(row) * m_cols + col] = text;
}

void TextTable::resize(int colCount, int rowCount) {
    colCount = std::max(colCount, 0);
    rowCount = std::max(rowCount, 0);
    if (colCount == m_cols && rowCount == m_rows) return;
    if (colCount == m_cols) {
        // Same row width: rows come and go at the end of the row-major store,
        // and the vector grows geometrically, so a table filled row by row
        // (a long LINE block, say) is built in linear time.
        m_cells.resize(static_cast<size_t>(colCount) * rowCount);
        m_rows = rowCount;
        return;
    }
    std::vector<QString> cells(static_cast<size_t>(colCount) * rowCount);
    const int keepCols = std::min(colCount, m_cols);
    const int keepRows = std::min(rowCount, m_rows);
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepCols; ++c)
            cells[static_cast<size_t>(r) * colCount + c] =
                std::move(m_cells[static_cast<size_t>(r) * m_cols + c]);
    m_cells = std::move(cells);
    m_cols = colCount;
    m_rows = rowCount;
}

void TextTable::clearCells() {
    for (auto& c : m_cells) c.clear();
}

void TextTable::transpose() {
    std::vector<QString> cells(m_cells.size());
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            cells[static_cast<size_t>(c) * m_rows + r] =
                std::move(m_cells[static_cast<size_t>(r) * m_cols + c]);
    m_cells = std::move(cells);
    std::swap(m_cols, m_rows);
}

bool TextTable::operator==(const TextTable& other) const {
    return m_cols == other.m_cols && m_rows == other.m_rows && m_cells == other.m_cells;
}

} // namespace tabulo
