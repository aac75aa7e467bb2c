/*
 * Builds a modal-style dialog around an editable grid: the constructor hands the table to a model,
 * shows it in a view and wires toolbar, headers and status line to them. Commands work out a
 * zero-based rectangle from the selection or the current cell, then call the model to change the
 * data; the clipboard and the prompts go through the shared UI services. The model's edit and
 * reset signals and moves of the current cell lead back to one status update. Closing without OK
 * passes through a question when the data have changed.
 */
#include "outside/ledgerly/DataEditorWindow.h"

#include "outside/ledgerly/Ledgerly.h"
#include "outside/ledgerly/MatrixTableView.h"
#include "outside/reportview/ReportPrinter.h"
#include "shared/core/UiServices.h"
#include "shared/ui/HelpRouter.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace tabulo::ledgerly {

namespace {

// Runs a handler so that no exception leaves a Qt event handler.
template <typename F> void guarded(F&& f) {
    // The order of the handlers matters: std::bad_alloc derives from std::exception, so after the
    // general handler it would never be reached and its own message would be lost.
    try {
        f();
    } catch (const std::bad_alloc&) {
        showError(QStringLiteral("Not enough memory for this operation; the data are unchanged."));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Unexpected error."));
    }
}

// A paste beyond this would take gigabytes; it is refused with a message.
constexpr qint64 kMaxPastedCells = 20'000'000;

} // namespace

// The table is copied into m_original here and moved into the model only in the body, so both hold
// the data as passed in. The name is moved at once, which is why the body reads m_name and not the
// parameter.
DataEditorWindow::DataEditorWindow(TextTable table, QString name, int pointRow, int pointCol,
                                   DataEditorSetup setup, QWidget* parent)
    : QDialog(parent), m_original(table), m_name(std::move(name)), m_setup(std::move(setup)) {
    setWindowTitle(QStringLiteral("Data Manager, File: ") + m_name);
    setHelpContext(this, kEditorHelpContext);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    m_model = new MatrixTableModel(std::move(table), this);
    m_view = new MatrixTableView(this);
    m_view->setModel(m_model);
    m_status = new QLabel(this);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Push buttons in a QDialog are auto-default, so Enter pressed in the grid could trigger one
    // of them and close the window in the middle of typing.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &DataEditorWindow::reject);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(toolBar);
    layout->addWidget(m_view, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    // Must come before the loop below, which fills the toolbar from the actions that buildActions
    // adds to the dialog.
    buildActions();
    for (QAction* a : actions())
        toolBar->addAction(a);

    connect(m_view->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int c) { guarded([&] { renameColumn(c); }); });
    connect(m_view->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int r) { guarded([&] { renameRow(r); }); });
    connect(m_view, &MatrixTableView::clearRequested, this,
            [this] { guarded([this] { clearSelection(); }); });
    connect(m_model, &MatrixTableModel::edited, this, &DataEditorWindow::updateStatus);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataEditorWindow::updateStatus);
    // setModel gives the view a new selection model, so this connection has to follow it; made
    // earlier, it would watch an object the view no longer uses.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DataEditorWindow::updateStatus);

    // The caller counts rows and columns from 1, the model from 0. Values outside the grid are
    // clamped, so a pointRow of 0 becomes -1 and ends at the first row.
    setCurrentCell(pointRow - 1, pointCol - 1);

    // The smaller value is taken for width and height separately: with 960 × 540 available, 90 %
    // is 864 × 486 and both replace the default 900 × 600.
    QSize size(900, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
    // With an empty table setCurrentCell returns without moving anything, so no signal would have
    // filled the status line by now.
    updateStatus();
}

// Turns one list into actions of the dialog. The order of the list is also the order on the
// toolbar, since actions() returns them as they were added.
void DataEditorWindow::buildActions() {
    struct Item {
        QString text;
        QKeySequence key;
        std::function<void()> run;
    };
    const std::vector<Item> items = {
        {QStringLiteral("Undo"), QKeySequence::Undo, [this] { undo(); }},
        {QStringLiteral("Cut"), QKeySequence::Cut, [this] { cutSelection(); }},
        {QStringLiteral("Copy"), QKeySequence::Copy, [this] { copySelection(); }},
        {QStringLiteral("Copy with names"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
         [this] { copySelection(true); }},
        {QStringLiteral("Paste"), QKeySequence::Paste, [this] { paste(); }},
        {QStringLiteral("Insert rows"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
         [this] { insertRowsAtSelection(); }},
        {QStringLiteral("Delete rows"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
         [this] { deleteSelectedRows(); }},
        {QStringLiteral("Insert columns"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
         [this] { insertColumnsAtSelection(); }},
        {QStringLiteral("Delete columns"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus),
         [this] { deleteSelectedColumns(); }},
        {QStringLiteral("Row name"), QKeySequence(Qt::CTRL | Qt::Key_R),
         [this] { renameRow(currentTableRow() - 1); }},
        {QStringLiteral("Column name"), QKeySequence(Qt::CTRL | Qt::Key_L),
         [this] { renameColumn(currentTableCol() - 1); }},
        {QStringLiteral("Transpose"), QKeySequence(), [this] { transposeMatrix(); }},
        {QStringLiteral("Print"), QKeySequence::Print, [this] { printMatrix(); }},
    };
    for (const Item& item : items) {
        auto* action = new QAction(item.text, this);
        // An entry without a key, such as Transpose, gets neither shortcut nor tooltip text of its
        // own and is reached by its button.
        if (!item.key.isEmpty()) {
            action->setShortcut(item.key);
            // Shortcuts act on the grid, not inside a cell being edited.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            action->setToolTip(item.text + QStringLiteral(" (") +
                               item.key.toString(QKeySequence::NativeText) + QStringLiteral(")"));
        }
        // The handler is copied because the list is local to this function; the action fires long
        // after it is gone, so a reference would dangle.
        auto run = item.run;
        connect(action, &QAction::triggered, this, [run] { guarded(run); });
        addAction(action);
        // These two are recognised by their visible text. Changing the wording in the list without
        // changing it here would leave m_undoAction unset and Print enabled regardless of the
        // setup.
        if (item.text == QLatin1String("Undo")) m_undoAction = action;
        if (item.text == QLatin1String("Print")) action->setEnabled(m_setup.canPrint);
    }
}

// Counts from 1 and gives 1 when there is no current cell. In an empty table the rename action
// therefore asks for index 0, which renameRow refuses.
int DataEditorWindow::currentTableRow() const {
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

int DataEditorWindow::currentTableCol() const {
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.column() + 1 : 1;
}

void DataEditorWindow::setCurrentCell(int row, int column) {
    // Clamping needs at least one row and one column: with none the upper bound would be -1, below
    // the lower bound, which std::clamp does not allow.
    if (m_model->rowCount() == 0 || m_model->columnCount() == 0) return;
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    column = std::clamp(column, 0, m_model->columnCount() - 1);
    const QModelIndex i = m_model->index(row, column);
    m_view->setCurrentIndex(i);
    m_view->scrollTo(i);
}

// The current cell is set first because that changes the selection too; the rectangle selected
// afterwards is what remains. Only the current cell is clamped, so the whole rectangle must
// already lie inside the model.
void DataEditorWindow::selectRect(int row, int column, int rows, int columns) {
    setCurrentCell(row, column);
    const QItemSelection sel(m_model->index(row, column),
                             m_model->index(row + rows - 1, column + columns - 1));
    m_view->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

DataEditorWindow::Rect DataEditorWindow::selectionRect() const {
    // The selection is contiguous; with none, the current cell.
    const QItemSelection sel = m_view->selectionModel()->selection();
    if (!sel.isEmpty()) {
        // Qt may report one selection as several ranges, so the box around all of them is taken.
        // Bottom and right are inclusive, hence the + 1: rows 2 to 4 in column 1 give {2, 1, 3,
        // 1}.
        const QItemSelectionRange& r = sel.first();
        int top = r.top(), left = r.left(), bottom = r.bottom(), right = r.right();
        for (const QItemSelectionRange& s : sel) {
            top = std::min(top, s.top());
            left = std::min(left, s.left());
            bottom = std::max(bottom, s.bottom());
            right = std::max(right, s.right());
        }
        return {top, left, bottom - top + 1, right - left + 1};
    }
    const QModelIndex i = m_view->currentIndex();
    if (i.isValid()) return {i.row(), i.column(), 1, 1};
    // Neither a selection nor a current cell, as in an empty table. Callers have to test valid()
    // before using the result.
    return {};
}

bool DataEditorWindow::copySelection(bool withNames) {
    const Rect r = selectionRect();
    if (!r.valid()) return false;
    ui().setClipboardText(m_model->rectText(r.row, r.column, r.rows, r.columns, withNames));
    return true;
}

bool DataEditorWindow::cutSelection() {
    // Copying comes first, and nothing is cleared when there was no rectangle to copy.
    if (!copySelection()) return false;
    clearSelection();
    return true;
}

bool DataEditorWindow::paste() {
    const QString text = ui().clipboardText();
    const Block block = parseBlockText(text);
    const int rows = int(block.size());
    const int cols = blockWidth(block);
    if (rows == 0 || cols == 0) {
        ui().message(QStringLiteral("No data in Clipboard"), windowTitle(), Ok, MsgIcon::Information);
        return false;
    }
    Rect at = selectionRect();
    // With nothing selected the block goes to the top left corner, which lets a paste start from
    // an empty table.
    if (!at.valid()) at = {0, 0, 1, 1};
    if (rows == 1 && cols == 1 && (at.rows > 1 || at.columns > 1)) {
        // One copied cell fills the whole selection.
        m_model->fillRect(at.row, at.column, at.rows, at.columns, block[0][0]);
        return true;
    }
    // The size the grid would have after the paste, plus one row and one column for the names. A
    // block of 1000 × 10 at row 5, column 2 of a 20 × 20 grid needs 1006 × 21 = 21126 cells. The
    // 64-bit type keeps the sums and the product from overflowing int before the limit is tested.
    const qint64 needRows = std::max<qint64>(m_model->rowCount(), qint64(at.row) + rows) + 1;
    const qint64 needCols = std::max<qint64>(m_model->columnCount(), qint64(at.column) + cols) + 1;
    if (needRows * needCols > kMaxPastedCells) {
        ui().message(QStringLiteral("The data in the Clipboard are too large to paste here."), windowTitle(),
                     Ok, MsgIcon::Warning);
        return false;
    }
    m_model->pasteBlock(at.row, at.column, block);
    // Only after the paste, because the block may reach past the old edge of the grid and those
    // cells could not be selected earlier.
    selectRect(at.row, at.column, rows, cols);
    return true;
}

void DataEditorWindow::clearSelection() {
    const Rect r = selectionRect();
    if (r.valid()) m_model->clearRect(r.row, r.column, r.rows, r.columns);
}

// Inserts as many rows as the selection spans, at its first row: with rows 3 to 5 selected, three
// rows go in at 3. Without a selection or current cell, one row is added at the end.
void DataEditorWindow::insertRowsAtSelection() {
    const Rect r = selectionRect();
    if (r.valid())
        m_model->insertRows(r.row, r.rows);
    else
        m_model->insertRows(m_model->rowCount(), 1);
}

void DataEditorWindow::deleteSelectedRows() {
    const Rect r = selectionRect();
    if (r.valid()) m_model->removeRows(r.row, r.rows);
}

// Same rule as for rows, taken from the columns of the selection.
void DataEditorWindow::insertColumnsAtSelection() {
    const Rect r = selectionRect();
    if (r.valid())
        m_model->insertColumns(r.column, r.columns);
    else
        m_model->insertColumns(m_model->columnCount(), 1);
}

void DataEditorWindow::deleteSelectedColumns() {
    const Rect r = selectionRect();
    if (r.valid()) m_model->removeColumns(r.column, r.columns);
}

// The index counts from 0, while the prompt shows it from 1. Only a missing answer stops the
// renaming; an empty name is still passed to the model, whose verdict is returned.
bool DataEditorWindow::renameRow(int row) {
    if (row < 0 || row >= m_model->rowCount()) return false;
    const QString old = m_model->headerData(row, Qt::Vertical, Qt::EditRole).toString();
    const auto name =
        ui().inputText(QStringLiteral("Row name"),
                       QStringLiteral("Name of row ") + QString::number(row + 1) + QLatin1Char(':'), old);
    if (!name) return false;
    return m_model->setHeaderData(row, Qt::Vertical, *name);
}

bool DataEditorWindow::renameColumn(int column) {
    if (column < 0 || column >= m_model->columnCount()) return false;
    const QString old = m_model->headerData(column, Qt::Horizontal, Qt::EditRole).toString();
    const auto name = ui().inputText(
        QStringLiteral("Column name"),
        QStringLiteral("Name of column ") + QString::number(column + 1) + QLatin1Char(':'), old);
    if (!name) return false;
    return m_model->setHeaderData(column, Qt::Horizontal, *name);
}

void DataEditorWindow::transposeMatrix() {
    // The position is read before the model changes, then used with its parts swapped, so the
    // cursor stays on the same value: row 2, column 5 becomes row 5, column 2.
    const int row = currentTableRow() - 1;
    const int col = currentTableCol() - 1;
    m_model->transpose();
    setCurrentCell(col, row);
}

bool DataEditorWindow::printMatrix() {
    // Repeats the condition that disables the Print action, so that a direct call is refused as
    // well.
    if (!m_setup.canPrint) return false;
    if (!ui().printerAvailable()) {
        showMessage(QStringLiteral("No printer is installed."), QStringLiteral("Print"));
        return false;
    }
    const PrintStart printer = ui().beginPrint(m_name, true);
    if (!reportPrintStart(printer)) return false;
    // Created only once the print start has succeeded, so the busy state does not cover the
    // dialogue with the user before it.
    BusyGuard busy;
    const auto outcome = reportview::printTextLines(*printer.device, m_name, matrixListing(table(), m_name));
    if (!outcome.ok) showError(outcome.error);
    return outcome.ok;
}

bool DataEditorWindow::undo() {
    return m_model->undo();
}

// Overrides the virtual QDialog slot, so Esc and the Cancel button take the same path.
void DataEditorWindow::reject() {
    // Esc, the close box and Cancel: changes are not thrown away unasked.
    if (isChanged()) {
        const MsgButton answer = ui().message(QStringLiteral("The data were changed. Keep the changes?"),
                                              windowTitle(), Yes | No | Cancel, MsgIcon::Question);
        // Cancel leaves the window open, Yes closes it as OK would, and No falls through to the
        // plain rejection below.
        if (answer == Cancel) return;
        if (answer == Yes) {
            accept();
            return;
        }
    }
    // The base class is named explicitly; an unqualified call would come back here and ask again.
    QDialog::reject();
}

void DataEditorWindow::updateStatus() {
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    QString text = QString::number(rows) + QStringLiteral(" rows × ") + QString::number(cols) +
                   QStringLiteral(" columns");
    const QModelIndex i = m_view->currentIndex();
    if (i.isValid()) {
        text += QStringLiteral("   Row ") + QString::number(i.row() + 1) + QStringLiteral(" \"") +
                m_model->headerData(i.row(), Qt::Vertical).toString().trimmed() +
                QStringLiteral("\", column ") + QString::number(i.column() + 1) + QStringLiteral(" \"") +
                m_model->headerData(i.column(), Qt::Horizontal).toString().trimmed() + QStringLiteral("\"");
    }
    m_status->setText(text);
    // The pointer is tested because it is set only in buildActions. Whether Undo is available is
    // refreshed here and nowhere else, so a model change that sends no connected signal would
    // leave the button out of date.
    if (m_undoAction) m_undoAction->setEnabled(m_model->canUndo());
}

} // namespace tabulo::ledgerly
