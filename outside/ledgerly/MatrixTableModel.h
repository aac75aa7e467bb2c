#pragma once
// The data editor's model: the body of a data matrix as table cells, the row
// names (column 0) and column names (row 0) as header data. Reads go straight
// to the TextTable, so a million cells cost nothing until they are shown.

#include "outside/ledgerly/TableOps.h"
#include "shared/core/TextTable.h"

#include <QAbstractTableModel>
#include <deque>
#include <memory>

namespace tabulo::ledgerly {

class MatrixTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MatrixTableModel(TextTable table, QObject* parent = nullptr);

    const TextTable& table() const { return m_table; }
    // Replaces the whole matrix (one undo step unless `undoable` is false).
    void setTable(TextTable table, bool undoable = true);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool insertColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;

    // Body coordinates (0-based, without the names). Pastes `block` with its
    // top-left cell at (row, column), growing the matrix when it is too small.
    // Numbers with a decimal comma get a point.
    void pasteBlock(int row, int column, const Block& block);
    // Fills the rectangle with one text (a single copied cell pasted over a
    // selection).
    void fillRect(int row, int column, int rows, int columns, const QString& text);
    // Empties the cells of the rectangle.
    void clearRect(int row, int column, int rows, int columns);
    // The rectangle's cells as tab-separated text; with `withNames` the
    // column names lead as the first row and the row names as the first column.
    QString rectText(int row, int column, int rows, int columns, bool withNames = false) const;
    void transpose();

    bool canUndo() const { return !m_undo.empty(); }
    bool undo();

signals:
    // After every change of a cell, a name or the size.
    void edited();

private:
    struct UndoStep {
        // One cell (or name) when `whole` is null, else the whole matrix.
        int col = 0;
        int row = 0;
        QString text;
        std::shared_ptr<const TextTable> whole;
    };
    void pushCell(int col, int row);
    void pushWhole();
    void trimUndo();
    void setCellRecorded(int col, int row, const QString& text);

    TextTable m_table;
    std::deque<UndoStep> m_undo;
};

} // namespace tabulo::ledgerly
