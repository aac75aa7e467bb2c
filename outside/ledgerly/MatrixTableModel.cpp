#include "outside/ledgerly/MatrixTableModel.h"

#include <algorithm>

namespace tabulo::ledgerly {

namespace {
// Whole-matrix undo steps are copies; keep their total size bounded.
constexpr qint64 kUndoCellBudget = 8'000'000;
constexpr size_t kMaxUndoSteps = 200;
} // namespace

MatrixTableModel::MatrixTableModel(TextTable table, QObject* parent)
    : QAbstractTableModel(parent), m_table(std::move(table)) {}

void MatrixTableModel::setTable(TextTable table, bool undoable) {
    if (undoable) pushWhole();
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
    emit edited();
}

int MatrixTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, m_table.rowCount() - 1);
}

int MatrixTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, m_table.colCount() - 1);
}

QVariant MatrixTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return m_table.cell(index.column() + 1, index.row() + 1);
}

bool MatrixTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) return false;
    const QString text = decimalCommaToPoint(value.toString());
    if (m_table.cell(index.column() + 1, index.row() + 1) == text) return true;
    setCellRecorded(index.column() + 1, index.row() + 1, text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit edited();
    return true;
}

Qt::ItemFlags MatrixTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant MatrixTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const bool horizontal = orientation == Qt::Horizontal;
    const QString& name = horizontal ? m_table.cell(section + 1, 0) : m_table.cell(0, section + 1);
    switch (role) {
    case Qt::DisplayRole: {
        // Names are stored padded to their field width; the blanks after
        // them would push a centred or fitted name off its section.
        qsizetype end = name.size();
        while (end > 0 && name.at(end - 1).isSpace())
            --end;
        return name.left(end);
    }
    case Qt::EditRole:
        return name;
    case Qt::ToolTipRole:
        return (horizontal ? QStringLiteral("Column ") : QStringLiteral("Row ")) +
               QString::number(section + 1) + QStringLiteral(": ") + name.trimmed();
    default:
        return {};
    }
}

bool MatrixTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                     int role) {
    if (role != Qt::EditRole) return false;
    const bool horizontal = orientation == Qt::Horizontal;
    if (section < 0 || section >= (horizontal ? columnCount() : rowCount())) return false;
    const int col = horizontal ? section + 1 : 0;
    const int row = horizontal ? 0 : section + 1;
    const QString text = value.toString();
    if (m_table.cell(col, row) == text) return true;
    setCellRecorded(col, row, text);
    emit headerDataChanged(orientation, section, section);
    emit edited();
    return true;
}

bool MatrixTableModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || row < 0 || row > rowCount()) return false;
    pushWhole();
    beginInsertRows(QModelIndex(), row, row + count - 1);
    // A matrix without its name row gets one first.
    if (m_table.rowCount() == 0) m_table.resize(std::max(1, m_table.colCount()), 1);
    ledgerly::insertRows(m_table, row + 1, count);
    endInsertRows();
    emit edited();
    return true;
}

bool MatrixTableModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || row < 0 || row + count > rowCount()) return false;
    pushWhole();
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    ledgerly::removeRows(m_table, row + 1, count);
    endRemoveRows();
    emit edited();
    return true;
}

bool MatrixTableModel::insertColumns(int column, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || column < 0 || column > columnCount()) return false;
    pushWhole();
    beginInsertColumns(QModelIndex(), column, column + count - 1);
    if (m_table.colCount() == 0) m_table.resize(1, std::max(1, m_table.rowCount()));
    ledgerly::insertColumns(m_table, column + 1, count);
    endInsertColumns();
    emit edited();
    return true;
}

bool MatrixTableModel::removeColumns(int column, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || column < 0 || column + count > columnCount()) return false;
    pushWhole();
    beginRemoveColumns(QModelIndex(), column, column + count - 1);
    ledgerly::removeColumns(m_table, column + 1, count);
    endRemoveColumns();
    emit edited();
    return true;
}

void MatrixTableModel::pasteBlock(int row, int column, const Block& block) {
    const int rows = int(block.size());
    const int cols = blockWidth(block);
    if (rows == 0 || cols == 0 || row < 0 || column < 0) return;
    pushWhole();
    const int needRows = std::max(m_table.rowCount(), row + rows + 1);
    const int needCols = std::max(m_table.colCount(), column + cols + 1);
    const bool grows = needRows != m_table.rowCount() || needCols != m_table.colCount();
    if (grows) beginResetModel();
    m_table.resize(std::max(needCols, 1), std::max(needRows, 1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            m_table.setCell(column + c + 1, row + r + 1, decimalCommaToPoint(block[size_t(r)][c]));
    if (grows)
        endResetModel();
    else
        emit dataChanged(index(row, column), index(row + rows - 1, column + cols - 1),
                         {Qt::DisplayRole, Qt::EditRole});
    emit edited();
}

void MatrixTableModel::fillRect(int row, int column, int rows, int columns, const QString& text) {
    row = std::max(row, 0);
    column = std::max(column, 0);
    rows = std::min(rows, rowCount() - row);
    columns = std::min(columns, columnCount() - column);
    if (rows <= 0 || columns <= 0) return;
    pushWhole();
    const QString value = decimalCommaToPoint(text);
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c)
            m_table.setCell(c + 1, r + 1, value);
    emit dataChanged(index(row, column), index(row + rows - 1, column + columns - 1),
                     {Qt::DisplayRole, Qt::EditRole});
    emit edited();
}

void MatrixTableModel::clearRect(int row, int column, int rows, int columns) {
    fillRect(row, column, rows, columns, QString());
}

QString MatrixTableModel::rectText(int row, int column, int rows, int columns, bool withNames) const {
    if (!withNames) return blockToText(m_table, column + 1, row + 1, columns, rows);
    // Names around the block: the corner stays empty.
    TextTable framed(columns + 1, rows + 1);
    for (int c = 0; c < columns; ++c)
        framed.setCell(c + 1, 0, m_table.cell(column + c + 1, 0));
    for (int r = 0; r < rows; ++r) {
        framed.setCell(0, r + 1, m_table.cell(0, row + r + 1));
        for (int c = 0; c < columns; ++c)
            framed.setCell(c + 1, r + 1, m_table.cell(column + c + 1, row + r + 1));
    }
    return blockToText(framed, 0, 0, columns + 1, rows + 1);
}

void MatrixTableModel::transpose() {
    TextTable t = m_table;
    t.transpose();
    setTable(std::move(t));
}

bool MatrixTableModel::undo() {
    if (m_undo.empty()) return false;
    UndoStep step = std::move(m_undo.back());
    m_undo.pop_back();
    if (step.whole) {
        beginResetModel();
        m_table = *step.whole;
        endResetModel();
    } else {
        m_table.setCell(step.col, step.row, step.text);
        if (step.row == 0 && step.col > 0)
            emit headerDataChanged(Qt::Horizontal, step.col - 1, step.col - 1);
        else if (step.col == 0 && step.row > 0)
            emit headerDataChanged(Qt::Vertical, step.row - 1, step.row - 1);
        else if (step.col > 0 && step.row > 0)
            emit dataChanged(index(step.row - 1, step.col - 1), index(step.row - 1, step.col - 1));
    }
    emit edited();
    return true;
}

void MatrixTableModel::setCellRecorded(int col, int row, const QString& text) {
    pushCell(col, row);
    m_table.setCell(col, row, text);
}

void MatrixTableModel::pushCell(int col, int row) {
    m_undo.push_back(UndoStep{col, row, m_table.cell(col, row), nullptr});
    trimUndo();
}

void MatrixTableModel::pushWhole() {
    m_undo.push_back(UndoStep{0, 0, QString(), std::make_shared<const TextTable>(m_table)});
    trimUndo();
}

void MatrixTableModel::trimUndo() {
    qint64 cells = 0;
    size_t keep = 0;
    // Count from the newest step; the newest is always kept.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
        if (it->whole) cells += qint64(it->whole->colCount()) * it->whole->rowCount();
        if (keep > 0 && (cells > kUndoCellBudget || keep >= kMaxUndoSteps)) break;
        ++keep;
    }
    while (m_undo.size() > keep)
        m_undo.pop_front();
}

} // namespace tabulo::ledgerly
