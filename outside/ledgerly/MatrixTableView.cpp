#include "outside/ledgerly/MatrixTableView.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace tabulo::ledgerly {

MatrixTableView::MatrixTableView(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setCornerButtonEnabled(true);
    // Fixed row heights keep scrolling through a million cells cheap.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 8);
    horizontalHeader()->setHighlightSections(true);
    verticalHeader()->setHighlightSections(true);
}

void MatrixTableView::keyPressEvent(QKeyEvent* event) {
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            moveDown();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
            emit clearRequested();
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void MatrixTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter commits the cell and goes to the one below.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        moveDown();
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void MatrixTableView::moveDown() {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model()) return;
    const int row = std::min(current.row() + 1, model()->rowCount() - 1);
    setCurrentIndex(model()->index(row, current.column()));
}

} // namespace tabulo::ledgerly
