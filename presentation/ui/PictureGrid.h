#pragma once
// A shown object table of the picture editor: a table view over one table of
// the picture document (model row i is table row i + 1, row 0 the headings).
// The first `fixedColumns` columns are edited only through the panel's
// fields. The current cell always has its editor open; a change of the
// current cell (mouse, keyboard or code) is the grid's "click". Keys released
// in the grid or its editor are reported, a typed "," enters "." and Esc
// closes the editor window.

#include "presentation/core/PictureDocument.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace tabulo::presentation {

class PictureTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PictureTableModel(PictureDocument& doc, PictureTable table, int fixedColumns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // After the table was changed in code: rows added or removed at the end,
    // every cell shown again; the current cell stays where it can.
    void tableChanged();
    // Moves table row `from` to the place of row `to`, the rows between
    // shifting by one.
    void moveTableRow(int from, int to);
    int fixedColumns() const { return m_fixed; }

signals:
    // A cell was edited in the grid.
    void cellEdited(int col, int row);

private:
    PictureDocument& m_doc;
    PictureTable m_table;
    int m_fixed;
    int m_rows = 0, m_cols = 0;
};

class PictureGrid : public QTableView {
    Q_OBJECT
public:
    PictureGrid(PictureDocument& doc, PictureTable table, int fixedColumns, QWidget* parent = nullptr);

    PictureTableModel* tableModel() const { return m_model; }
    // Table coordinates of the current cell (row 0 when none).
    int currentTableRow() const;
    int currentTableCol() const;
    // Makes table cell (col, row) current, growing nothing.
    void setCurrentCell(int col, int row);
    // Rows dragged by their heading reorder the table (the points grid).
    void allowRowMoving();

signals:
    void cellClicked();        // the current cell changed
    void keyReleased(int key); // in the grid or its editor
    void escapePressed();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openEditor();
    PictureTableModel* m_model;
};

} // namespace tabulo::presentation
