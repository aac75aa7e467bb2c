/*
 * Translates Qt's model calls into cell reads and writes on a table it only refers to. Edits made
 * in the grid announce themselves in setData; changes made straight on the table need rowChanged
 * or namesChanged afterwards, and a new row count needs the reset in changeAll.
 */
#include "digitizer/ui/PointTableModel.h"

namespace tabulo::digitizer {

int PointTableModel::rowCount(const QModelIndex& parent) const {
    // A table of 5 rows, names included, gives 4 grid rows, and an empty one gives 0 instead of
    // -1.
    return parent.isValid() ? 0 : std::max(m_table.rowCount() - 1, 0);
}

int PointTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : PointTable::kColumns;
}

QVariant PointTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return m_table.cell(index.column(), index.row() + 1);
}

bool PointTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    m_table.setCell(index.column(), index.row() + 1, value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags PointTableModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant PointTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= PointTable::kColumns) return {};
    return m_table.cell(section, 0);
}

void PointTableModel::rowChanged(int tableRow) {
    // Row 0 is shown by the header and not by a grid row, so it is ignored here.
    if (tableRow < 1 || tableRow >= m_table.rowCount()) return;
    emit dataChanged(index(tableRow - 1, 0), index(tableRow - 1, PointTable::kColumns - 1));
}

void PointTableModel::namesChanged() {
    emit headerDataChanged(Qt::Horizontal, 0, PointTable::kColumns - 1);
}

} // namespace tabulo::digitizer
