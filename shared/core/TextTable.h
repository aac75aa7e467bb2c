#pragma once
// A grid of text cells addressed (col, row), as the package keeps its matrices:
// row 0 holds the column names, column 0 the row names, cell (0,0) the marker
// "Vexa" when the grid holds valid data. Unset cells read as "". Writing past
// the end grows the grid; an explicit resize discards the cells outside the new
// size, so nothing of an earlier matrix can leak into a new one.
//
// Cells are kept compactly: a slot of 16 bytes per cell holds a short
// Latin-1 text itself (every number of a matrix file fits); longer texts and
// texts with characters beyond Latin-1 live in one byte pool of the table.
// A table of numbers therefore takes about 16 bytes a cell, and a run layer
// reads its numbers straight from the stored bytes (`number`) without making
// a QString for each cell.
//
// A copy of a table shares its cells until either of them is written (copy
// on write), so a table handed from window to window costs nothing, and
// writing to a copy never changes the table it was copied from. A table may
// be read from several threads while no thread writes to it.

#include "shared/core/LargeBuffer.h"

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tabulo {

inline const QString kValidDataMarker = QStringLiteral("Vexa");

class TextTable {
public:
    TextTable() = default;
    TextTable(int colCount, int rowCount) { resize(colCount, rowCount); }

    int colCount() const { return m_d ? m_d->cols : 0; }
    int rowCount() const { return m_d ? m_d->rows : 0; }
    bool isEmpty() const { return colCount() == 0 || rowCount() == 0; }

    // The cell's text ("" outside the table).
    QString cell(int col, int row) const;
    // The cell's text as stored, without a copy: Latin-1 for nearly every
    // cell, UTF-16 for a cell with characters beyond Latin-1. Valid until the
    // table changes.
    QAnyStringView cellView(int col, int row) const;
    // The stored bytes of a Latin-1 cell; nullopt for a UTF-16 cell.
    std::optional<std::string_view> cellLatin1(int col, int row) const;
    bool isCellEmpty(int col, int row) const;
    qsizetype cellSize(int col, int row) const;

    // The cell read as a number by the strict rule of parseNumber ("." only),
    // or with "," also as the separator; nullopt when it is no number.
    std::optional<double> number(int col, int row) const;
    std::optional<double> numberCommaOrPoint(int col, int row) const;

    void setCell(int col, int row, const QString& text) { setCell(col, row, QStringView(text)); }
    void setCell(int col, int row, QStringView text);
    void setCell(int col, int row, QLatin1StringView text);
    // Latin-1 bytes, as a reader takes them from a file.
    void setCellLatin1(int col, int row, std::string_view text) {
        setCell(col, row, QLatin1StringView(text.data(), qsizetype(text.size())));
    }

    void resize(int colCount, int rowCount);
    void setColCount(int colCount) { resize(colCount, rowCount()); }
    void setRowCount(int rowCount) { resize(colCount(), rowCount); }
    void clear() { resize(0, 0); }

    // Clears every cell but keeps the size.
    void clearCells();
    // Every cell of row `from` over row `to` (the table grows to hold it).
    void copyRow(int from, int to);
    // Empties every cell of the existing rows among `first` to `last`.
    void clearRows(int first, int last);

    void transpose();

    bool hasValidData() const;

    bool operator==(const TextTable& other) const;
    bool operator!=(const TextTable& other) const { return !(*this == other); }

    // Bytes held for the cells (slots and pool), for benchmarks and checks
    // that a table does not hold many times its file's size.
    size_t storageBytes() const;
    // Whether this table and `other` hold one store of cells (a copy that
    // neither has written since).
    bool sharesCellsWith(const TextTable& other) const { return m_d && m_d == other.m_d; }

    // A hold on a table's cells that does not keep them: while some table
    // still has them, `lock` gives a table that shares them. The cells are
    // frozen: the next write through any table that has them copies them
    // first, so the hold always sees the cells as they were when it was made.
    class FrozenCells {
    public:
        std::optional<TextTable> lock() const;

    private:
        friend class TextTable;
        std::weak_ptr<const void> m_cells;
    };
    FrozenCells freezeCells();

private:
    // kind 0: a Latin-1 text of `size` characters in `bytes`; kind 1: a
    // Latin-1 text in the pool; kind 2: a UTF-16 text in the pool. A pooled
    // text keeps its length (characters) and pool offset in `bytes`.
    struct Slot {
        std::uint8_t kind = 0;
        std::uint8_t size = 0;
        char bytes[14] = {};
    };
    static_assert(sizeof(Slot) == 16);
    static constexpr int kInline = 14;
    using Slots = std::vector<Slot, LargeBufferAllocator<Slot>>;

    // The cells themselves, shared by the copies of a table until one of
    // them is written (copy on write): a window that shows a table, a module
    // that takes it from the hand-off and the hand-back all hold one store.
    struct Cells {
        int cols = 0;
        int rows = 0;
        Slots entries; // row-major
        std::vector<char> latin1Pool;
        std::vector<char16_t> utf16Pool;
        size_t garbage = 0;  // pool bytes that no cell refers to any more
        bool frozen = false; // held by a FrozenCells: copied before any write

        const Slot* slotAt(int col, int row) const;
        Slot& slotFor(int col, int row);
        QAnyStringView view(const Slot& slot) const;
        void release(Slot& slot);
        void store(Slot& slot, QLatin1StringView text);
        void store(Slot& slot, QStringView utf16);
        void compactPoolsIfWasteful();
        void resize(int colCount, int rowCount);
    };

    const Cells& cells() const;
    // The cells for writing: this table's own (copied first when another
    // table shares them).
    Cells& own();

    std::shared_ptr<Cells> m_d; // null for the empty table
};

} // namespace tabulo
