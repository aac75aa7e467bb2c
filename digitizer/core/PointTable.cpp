#include "digitizer/core/PointTable.h"

#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

#include <algorithm>

namespace tabulo::digitizer {

QString coordinateText(double value) {
    return FloatToStrF(value, FloatFormat::Exponent, 3, 2);
}

void PointTable::clearPoints(int rowCount) {
    TextTable fresh(kColumns, std::max(rowCount, 1));
    for (int c = 0; c < kColumns; ++c)
        fresh.setCell(c, 0, m_cells.cell(c, 0));
    m_cells = std::move(fresh);
}

void PointTable::record(int row, const QString& name, const PlotPoint& point) {
    m_cells.setCell(1, row, coordinateText(point.x));
    m_cells.setCell(2, row, coordinateText(point.y));
    m_cells.setCell(0, row, name);
}

bool PointTable::hasPoint(int row) const {
    return !RemoveBlanks(m_cells.cell(1, row)).isEmpty() && !RemoveBlanks(m_cells.cell(2, row)).isEmpty();
}

bool PointTable::hasAnyPoint() const {
    for (int r = 1; r < m_cells.rowCount(); ++r)
        if (hasPoint(r)) return true;
    return false;
}

void PointTable::removeRow(int row) {
    const int last = m_cells.rowCount() - 1;
    if (row < 1 || row > last) return;
    moveRow(row, last);
    m_cells.clearRows(last, last);
}

void PointTable::moveRow(int from, int to) {
    const int last = m_cells.rowCount() - 1;
    if (from < 1 || to < 1 || from > last || to > last || from == to) return;
    const int step = from < to ? 1 : -1;
    QString moved[kColumns];
    for (int c = 0; c < kColumns; ++c)
        moved[c] = m_cells.cell(c, from);
    for (int r = from; r != to; r += step)
        for (int c = 0; c < kColumns; ++c)
            m_cells.setCell(c, r, m_cells.cell(c, r + step));
    for (int c = 0; c < kColumns; ++c)
        m_cells.setCell(c, to, moved[c]);
}

bool PointTable::ensureRowAfter(int row) {
    if (row + 1 < m_cells.rowCount()) return false;
    m_cells.setRowCount(m_cells.rowCount() + kRowsAfterLoad);
    return true;
}

TextTable PointTable::savedMatrix() const {
    int n = 0;
    for (int r = 1; r < m_cells.rowCount(); ++r)
        if (hasPoint(r)) ++n;
    TextTable saved(kColumns, n + 1);
    for (int c = 1; c < kColumns; ++c)
        saved.setCell(c, 0, m_cells.cell(c, 0));
    int out = 1;
    for (int r = 1; r < m_cells.rowCount(); ++r) {
        if (!hasPoint(r)) continue;
        for (int c = 0; c < kColumns; ++c)
            saved.setCell(c, out, m_cells.cell(c, r));
        ++out;
    }
    return saved;
}

} // namespace tabulo::digitizer
