#include "shared/core/LineTable.h"

#include "shared/core/NumberParse.h"

#include <QUtf8StringView>

#include <algorithm>
#include <limits>
#include <new>

namespace tabulo {

namespace {

constexpr auto kLargestOffset = std::numeric_limits<std::uint32_t>::max();

template <typename View> bool isAscii(View text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() >= 0x80) return false;
    return true;
}

QString fromStored(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

int LineTable::colCount() const {
    return m_blocks ? static_cast<int>(m_blocks->firstCell.size()) + 1 : 0;
}

int LineTable::rowCount() const {
    return m_blocks ? m_blocks->rows + m_labelRows : 0;
}

int LineTable::firstLabelRow() const {
    return m_blocks ? m_blocks->rows : 0;
}

std::optional<std::string_view> LineTable::stored(int col, int row) const {
    const Blocks* b = blocks();
    if (!b || col < 1 || row < 0 || col >= colCount()) return std::nullopt;
    const size_t block = size_t(col) - 1;
    const size_t first = b->firstCell[block];
    const size_t end = block + 1 < b->firstCell.size() ? b->firstCell[block + 1] : b->cellEnds.size();
    const size_t at = first + size_t(row);
    if (at >= end) return std::nullopt;
    const size_t from = at == 0 ? 0 : b->cellEnds[at - 1];
    return std::string_view(b->text.data() + from, b->cellEnds[at] - from);
}

QString LineTable::cell(int col, int row) const {
    if (const auto bytes = stored(col, row)) return fromStored(*bytes);
    return cellView(col, row).toString();
}

QAnyStringView LineTable::cellView(int col, int row) const {
    if (const auto bytes = stored(col, row)) return QUtf8StringView(bytes->data(), qsizetype(bytes->size()));
    if (col == 0 && row == 0 && m_blocks) return QLatin1StringView("LINE");
    const auto label = m_labels.find({col, row});
    if (label != m_labels.end()) return label->second;
    return QLatin1StringView();
}

std::optional<double> LineTable::number(int col, int row) const {
    if (const auto bytes = stored(col, row)) return parseNumberChars(*bytes);
    return parseNumber(cell(col, row));
}

LineTable::Blocks& LineTable::own() {
    if (!m_blocks)
        m_blocks = std::make_shared<Blocks>();
    else if (m_blocks.use_count() > 1)
        m_blocks = std::make_shared<Blocks>(*m_blocks);
    return *m_blocks;
}

void LineTable::start(int labelRows, qsizetype blocks, qsizetype cells, qsizetype textBytes) {
    m_blocks = std::make_shared<Blocks>();
    m_blocks->rows = 1;
    m_blocks->firstCell.reserve(size_t(std::max<qsizetype>(blocks, 0)));
    m_blocks->cellEnds.reserve(size_t(std::max<qsizetype>(cells, 0)));
    m_blocks->text.reserve(size_t(std::max<qsizetype>(textBytes, 0)));
    m_labelRows = std::max(labelRows, 0);
    m_labels.clear();
}

void LineTable::appendBlock() {
    Blocks& b = own();
    if (b.rows == 0) b.rows = 1;
    if (b.cellEnds.size() >= kLargestOffset) throw std::bad_alloc();
    b.firstCell.push_back(static_cast<std::uint32_t>(b.cellEnds.size()));
}

void LineTable::endCell() {
    Blocks& b = *m_blocks;
    // The offsets are 32 bits: a section of more than 4 GB of cells is more
    // than this table holds.
    if (b.text.size() > kLargestOffset || b.cellEnds.size() >= kLargestOffset) throw std::bad_alloc();
    b.cellEnds.push_back(static_cast<std::uint32_t>(b.text.size()));
    const size_t cellsOfBlock = b.cellEnds.size() - b.firstCell.back();
    b.rows = std::max(b.rows, static_cast<int>(cellsOfBlock));
}

void LineTable::appendCell(QLatin1StringView text) {
    Blocks& b = own();
    Q_ASSERT(!b.firstCell.empty());
    if (isAscii(text))
        b.text.insert(b.text.end(), text.data(), text.data() + text.size());
    else
        appendCell(QStringView(QString(text)));
    endCell();
}

void LineTable::appendCell(QStringView text) {
    Blocks& b = own();
    Q_ASSERT(!b.firstCell.empty());
    if (isAscii(text)) {
        for (QChar c : text)
            b.text.push_back(static_cast<char>(c.unicode()));
    } else {
        const QByteArray utf8 = text.toUtf8();
        b.text.insert(b.text.end(), utf8.begin(), utf8.end());
    }
    endCell();
}

void LineTable::setLabelCell(int col, int row, const QString& text) {
    if (col < 1 || col >= colCount() || row < firstLabelRow() || row >= rowCount()) return;
    if (text.isEmpty())
        m_labels.erase({col, row});
    else
        m_labels[{col, row}] = text;
}

std::vector<int> LineTable::labelledBlocks() const {
    std::vector<int> cols;
    for (const auto& [at, text] : m_labels)
        if (cols.empty() || cols.back() != at.first) cols.push_back(at.first);
    return cols;
}

TextTable LineTable::toTextTable() const {
    TextTable t(colCount(), rowCount());
    if (!m_blocks) return t;
    t.setCell(0, 0, QLatin1StringView("LINE"));
    for (int col = 1; col < colCount(); ++col) {
        for (int row = 0;; ++row) {
            const auto bytes = stored(col, row);
            if (!bytes) break;
            if (isAscii(QLatin1StringView(bytes->data(), qsizetype(bytes->size()))))
                t.setCellLatin1(col, row, *bytes);
            else
                t.setCell(col, row, fromStored(*bytes));
        }
    }
    for (const auto& [at, text] : m_labels)
        t.setCell(at.first, at.second, text);
    return t;
}

size_t LineTable::storageBytes() const {
    if (!m_blocks) return 0;
    return m_blocks->text.capacity() + m_blocks->cellEnds.capacity() * sizeof(std::uint32_t) +
           m_blocks->firstCell.capacity() * sizeof(std::uint32_t);
}

} // namespace tabulo
