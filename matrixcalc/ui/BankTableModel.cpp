#include "matrixcalc/ui/BankTableModel.h"

#include <algorithm>

namespace tabulo::matrixcalc {

int BankTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_table->rowCount() - 1, 0);
}

int BankTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_table->colCount() - 1, 0);
}

QVariant BankTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return m_table->cell(index.column() + 1, index.row() + 1);
}

QVariant BankTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Names come padded to 20 characters from files and hand-offs; the
    // header shows the name itself (centred padding would cut it off).
    const QString name =
        orientation == Qt::Horizontal ? m_table->cell(section + 1, 0) : m_table->cell(0, section + 1);
    return name.trimmed();
}

} // namespace tabulo::matrixcalc
