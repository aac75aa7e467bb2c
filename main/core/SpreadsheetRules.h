#pragma once
// The rules of editing the data grid in a spreadsheet that need no window:
// cell names, the names the exchange uses, the block of filled cells read
// back, and the names given to unnamed rows and columns.

#include "main/core/FlatOdsFile.h"
#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo {

// The sheet name of cell (row, column), both 1-based: columns 1..702 are
// A..Z, AA..ZZ; a column <= 0 gives "A", one >= 703 gives "ZZ".
QString ExcelCellName(int row, int column);

// `path` with the four characters from where its file name's extension
// starts removed and `ext` appended ("x.dat" -> "x.xls", "book.xlsx" ->
// "bookx.dat", "New" -> "New.xls"). A dot in a folder name is no extension.
QString withFourCharacterExtension(const QString& path, const QString& ext);

// The title of the exported document: "Tabulo export/import Excel  " and the
// data file's name with ".xls".
QString exportCaption(const QString& dataFileName);

// The exchange file for a data file: its base name with ".fods" ("x.fods").
QString exchangeFileName(const QString& dataFileName);

struct SheetBlock {
    int cols = 1;
    int rows = 1;
};
// The block of filled cells around A1: grown to the right and downwards
// while the next column or row holds a filled cell next to the block
// (diagonal neighbours included). An empty A1 alone is a block of 1 x 1.
SheetBlock filledBlockAroundA1(const SheetCells& sheet);

// Reads the sheet into the whole grid (its present row and column counts).
void ExcelToGrid(const SheetCells& sheet, TextTable& grid);

// Every data row whose name (blanks removed, at most 80 characters looked
// at) is empty gets its row number, every data column whose name is empty
// its column number.
void numberUnnamedRowsAndColumns(TextTable& grid);

// The grid as it reads back from a sheet nobody changed.
TextTable sheetRoundTrip(const TextTable& grid);

} // namespace tabulo
