#include "presentation/core/PictureDocument.h"

#include "shared/core/NumberText.h"

#include <atomic>

namespace tabulo::presentation {

namespace {

// Revisions are unique across documents, so a cache never mistakes a table of
// another picture for one it has seen.
std::uint64_t nextRevision() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void headings(TextTable& t, std::initializer_list<std::pair<int, const char*>> cells) {
    for (const auto& [col, text] : cells)
        t.setCell(col, 0, QString::fromLatin1(text));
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

TextTable& PictureDocument::edit(PictureTable t) {
    m_revisions[index(t)] = nextRevision();
    return m_tables[index(t)];
}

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

PictureDocument newPicture() {
    PictureDocument d;
    const PictureHeader& h = d.header;

    TextTable& bitmaps = d.edit(PictureTable::Bitmaps);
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
    headings(points, {{0, "                   Name"},
                      {1, "         x"},
                      {2, "         y"},
                      {3, "       Type"},
                      {4, "       Size"},
                      {5, "      Color"},
                      {6, "     PenSize"}});

    TextTable& lines = d.edit(PictureTable::Lines);
    lines.resize(kLineColumns, 10);
    numberColumnZero(lines, 1, 9);
    headings(lines, {{0, "       Name"},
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
    lines.setCell(1, 1, QStringLiteral("1"));
    lines.setCell(8, 1, QStringLiteral("1"));
    lines.setCell(9, 1, QStringLiteral("8"));
    lines.setCell(10, 1, QStringLiteral("1"));
    lines.setCell(11, 1, QStringLiteral("1"));

    TextTable& functions = d.edit(PictureTable::FunctionLines);
    functions.resize(kFunctionLineColumns, kFunctionLineRows + 1);
    numberColumnZero(functions, 1, 4);
    headings(functions, {{0, "       Name"},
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
    functions.setCell(12, 1, FloatToStr(h.xMin));
    functions.setCell(13, 1, FloatToStr(h.xMax));

    TextTable& shapes = d.edit(PictureTable::Shapes);
    shapes.resize(kShapeColumns, 10);
    numberColumnZero(shapes, 1, 9);
    headings(shapes, {{0, "       Name"},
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
