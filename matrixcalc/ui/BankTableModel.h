#pragma once
// A bank's grid shown in a table view: the body as cells, the column names
// (row 0) and row names (column 0) as headers. Read-only; the calculator's
// operations and the data manager change the banks.

#include "shared/core/TextTable.h"

#include <QAbstractTableModel>

namespace tabulo::matrixcalc {

class BankTableModel : public QAbstractTableModel {
public:
    // `table` must outlive the model.
    explicit BankTableModel(const TextTable* table, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_table(table) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // After the table has changed.
    void reload() {
        beginResetModel();
        endResetModel();
    }

private:
    const TextTable* m_table;
};

} // namespace tabulo::matrixcalc
