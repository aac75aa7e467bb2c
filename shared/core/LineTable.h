#pragma once
// The LINE section of a plot file as read: cell (0,0) "LINE", one column per
// block header, row 0 of a column the block's count text, rows 1.. its
// lines. Cells are addressed (col, row) like a TextTable's and read "" where
// nothing is stored, but the blocks are kept ragged: a block takes the bytes
// of its own cells, one after the other, whatever the length of the longest
// block (a biplot of 1000 variables has half a million blocks of 7 lines).
//
// Below the longest block the table has `labelRows` rows that the plot
// windows write (the place and text of each block's last overlay label);
// they are kept apart, for the few blocks that have a label.
//
// A copy shares the blocks; the labels are the copy's own.

#include "shared/core/LargeBuffer.h"
#include "shared/core/TextTable.h"

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tabulo {

class LineTable {
public:
    LineTable() = default;

    int colCount() const; // blocks + 1; 0 without a section
    int rowCount() const; // longest block + 1 + label rows
    bool isEmpty() const { return colCount() == 0; }
    int labelRows() const { return m_labelRows; }
    // The first of the label rows (the rows of the longest block + 1).
    int firstLabelRow() const;

    QString cell(int col, int row) const;
    // The cell's text without a copy, valid until the table changes.
    QAnyStringView cellView(int col, int row) const;
    // The cell read as a number by the strict rule of parseNumber.
    std::optional<double> number(int col, int row) const;

    // Building, block after block, row after row.
    // Starts an empty section ("LINE" at (0,0)) with room reserved for what
    // the reader found in its first walk.
    void start(int labelRows, qsizetype blocks = 0, qsizetype cells = 0, qsizetype textBytes = 0);
    // A new column; its cells follow with appendCell, from row 0 on.
    void appendBlock();
    void appendCell(QStringView text);
    void appendCell(QLatin1StringView text);
    void clear() { *this = LineTable(); }

    // The label rows: `row` from firstLabelRow() to rowCount() - 1, `col` a
    // block. An empty text clears the cell.
    void setLabelCell(int col, int row, const QString& text);
    void clearLabels() { m_labels.clear(); }
    // The blocks that have a label cell, in order.
    std::vector<int> labelledBlocks() const;

    // The same cells as a rectangular TextTable (label rows included).
    TextTable toTextTable() const;

    // Bytes held for the blocks, for benchmarks and checks.
    size_t storageBytes() const;

private:
    // Every cell's UTF-8 text, block after block; cell i of the section
    // spans [cellEnds[i - 1], cellEnds[i]) (from 0 for the first).
    struct Blocks {
        int rows = 0; // the longest block's cells, row 0 included (at least 1)
        std::vector<char, LargeBufferAllocator<char>> text;
        std::vector<std::uint32_t, LargeBufferAllocator<std::uint32_t>> cellEnds;
        std::vector<std::uint32_t> firstCell; // per block, its first cell's index
    };

    const Blocks* blocks() const { return m_blocks.get(); }
    Blocks& own();
    // The UTF-8 bytes of a stored cell; nullopt outside the blocks.
    std::optional<std::string_view> stored(int col, int row) const;
    void endCell();

    std::shared_ptr<Blocks> m_blocks; // null: no section
    int m_labelRows = 0;
    std::map<std::pair<int, int>, QString> m_labels; // (col, row) of the label rows
};

} // namespace tabulo
