#pragma once
// One presentation picture as the editor holds it: the header and six object
// tables whose cells hold exactly the text of the file's cells (row 0 the
// column headings, which the file does not store).
//
// Tables are read through `table()` and changed through `edit()`, which
// marks the table changed; drawing code caches what it parsed from a table
// until its revision changes.

#include "presentation/core/PictureHeader.h"
#include "shared/core/TextTable.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace tabulo::presentation {

// The tables in the order of the file. The editor's grids: StringGrid1
// bitmaps, StringGrid3 points, StringGrid4 lines, StringGrid5 function lines,
// StringGrid6 shapes, StringGrid2 texts.
enum class PictureTable { Bitmaps = 0, Points, Lines, FunctionLines, Shapes, Texts };
inline constexpr int kPictureTableCount = 6;

// Column counts that the editor gives its tables.
inline constexpr int kBitmapColumns = 17;
inline constexpr int kPointColumns = 7;
inline constexpr int kLineColumns = 12;
inline constexpr int kFunctionLineColumns = 15;
inline constexpr int kShapeColumns = 11;
inline constexpr int kTextColumns = 7;

// Rows of one function line in the function-line table.
inline constexpr int kFunctionLineRows = 10000;

// Marker line that ends a text's RTF in the file.
inline const QString kTextEndMarker = QStringLiteral("#Konec#");

// Cell values of the bitmap table.
inline const QString kLayerTop = QStringLiteral("Horni");
inline const QString kLayerBottom = QStringLiteral("Dolni");
inline const QString kTransparent = QStringLiteral("Pruhled");
inline const QString kOpaque = QStringLiteral("Nepruhled");
// Cell 0 of the text that shows the point names.
inline const QString kPointNamesText = QStringLiteral("Body");

class PictureDocument {
public:
    PictureDocument();

    PictureHeader header;
    int pointCount = 0;           // complete rows of the point table
    bool reversedX = false;       // the file's line table had a negative column count
    bool shapeSignFlag = false;   // write row 1's fill style negated
    bool pointNamesShown = false; // a text row marked "Body" was read

    const TextTable& table(PictureTable t) const { return m_tables[index(t)]; }
    TextTable& edit(PictureTable t);
    std::uint64_t revision(PictureTable t) const { return m_revisions[index(t)]; }

private:
    static int index(PictureTable t) { return static_cast<int>(t); }
    std::array<TextTable, kPictureTableCount> m_tables;
    std::array<std::uint64_t, kPictureTableCount> m_revisions{};
};

// The cells a new bitmap object starts with in its row: on top, opaque,
// 100 %, no skew or rotation, neutral brightness and contrast (cells 4 and 7
// to 14).
void setNewBitmapCells(TextTable& bitmaps, int row);

// Whether the axis frame, its marks and labels are drawn ("Axis"), as the
// bitmap table keeps it in row 1's cell 16: "True" or a cell that was never
// written (an empty one, no row 1) draws them, any other text does not.
bool axisShownByBitmaps(const TextTable& bitmaps);
// Cell 16 of every row := "True" or "False": the table says the same
// wherever it is read from.
void setAxisCells(TextTable& bitmaps, bool shown);

// The column headings (row 0) that the editor shows over a table; tables
// without headings and columns the table does not have are left alone.
void setColumnHeadings(PictureTable which, TextTable& table);

// The new, empty picture: header defaults, the tables sized and headed as a
// reset leaves them (150 751 lines when saved at once).
PictureDocument newPicture();

// Whether row `row` of a picture table has text in every cell of `cols`, or
// of columns `from` to `to`.
inline bool filled(const TextTable& t, int row, std::initializer_list<int> cols) {
    for (int c : cols)
        if (t.cell(c, row).isEmpty()) return false;
    return true;
}
inline bool filled(const TextTable& t, int row, int from, int to) {
    for (int c = from; c <= to; ++c)
        if (t.cell(c, row).isEmpty()) return false;
    return true;
}

} // namespace tabulo::presentation
