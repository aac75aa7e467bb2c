/*
 * Shows one table of the picture document as an editable grid. Table row 0 holds the column
 * headings, so model row r is table row r + 1; signals and public grid methods use table
 * coordinates. Typed text goes from the cell editor through the delegate's commit into setData(),
 * which writes the document and emits cellEdited. Code that changes the table's size or contents
 * directly must call tableChanged() afterwards, because the model keeps its own row and column
 * counts.
 */
#include "presentation/ui/PictureGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace tabulo::presentation {

// --- the model ---------------------------------------------------------------------

PictureTableModel::PictureTableModel(PictureDocument& doc, PictureTable table, int fixedColumns,
                                     QObject* parent)
    : QAbstractTableModel(parent), m_doc(doc), m_table(table), m_fixed(fixedColumns) {
    const TextTable& t = m_doc.table(m_table);
    m_rows = std::max(0, t.rowCount() - 1);
    m_cols = t.colCount();
}

int PictureTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int PictureTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cols;
}

QVariant PictureTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return m_doc.table(m_table).cell(index.column(), index.row() + 1);
}

bool PictureTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() < m_fixed) return false;
    const QString text = value.toString();
    const int col = index.column(), row = index.row() + 1;
    // The delegate commits at every key release, so unchanged text is common: it counts as success
    // but neither calls edit() nor emits cellEdited.
    if (m_doc.table(m_table).cell(col, row) == text) return true;
    m_doc.edit(m_table).setCell(col, row, text);
    emit dataChanged(index, index);
    emit cellEdited(col, row);
    return true;
}

Qt::ItemFlags PictureTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() >= m_fixed) f |= Qt::ItemIsEditable;
    return f;
}

QVariant PictureTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return m_doc.table(m_table).cell(section, 0).trimmed();
    return section + 1;
}

// Brings the kept counts in line with the table, in the begin/end steps Qt's views need. Rows are
// added or removed at the end whatever really changed: from 4 to 7 rows, rows 4 to 6 are announced
// as new. The dataChanged over all cells then makes the views reread the contents.
void PictureTableModel::tableChanged() {
    const TextTable& t = m_doc.table(m_table);
    const int rows = std::max(0, t.rowCount() - 1), cols = t.colCount();
    if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
        m_cols = cols;
        endInsertColumns();
    } else if (cols < m_cols) {
        beginRemoveColumns({}, cols, m_cols - 1);
        m_cols = cols;
        endRemoveColumns();
    }
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    if (m_rows > 0 && m_cols > 0) emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, m_cols - 1));
}

// Takes table rows, from 1; the heading row 0 is refused. The row is saved, those between shift by
// one, and it is put down at its goal: moving 2 to 5 sends rows 3, 4, 5 to 2, 3, 4 and the old row
// 2 to 5. It emits dataChanged but not cellEdited.
void PictureTableModel::moveTableRow(int from, int to) {
    if (from == to || from < 1 || to < 1 || from > m_rows || to > m_rows) return;
    TextTable& t = m_doc.edit(m_table);
    QStringList moved;
    for (int c = 0; c < t.colCount(); ++c)
        moved << t.cell(c, from);
    const int step = from < to ? 1 : -1;
    for (int r = from; r != to; r += step)
        for (int c = 0; c < t.colCount(); ++c)
            t.setCell(c, r, t.cell(c, r + step));
    for (int c = 0; c < t.colCount(); ++c)
        t.setCell(c, to, moved[c]);
    emit dataChanged(index(std::min(from, to) - 1, 0), index(std::max(from, to) - 1, m_cols - 1));
}

// --- the grid ----------------------------------------------------------------------

namespace {

// The editor of a cell: a typed "," enters ".", Esc goes to the window, and
// released keys are the grid's.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(PictureGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Handled before the base class, which would close the cell editor and drop its text
            // on Esc.
            if (key->key() == Qt::Key_Escape) {
                emit m_grid->escapePressed();
                return true;
            }
            if (key->text() == QLatin1String(",")) {
                if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->insert(QStringLiteral("."));
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat()) {
                // What was typed is in the cell before the grid acts on the key, as
                // a grid whose editor writes through would have it.
                if (auto* w = qobject_cast<QWidget*>(watched)) emit commitData(w);
                emit m_grid->keyReleased(key->key());
            }
            return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    PictureGrid* m_grid;
};

} // namespace

PictureGrid::PictureGrid(PictureDocument& doc, PictureTable table, int fixedColumns, QWidget* parent)
    : QTableView(parent), m_model(new PictureTableModel(doc, table, fixedColumns, this)) {
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
}

// 0 means no current cell. currentTableCol() also gives 0 then, which is a real column too, so
// test the row.
int PictureGrid::currentTableRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int PictureGrid::currentTableCol() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void PictureGrid::setCurrentCell(int col, int row) {
    const QModelIndex i = m_model->index(row - 1, col);
    if (!i.isValid()) return;
    // Qt reports a change of the current cell and stays silent when the same one is set, so the
    // signal is sent by hand.
    if (i == currentIndex()) {
        // Setting the same cell again is a click all the same.
        emit cellClicked();
        return;
    }
    setCurrentIndex(i);
}

// Call it once for a grid: a second call would connect a second handler, and a drag would move the
// table's rows twice.
void PictureGrid::allowRowMoving() {
    QHeaderView* h = verticalHeader();
    h->setSectionsMovable(true);
    connect(h, &QHeaderView::sectionMoved, this, [this, h](int, int oldVisual, int newVisual) {
        // The header keeps its order; the table's rows move instead.
        {
            // Moving the section back would emit sectionMoved again and run this handler anew.
            // Since the header always returns to its order, visual positions equal model rows:
            // dragging section 1 to 4 moves table row 2 to 5.
            const QSignalBlocker block(h);
            h->moveSection(newVisual, oldVisual);
        }
        m_model->moveTableRow(oldVisual + 1, newVisual + 1);
    });
}

void PictureGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    const int fixed = m_model->fixedColumns();
    // The column count check matters when all columns are fixed: there would be no column to go
    // to, and the index would be invalid.
    if (current.isValid() && current.column() < fixed && m_model->columnCount() > fixed) {
        // A cell of the fixed columns is never current: its row is taken, the
        // column stays.
        const int col = previous.isValid() && previous.column() >= fixed ? previous.column() : fixed;
        QTableView::currentChanged(current, previous);
        // This calls currentChanged() again for the final cell, and that inner call emits
        // cellClicked and opens the editor. Hence the return, without which both would happen
        // twice.
        selectionModel()->setCurrentIndex(m_model->index(current.row(), col), QItemSelectionModel::NoUpdate);
        return;
    }
    QTableView::currentChanged(current, previous);
    // Emitted before the editor opens, so whatever the handlers write into the cell is what the
    // editor starts with.
    if (current.isValid()) emit cellClicked();
    openEditor();
}

void PictureGrid::openEditor() {
    const QModelIndex i = currentIndex();
    // Does nothing for a fixed cell, an editor already open or a hidden grid, so it can be called
    // after any key or cell change.
    if (i.isValid() && (m_model->flags(i) & Qt::ItemIsEditable) && state() != EditingState && isVisible())
        edit(i);
}

void PictureGrid::keyPressEvent(QKeyEvent* event) {
    // Reached when the grid itself has the focus; with a cell editor open, the delegate's filter
    // catches Esc first.
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

void PictureGrid::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) emit keyReleased(event->key());
    QTableView::keyReleaseEvent(event);
    // A key handled by the grid itself may have left the current cell without an editor, so it is
    // opened again for the next typing.
    openEditor();
}

} // namespace tabulo::presentation
