/*
 * Keeps a grid of texts in a store of cells that copies of a table share. Reads go through
 * cells(), which gives an empty store to a table without one, then find a slot and view its text;
 * writes go through own(), which first copies a store that is shared or frozen. A short Latin-1
 * text sits in its slot, and other texts are appended to one of the store's two pools. A pool text
 * that is replaced or dropped is only counted as garbage until compactPoolsIfWasteful rebuilds
 * both pools.
 */
#include "shared/core/TextTable.h"

#include "shared/core/NumberParse.h"

#include <algorithm>
#include <cstring>

namespace tabulo {

namespace {

// The inline kind must stay 0: a default Slot has kind 0 and size 0 and so reads as an empty text.
enum : std::uint8_t { kInlineLatin1 = 0, kPooledLatin1 = 1, kPooledUtf16 = 2 };

// Pool garbage below this is never worth a compaction.
constexpr size_t kGarbageWorthCompacting = size_t(1) << 20;

} // namespace

// A pooled text keeps its length in bytes[0..3] and its pool offset in
// bytes[4..11] (copied, as the slot's bytes have no alignment).
namespace {

template <typename Slot> std::uint32_t pooledLength(const Slot& s) {
    std::uint32_t n;
    std::memcpy(&n, s.bytes, sizeof n);
    return n;
}

template <typename Slot> std::uint64_t pooledOffset(const Slot& s) {
    std::uint64_t o;
    std::memcpy(&o, s.bytes + 4, sizeof o);
    return o;
}

// Overwrites the old length and offset, so a pooled text that is being replaced must be released
// first, or its bytes are missing from the garbage count. Length and offset count pool elements:
// bytes in the Latin-1 pool, 16-bit units in the UTF-16 pool.
template <typename Slot> void setPooled(Slot& s, std::uint8_t kind, size_t length, size_t offset) {
    s.kind = kind;
    s.size = 0;
    const auto n = static_cast<std::uint32_t>(length);
    const auto o = static_cast<std::uint64_t>(offset);
    std::memcpy(s.bytes, &n, sizeof n);
    std::memcpy(s.bytes + 4, &o, sizeof o);
}

bool fitsLatin1(QStringView text) {
    for (QChar c : text)
        if (c.unicode() > 0xff) return false;
    return true;
}

template <typename Pool, typename Char> size_t appendToPool(Pool& pool, const Char* data, size_t size) {
    const size_t offset = pool.size();
    // A text taken from this pool itself (a cell copied to another cell)
    // must not be read after the pool has moved.
    if (size > 0 && data >= pool.data() && data < pool.data() + pool.size()) {
        const Pool copy(data, data + size);
        pool.insert(pool.end(), copy.begin(), copy.end());
    } else {
        pool.insert(pool.end(), data, data + size);
    }
    return offset;
}

} // namespace

const TextTable::Cells& TextTable::cells() const {
    static const Cells empty;
    return m_d ? *m_d : empty;
}

// A frozen store is copied even when this table is its only owner. The old store then dies with
// its last owner, and a hold on it finds nothing to lock; the copy starts unfrozen, so further
// writes go straight to it.
TextTable::Cells& TextTable::own() {
    if (!m_d) {
        m_d = std::make_shared<Cells>();
    } else if (m_d.use_count() > 1 || m_d->frozen) {
        m_d = std::make_shared<Cells>(*m_d);
        m_d->frozen = false;
    }
    return *m_d;
}

// The weak pointer does not raise use_count, so own() could not notice the hold without the frozen
// flag. An empty table without a store gives a hold that never locks.
TextTable::FrozenCells TextTable::freezeCells() {
    FrozenCells hold;
    if (!m_d) return hold;
    m_d->frozen = true;
    hold.m_cells = std::static_pointer_cast<const void>(m_d);
    return hold;
}

// The locked table becomes one more owner of the same store, which stays frozen, so writing to
// that table copies the cells as well. The casts through void are sound because freezeCells puts
// nothing but a Cells pointer there.
std::optional<TextTable> TextTable::FrozenCells::lock() const {
    auto cells = std::const_pointer_cast<void>(m_cells.lock());
    if (!cells) return std::nullopt;
    TextTable table;
    table.m_d = std::static_pointer_cast<Cells>(cells);
    return table;
}

const TextTable::Slot* TextTable::Cells::slotAt(int col, int row) const {
    if (col < 0 || row < 0 || col >= cols || row >= rows) return nullptr;
    return &entries[static_cast<size_t>(row) * cols + col];
}

// Grows each side only as far as needed: writing (5, 1) in a table of 3 columns and 4 rows makes
// it 6 by 4. The indices must not be negative, which setCell checks first. The reference is good
// only until entries is resized again.
TextTable::Slot& TextTable::Cells::slotFor(int col, int row) {
    if (col >= cols || row >= rows) resize(std::max(cols, col + 1), std::max(rows, row + 1));
    return entries[static_cast<size_t>(row) * cols + col];
}

// The view of an inline text points into the slot itself, that of a pooled text into the pool, so
// moving either one ends the view.
QAnyStringView TextTable::Cells::view(const Slot& s) const {
    switch (s.kind) {
    case kPooledLatin1:
        return QLatin1StringView(latin1Pool.data() + pooledOffset(s), qsizetype(pooledLength(s)));
    case kPooledUtf16:
        return QStringView(utf16Pool.data() + pooledOffset(s), qsizetype(pooledLength(s)));
    default:
        return QLatin1StringView(s.bytes, s.size);
    }
}

QAnyStringView TextTable::cellView(int col, int row) const {
    const Cells& d = cells();
    const Slot* s = d.slotAt(col, row);
    return s ? d.view(*s) : QAnyStringView(QLatin1StringView());
}

// Outside the table this gives an empty view, not nullopt, so nullopt means just one thing: the
// cell is held as UTF-16.
std::optional<std::string_view> TextTable::cellLatin1(int col, int row) const {
    const Cells& d = cells();
    const Slot* s = d.slotAt(col, row);
    if (!s) return std::string_view();
    if (s->kind == kInlineLatin1) return std::string_view(s->bytes, s->size);
    if (s->kind == kPooledLatin1)
        return std::string_view(d.latin1Pool.data() + pooledOffset(*s), pooledLength(*s));
    return std::nullopt;
}

QString TextTable::cell(int col, int row) const {
    const Cells& d = cells();
    const Slot* s = d.slotAt(col, row);
    if (!s) return QString();
    if (s->kind == kInlineLatin1) return s->size ? QString::fromLatin1(s->bytes, s->size) : QString();
    return d.view(*s).toString();
}

bool TextTable::isCellEmpty(int col, int row) const {
    return cellSize(col, row) == 0;
}

// Counts stored units, so in a UTF-16 cell a surrogate pair counts as 2. This differs from
// characterCount.
qsizetype TextTable::cellSize(int col, int row) const {
    const Slot* s = cells().slotAt(col, row);
    if (!s) return 0;
    return s->kind == kInlineLatin1 ? s->size : qsizetype(pooledLength(*s));
}

// A cell with characters beyond Latin-1 is never a number (the parser takes
// blanks around ASCII digits only), so only Latin-1 cells are parsed.
std::optional<double> TextTable::number(int col, int row) const {
    const auto bytes = cellLatin1(col, row);
    return bytes ? parseNumberChars(*bytes) : std::nullopt;
}

std::optional<double> TextTable::numberCommaOrPoint(int col, int row) const {
    const auto bytes = cellLatin1(col, row);
    return bytes ? parseNumberChars(*bytes, true) : std::nullopt;
}

// Garbage is counted in bytes, hence the doubling for UTF-16: a dropped text of 20 units adds 40.
// The pool itself is left alone, so the offsets of other slots stay right.
void TextTable::Cells::release(Slot& slot) {
    if (slot.kind == kPooledLatin1) garbage += pooledLength(slot);
    if (slot.kind == kPooledUtf16) garbage += 2 * size_t(pooledLength(slot));
    slot = Slot();
}

void TextTable::Cells::store(Slot& slot, QLatin1StringView text) {
    const auto size = static_cast<size_t>(text.size());
    // 14 characters still fit in the slot; a text of 15 goes to the pool.
    if (size <= kInline) {
        Slot s;
        s.size = static_cast<std::uint8_t>(size);
        if (size) std::memcpy(s.bytes, text.data(), size);
        // The new slot is complete before the old one is released, since the text may be a view of
        // this very slot and release blanks its bytes.
        release(slot);
        slot = s;
        return;
    }
    const size_t offset = appendToPool(latin1Pool, text.data(), size);
    release(slot);
    setPooled(slot, kPooledLatin1, size, offset);
}

void TextTable::Cells::store(Slot& slot, QStringView text) {
    const auto size = static_cast<size_t>(text.size());
    if (fitsLatin1(text)) {
        // Stored as Latin-1 whatever its source, so that one text has one form.
        if (size <= kInline) {
            Slot s;
            s.size = static_cast<std::uint8_t>(size);
            for (size_t i = 0; i < size; ++i)
                s.bytes[i] = static_cast<char>(text[qsizetype(i)].unicode());
            release(slot);
            slot = s;
            return;
        }
        const size_t offset = latin1Pool.size();
        latin1Pool.resize(offset + size);
        // The source may be a view of this table's UTF-16 pool, never of
        // the Latin-1 pool that just grew.
        char* out = latin1Pool.data() + offset;
        for (size_t i = 0; i < size; ++i)
            out[i] = static_cast<char>(text[qsizetype(i)].unicode());
        release(slot);
        setPooled(slot, kPooledLatin1, size, offset);
        return;
    }
    // One character above 0xff sends the whole text here, at two bytes a unit.
    const size_t offset = appendToPool(utf16Pool, text.utf16(), size);
    release(slot);
    setPooled(slot, kPooledUtf16, size, offset);
}

void TextTable::setCell(int col, int row, QStringView text) {
    if (col < 0 || row < 0) return;
    // A text viewed in cells that this table shares stays valid while it is
    // copied: the other table keeps the old store.
    Cells& d = own();
    d.store(d.slotFor(col, row), text);
    // Compaction has to wait until the text is stored, because the text may be a view of a pool
    // that compaction replaces.
    d.compactPoolsIfWasteful();
}

void TextTable::setCell(int col, int row, QLatin1StringView text) {
    if (col < 0 || row < 0) return;
    Cells& d = own();
    d.store(d.slotFor(col, row), text);
    d.compactPoolsIfWasteful();
}

// Both limits must be met: at least 1 MiB of garbage, and garbage making up at least half of the
// pool bytes. With 1 MiB of garbage a 3 MiB pool is left alone and a 2 MiB pool is rebuilt. The
// cost of copying the live texts is thus spread over many writes.
void TextTable::Cells::compactPoolsIfWasteful() {
    const size_t poolBytes = latin1Pool.size() + 2 * utf16Pool.size();
    if (garbage < kGarbageWorthCompacting || 2 * garbage < poolBytes) return;
    std::vector<char> latin1;
    std::vector<char16_t> utf16;
    latin1.reserve(latin1Pool.size());
    utf16.reserve(utf16Pool.size());
    // Released slots are inline again, so only texts still in use are copied. Each slot gets its
    // new offset at once, but the old pools must stay until the loop ends, as later slots still
    // point into them.
    for (Slot& s : entries) {
        if (s.kind == kPooledLatin1) {
            const auto* from = latin1Pool.data() + pooledOffset(s);
            const size_t offset = latin1.size();
            latin1.insert(latin1.end(), from, from + pooledLength(s));
            setPooled(s, kPooledLatin1, pooledLength(s), offset);
        } else if (s.kind == kPooledUtf16) {
            const auto* from = utf16Pool.data() + pooledOffset(s);
            const size_t offset = utf16.size();
            utf16.insert(utf16.end(), from, from + pooledLength(s));
            setPooled(s, kPooledUtf16, pooledLength(s), offset);
        }
    }
    latin1Pool = std::move(latin1);
    utf16Pool = std::move(utf16);
    garbage = 0;
}

void TextTable::resize(int colCount, int rowCount) {
    colCount = std::max(colCount, 0);
    rowCount = std::max(rowCount, 0);
    // Checked before own(), so asking for the present size does not copy a shared store.
    if (colCount == this->colCount() && rowCount == this->rowCount()) return;
    if (colCount == 0 || rowCount == 0) {
        // Nothing of the cells is kept: no copy of them is made either.
        if (m_d && (m_d.use_count() > 1 || m_d->frozen)) m_d.reset();
        Cells& d = own();
        d = Cells();
        d.cols = colCount;
        d.rows = rowCount;
        return;
    }
    own().resize(colCount, rowCount);
}

// Works on a store that is already this table's own. Slots that fall outside the new size are
// released, not just dropped, so that their pool texts count as garbage.
void TextTable::Cells::resize(int colCount, int rowCount) {
    if (colCount == cols && rowCount == rows) return;
    if (colCount == 0 || rowCount == 0) {
        *this = Cells();
        cols = colCount;
        rows = rowCount;
        return;
    }
    if (colCount == cols) {
        // Same row width: rows come and go at the end of the row-major store,
        // and the vector grows geometrically, so a table filled row by row
        // (a long LINE block, say) is built in linear time.
        for (size_t i = static_cast<size_t>(colCount) * rowCount; i < entries.size(); ++i)
            release(entries[i]);
        entries.resize(static_cast<size_t>(colCount) * rowCount);
        rows = rowCount;
        compactPoolsIfWasteful();
        return;
    }
    // A new column count changes the index of cells: going from 3 to 4 columns moves cell (1, 2)
    // from 2*3+1 = 7 to 2*4+1 = 9. Slots are copied with their offsets and the pools stay put, so
    // no text is copied here.
    Slots moved(static_cast<size_t>(colCount) * rowCount);
    const int keepCols = std::min(colCount, cols);
    const int keepRows = std::min(rowCount, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            Slot& old = entries[static_cast<size_t>(r) * cols + c];
            if (r < keepRows && c < keepCols)
                moved[static_cast<size_t>(r) * colCount + c] = old;
            else
                release(old);
        }
    entries = std::move(moved);
    cols = colCount;
    rows = rowCount;
    compactPoolsIfWasteful();
}

void TextTable::clearCells() {
    if (!m_d) return;
    if (m_d.use_count() > 1 || m_d->frozen) {
        // A shared store is left to its other tables: a new empty one of the
        // same size is cheaper than a copy that is then emptied.
        auto fresh = std::make_shared<Cells>();
        fresh->resize(m_d->cols, m_d->rows);
        m_d = std::move(fresh);
        return;
    }
    std::fill(m_d->entries.begin(), m_d->entries.end(), Slot());
    m_d->latin1Pool = {};
    m_d->utf16Pool = {};
    m_d->garbage = 0;
}

// Each cell is taken out as a QString of its own, so the source text survives when the first write
// grows the table or moves a pool. A source row outside the table leaves everything as it was.
void TextTable::copyRow(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= rowCount()) return;
    for (int c = 0; c < colCount(); ++c)
        setCell(c, to, cell(c, from));
}

// Rows outside the table are skipped: clearRows(-2, 1) empties rows 0 and 1. A range wholly
// outside returns before own() and so makes no copy.
void TextTable::clearRows(int first, int last) {
    if (first > last || first >= rowCount() || last < 0) return;
    Cells& d = own();
    for (int r = std::max(first, 0); r <= last && r < d.rows; ++r)
        for (int c = 0; c < d.cols; ++c)
            d.release(d.entries[static_cast<size_t>(r) * d.cols + c]);
    d.compactPoolsIfWasteful();
}

// Only slots move, with their pool offsets unchanged. The new row width is the old row count: in a
// table of 3 columns and 2 rows, cell (2, 0) goes from index 2 to 2*2+0 = 4, which is cell (0, 2).
void TextTable::transpose() {
    if (!m_d) return;
    Cells& d = own();
    Slots moved(d.entries.size());
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < d.cols; ++c)
            moved[static_cast<size_t>(c) * d.rows + r] = d.entries[static_cast<size_t>(r) * d.cols + c];
    d.entries = std::move(moved);
    std::swap(d.cols, d.rows);
}

bool TextTable::hasValidData() const {
    return QAnyStringView::equal(cellView(0, 0), kValidDataMarker);
}

bool TextTable::operator==(const TextTable& other) const {
    const Cells& x = cells();
    const Cells& y = other.cells();
    if (x.cols != y.cols || x.rows != y.rows) return false;
    if (&x == &y) return true;
    // One text has one stored form (Latin-1 whenever it fits), so equal
    // texts have equal kinds and bytes.
    for (size_t i = 0; i < x.entries.size(); ++i) {
        const Slot& a = x.entries[i];
        const Slot& b = y.entries[i];
        if (a.kind != b.kind) return false;
        if (a.kind == kInlineLatin1) {
            if (a.size != b.size || std::memcmp(a.bytes, b.bytes, a.size) != 0) return false;
            continue;
        }
        // Pooled texts are compared by content, since their offsets depend on the order of writes
        // and on compactions. The length counts units, so the UTF-16 comparison covers 2 * n
        // bytes.
        const size_t n = pooledLength(a);
        if (n != pooledLength(b)) return false;
        const bool same = a.kind == kPooledLatin1
                              ? std::memcmp(x.latin1Pool.data() + pooledOffset(a),
                                            y.latin1Pool.data() + pooledOffset(b), n) == 0
                              : std::memcmp(x.utf16Pool.data() + pooledOffset(a),
                                            y.utf16Pool.data() + pooledOffset(b), 2 * n) == 0;
        if (!same) return false;
    }
    return true;
}

// Counts capacity, not size, so room reserved for growth and garbage are included. Tables that
// share a store each report all of it.
size_t TextTable::storageBytes() const {
    const Cells& d = cells();
    return d.entries.capacity() * sizeof(Slot) + d.latin1Pool.capacity() + 2 * d.utf16Pool.capacity();
}

} // namespace tabulo
