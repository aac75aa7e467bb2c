#pragma once
// Edits of a whole data matrix (names in row 0 and column 0) and the
// tab-separated block text that spreadsheets exchange on the clipboard.

#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tabulo::ledgerly {

// Inserts `count` empty rows (columns) before table row (column) `at`; names
// of the new rows (columns) are empty. `at` may equal the count (append).
void insertRows(TextTable& table, int at, int count);
void insertColumns(TextTable& table, int at, int count);
// Removes `count` rows (columns) from `at` on, clipped to the table.
void removeRows(TextTable& table, int at, int count);
void removeColumns(TextTable& table, int at, int count);

// The cells of a rectangle as text: cells separated by TAB, every row ended
// by CR LF (what spreadsheets and the program's own paste accept).
QString blockToText(const TextTable& table, int col, int row, int cols, int rows);

// A block parsed from clipboard text: TAB separates cells; CR LF, LF or CR end
// rows; a final row end adds no row. Short rows are padded with "" to the
// widest row, so the block is rectangular.
using Block = std::vector<QStringList>;
Block parseBlockText(const QString& text);
int blockWidth(const Block& block);

// "1,5" becomes "1.5" when the text is a number written with a decimal comma
// (one comma, no point); every other text is returned unchanged.
QString decimalCommaToPoint(const QString& cell);

// A printable listing: the name, the size, then the matrix in blocks of
// columns that fit `width` characters, row names on the left.
QStringList matrixListing(const TextTable& table, const QString& name, int width = 100);

} // namespace tabulo::ledgerly
