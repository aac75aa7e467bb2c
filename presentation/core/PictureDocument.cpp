/*
 * Stamps the tables of a picture with revisions and builds the tables a new picture starts with.
 * Code that changes a table gets it from edit, which draws a fresh number from one process-wide
 * counter before handing out the reference, so a cache can compare numbers instead of cells.
 * newPicture takes this path for all six tables and sizes each one first, because headings skips
 * columns the table does not have yet. The axis switch lives in the bitmap table, written to every
 * object row but read from row 1.
 */
#include "presentation/core/PictureDocument.h"

#include "shared/core/NumberText.h"

#include <atomic>

namespace tabulo::presentation {

namespace {

// Revisions are unique across documents, so a cache never mistakes a table of
// another picture for one it has seen.
std::uint64_t nextRevision() {
    // The first number handed out is 1, so no table carries 0. The atomic keeps numbers distinct
    // when documents are made or edited on several threads.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void headings(TextTable& t, std::initializer_list<std::pair<int, const char*>> cells) {
    for (const auto& [col, text] : cells)
        if (col < t.colCount()) t.setCell(col, 0, QString::fromLatin1(text));
}

void numberColumnZero(TextTable& t, int fromRow, int toRow) {
    for (int r = fromRow; r <= toRow; ++r)
        t.setCell(0, r, QString::number(r));
}

} // namespace

PictureDocument::PictureDocument() {
    for (auto& r : m_revisions)
        r = nextRevision();
}

// The revision changes at this call, not at the writes that follow. Code that keeps the reference
// and writes again after a reader has cached the table must call edit again, or the stale parse
// still matches.
TextTable& PictureDocument::edit(PictureTable t) {
    m_revisions[index(t)] = nextRevision();
    return m_tables[index(t)];
}

// Cells 5, 6, 15 and 16 keep what they held, so newPicture fills 15 and 16 itself.
void setNewBitmapCells(TextTable& bitmaps, int row) {
    bitmaps.setCell(4, row, kLayerTop);
    bitmaps.setCell(7, row, kOpaque);
    bitmaps.setCell(8, row, QStringLiteral("100"));
    bitmaps.setCell(9, row, QStringLiteral("100"));
    for (int c = 10; c <= 12; ++c)
        bitmaps.setCell(c, row, QStringLiteral("0"));
    bitmaps.setCell(13, row, QStringLiteral("128"));
    bitmaps.setCell(14, row, QStringLiteral("128"));
}

void setColumnHeadings(PictureTable which, TextTable& table) {
    switch (which) {
    case PictureTable::Points:
        headings(table, {{0, "                   Name"},
                         {1, "         x"},
                         {2, "         y"},
                         {3, "       Type"},
                         {4, "       Size"},
                         {5, "      Color"},
                         {6, "     PenSize"}});
        break;
    case PictureTable::Lines:
        headings(table, {{0, "       Name"},
                         {1, "         No."},
                         {2, "         x"},
                         {3, "         y"},
                         {4, "       B1x"},
                         {5, "       B1y"},
                         {6, "       B2x"},
                         {7, "       B2y"},
                         {8, "     Style"},
                         {9, "     Color"},
                         {10, "     Type"},
                         {11, "    PenSize"}});
        break;
    // Columns 4 to 7 get no heading here, and their row 0 cells stay as they are.
    case PictureTable::FunctionLines:
        headings(table, {{0, "       Name"},
                         {1, "         No."},
                         {2, "         x"},
                         {3, "         y"},
                         {8, "     Style"},
                         {9, "     Color"},
                         {10, "     Type"},
                         {11, "    PenSize"},
                         {12, "    xBegin"},
                         {13, "     yEnd"},
                         {14, "     Memo"}});
        break;
    case PictureTable::Shapes:
        headings(table, {{0, "       Name"},
                         {1, "         No."},
                         {2, "  Centrum x"},
                         {3, "  Centrum y"},
                         {4, "    Color"},
                         {5, "    Style"},
                         {6, "   Size x"},
                         {7, "   Size y"},
                         {8, "    Type"},
                         {9, "   Border"},
                         {10, "  PenSize"}});
        break;
    // Named rather than left to a default, so a compiler that checks enum switches can report a
    // table added later.
    case PictureTable::Bitmaps:
    case PictureTable::Texts:
        break;
    }
}

bool axisShownByBitmaps(const TextTable& bitmaps) {
    // Row 0 holds headings, so fewer than two rows means no object; a table of 7 columns has no
    // cell 16. Both count as shown.
    if (bitmaps.rowCount() < 2 || bitmaps.colCount() <= 16) return true;
    const QString cell = bitmaps.cell(16, 1);
    return cell.isEmpty() || cell == QLatin1String("True");
}

void setAxisCells(TextTable& bitmaps, bool shown) {
    // A narrower table is left alone rather than widened, and axisShownByBitmaps goes on answering
    // true for it.
    if (bitmaps.colCount() <= 16) return;
    const QString text = shown ? QStringLiteral("True") : QStringLiteral("False");
    for (int r = 1; r < bitmaps.rowCount(); ++r)
        bitmaps.setCell(16, r, text);
}

PictureDocument newPicture() {
    PictureDocument d;
    const PictureHeader& h = d.header;

    TextTable& bitmaps = d.edit(PictureTable::Bitmaps);
    // Three rows are the heading row and two objects.
    bitmaps.resize(kBitmapColumns, 3);
    for (int r = 1; r <= 2; ++r) {
        bitmaps.setCell(1, r, QString::number(r));
        setNewBitmapCells(bitmaps, r);
        bitmaps.setCell(15, r, QStringLiteral("0"));
        bitmaps.setCell(16, r, QStringLiteral("True"));
    }

    TextTable& points = d.edit(PictureTable::Points);
    points.resize(kPointColumns, 10);
    numberColumnZero(points, 1, 9);
    setColumnHeadings(PictureTable::Points, points);

    TextTable& lines = d.edit(PictureTable::Lines);
    lines.resize(kLineColumns, 10);
    numberColumnZero(lines, 1, 9);
    setColumnHeadings(PictureTable::Lines, lines);
    // Row 1 gets its line number and style cells but no x. Reading a saved file counts a line only
    // when cells 1 and 2 are both filled, so this row adds none.
    lines.setCell(1, 1, QStringLiteral("1"));
    lines.setCell(8, 1, QStringLiteral("1"));
    lines.setCell(9, 1, QStringLiteral("8"));
    lines.setCell(10, 1, QStringLiteral("1"));
    lines.setCell(11, 1, QStringLiteral("1"));

    TextTable& functions = d.edit(PictureTable::FunctionLines);
    // The extra row is the heading row. Saved, this table takes 15 x 10000 cell lines plus two
    // size lines, 150 002 in all, nearly the whole file.
    functions.resize(kFunctionLineColumns, kFunctionLineRows + 1);
    numberColumnZero(functions, 1, 4);
    setColumnHeadings(PictureTable::FunctionLines, functions);
    // Copied as text from the header defaults; a later change of the header's limits does not
    // reach these cells.
    functions.setCell(12, 1, FloatToStr(h.xMin));
    functions.setCell(13, 1, FloatToStr(h.xMax));

    TextTable& shapes = d.edit(PictureTable::Shapes);
    shapes.resize(kShapeColumns, 10);
    numberColumnZero(shapes, 1, 9);
    setColumnHeadings(PictureTable::Shapes, shapes);
    shapes.setCell(4, 1, QStringLiteral("3"));
    shapes.setCell(5, 1, QStringLiteral("1"));
    shapes.setCell(8, 1, QStringLiteral("0"));
    shapes.setCell(9, 1, QStringLiteral("1"));
    shapes.setCell(10, 1, QStringLiteral("1"));

    TextTable& texts = d.edit(PictureTable::Texts);
    texts.resize(kTextColumns, 50);
    numberColumnZero(texts, 1, 49);
    for (int r = 1; r <= 49; ++r)
        texts.setCell(5, r, QStringLiteral("1"));
    return d;
}

} // namespace tabulo::presentation
