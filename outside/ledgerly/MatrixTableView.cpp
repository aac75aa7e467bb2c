#include "outside/ledgerly/MatrixTableView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>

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
    // Names start where their column starts, as in the package's grids.
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setHighlightSections(true);
}

void MatrixTableView::setModel(QAbstractItemModel* model) {
    for (const QMetaObject::Connection& c : m_modelConnections)
        disconnect(c);
    m_modelConnections.clear();
    QTableView::setModel(model);
    if (!model) return;
    auto fitAll = [this] { fitColumnsToNames(0, this->model()->columnCount() - 1); };
    m_modelConnections = {
        connect(model, &QAbstractItemModel::modelReset, this, fitAll),
        connect(model, &QAbstractItemModel::columnsInserted, this,
                [this](const QModelIndex&, int first, int last) { fitColumnsToNames(first, last); }),
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation, int first, int last) {
                    if (orientation == Qt::Horizontal) fitColumnsToNames(first, last);
                })};
    fitAll();
}

void MatrixTableView::fitColumnsToNames(int first, int last) {
    QHeaderView* header = horizontalHeader();
    // The current column's name is drawn bold.
    QFont font = header->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    last = std::min(last, model()->columnCount() - 1);
    for (int c = std::max(first, 0); c <= last; ++c) {
        const int needed =
            metrics.horizontalAdvance(model()->headerData(c, Qt::Horizontal).toString()) + margins;
        if (needed > header->sectionSize(c)) header->resizeSection(c, needed);
    }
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
