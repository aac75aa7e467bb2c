#pragma once
// The flat OpenDocument spreadsheet (".fods": the whole document in one XML
// file) through which a data grid goes to the spreadsheet program and back.
//
// Writing: grid cell (c, r) becomes sheet cell (c + 1, r + 1) of one table; a
// cell the strict number parser reads is a float cell, any other a string
// cell. Reading: the first table, honouring repeated rows and columns and
// covered cells; a numeric cell (float, percentage, currency) gives
// FloatToStr of its value, any other its text.

#include "shared/core/TextTable.h"

#include <QString>
#include <vector>

namespace tabulo {

// The limits of a sheet; cells beyond them are not read.
inline constexpr int kSheetMaxColumns = 16384;
inline constexpr int kSheetMaxRows = 1048576;
// The most cells a read keeps: repeated cells could otherwise describe far
// more cells than memory holds.
inline constexpr long long kSheetMaxCells = 1LL << 25;
// The most characters of text the cells of a sheet hold together (each
// repeated cell counted): a short file can describe gigabytes of text.
inline constexpr long long kSheetMaxText = 1LL << 28;

// A sheet as read: row r (0 = sheet row 1) holds its cells up to its last
// filled one; rows after the last filled row are not kept.
class SheetCells {
public:
    const QString& cell(int col, int row) const;
    int rowCount() const { return int(m_rows.size()); }
    int colCount(int row) const { return int(m_rows[size_t(row)].size()); }
    std::vector<std::vector<QString>>& rows() { return m_rows; }

private:
    std::vector<std::vector<QString>> m_rows;
};

struct FodsResult {
    bool ok = false;
    QString error;   // why not, in words for the user
    QString warning; // after a read that kept what it could: what it left out
};

// Writes `grid` as a flat ODF spreadsheet with `title` as the document title,
// through a save file (an existing file stays whole on failure).
FodsResult writeFods(const QString& path, const TextTable& grid, const QString& title);

// Reads the first table of a flat ODF spreadsheet. A file that is no such
// spreadsheet or breaks off, a repeat count beyond INT_MAX, and a sheet of
// more than kSheetMaxCells cells or kSheetMaxText characters give ok false,
// an error and an empty sheet. A cell's text is cut to kLongestCellText
// characters, and the warning says how many cells were cut.
FodsResult readFods(const QString& path, SheetCells& sheet);

// The text a cell comes back as after a round trip through a sheet: a number
// becomes FloatToStr of its value, any other text stays.
QString sheetRoundTripText(const QString& cell);

} // namespace tabulo
