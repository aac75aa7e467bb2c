#pragma once
// The table of picked points as the window's grid shows it: model row i is
// table row i + 1, the header row holds the column names. Cells can be
// edited in place; the window tells the model when it changed the table.

#include "digitizer/core/PointTable.h"

#include <QAbstractTableModel>

namespace tabulo::digitizer {

class PointTableModel : public QAbstractTableModel {
public:
    explicit PointTableModel(PointTable& table, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_table(table) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // After the window changed one row or the column names.
    void rowChanged(int tableRow);
    void namesChanged();
    // Runs `change` on the table as a change of everything (row count
    // included).
    template <typename Change> void changeAll(Change&& change) {
        beginResetModel();
        change(m_table);
        endResetModel();
    }

private:
    PointTable& m_table;
};

} // namespace tabulo::digitizer
