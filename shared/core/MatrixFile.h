#pragma once
// The matrix text file of the package (".dat", ".plt", ".sim") and its
// ";"-separated ".csv" form.
//
// Layout (column-major): line 1 a title; line 2 the column count n in
// characters 1-10 (a ".plt" may carry axis-range fields in 11-90); line 3 the
// row count m; per column a 20-character name line and m value lines of 10
// characters followed by "#"; then m row-name lines of 20 characters followed
// by "#"; then optionally a "LINE" section (".plt") or a nine-line settings
// trailer (".sim").

#include "shared/core/LineTable.h"
#include "shared/core/TextTable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace tabulo {

// The longest text a cell of a matrix keeps when it is read from a file of
// another program (a ".csv" field, a spreadsheet cell): longer texts are cut.
inline constexpr qsizetype kLongestCellText = 255;

// What a matrix file holds besides the matrix, kept so that a ".plt" or ".sim"
// saved again to its own type loses nothing.
struct MatrixFileExtras {
    QString title;      // line 1
    QString axisFields; // characters 11.. of line 2 (plot axis ranges)
    // The "LINE" line and every line after it, as read, one line a cell of
    // column 0 (a plot's section can have millions of lines).
    TextTable lineSection;
    TextTable
        trailer; // lines after the row names that are not a LINE section (".sim" settings), the same way
};

struct MatrixReadResult {
    bool ok = false;      // false when any problem was found
    bool fatal = false;   // the file could not be read at all (missing, bad count, garbage)
    int problemCount = 0; // bad markers counted
    QString error;        // message of a fatal failure (already shown unless `quiet`)
    QString firstProblem; // the first problem's message, as its box words it (kept also when `quiet`)
    // The warnings of a read that took the file only in part or changed what
    // it holds (text in the data area, cells cut), shown unless `quiet`:
    // saving the matrix over the file would lose what the read did not take.
    QStringList warnings;
    // LINE blocks whose header count is negative: read as empty blocks (no
    // problem; the plot windows say so). The first one's block number.
    int negativeLineBlocks = 0;
    int firstNegativeLineBlock = 0;
    // Lines of the LINE section, its "LINE" line included (0: none).
    qsizetype lineSectionLines = 0;
};

struct MatrixReadOptions {
    bool quiet = false; // do not show messages (the caller reports)
    // false: the extras get no copy of the LINE section's lines (a reader
    // that has the line table needs none).
    bool keepLineSection = true;
    // Empty rows below the longest LINE block of the line table (the plot
    // windows keep labels there).
    int lineTableSpareRows = 0;
    // Shows one of the first two problems of a read; ShowReadError when empty
    // (the plot windows word their messages a little differently).
    std::function<void(int code, const QString& name, int row, const QString& text)> reportProblem;
    // A file that ends before the values, row names or LINE lines it
    // declares is a problem, said once with the file's name and the place
    // (the plot windows; the main program reads such cells as empty).
    bool endsEarlyIsProblem = false;
};

// Reads a matrix text file into `table` (ColCount n + 1, RowCount m + 1, cell
// (0,0) "Vexa") and its LINE section into `lineTable` (cell (0,0) "LINE", one
// column per block). Both tables are cleared first. Bad markers are reported
// through ShowReadError, the first two of a read only, and make ok false while
// the rest is read. A fatal failure (file missing, a count that is not a
// number or does not fit the file) shows one message and leaves both tables
// empty: no half-loaded matrix reaches the caller.
MatrixReadResult ReadMatrixFile(const QString& fileName, TextTable& table, LineTable& lineTable,
                                MatrixFileExtras* extras = nullptr, const MatrixReadOptions& options = {});
// The same with the LINE section as a rectangular table (RowCount the
// longest block + 1 + the spare rows).
MatrixReadResult ReadMatrixFile(const QString& fileName, TextTable& table, TextTable& lineTable,
                                MatrixFileExtras* extras = nullptr, const MatrixReadOptions& options = {});

// Reads the ";"-separated form: UTF-8 when its bytes are valid UTF-8 (what
// Linux programs write), otherwise Windows-1250. Text in the data area gives
// one warning, and cells of more than kLongestCellText characters, which are
// cut, another. A cell that looks numeric but is not a number is a fatal
// failure, and so is a file whose cells are separated otherwise: its first
// line holds a "," outside double quotes and no ";" outside them (R's
// write.csv), or no line holds a ";".
MatrixReadResult ReadCsvFile(const QString& fileName, TextTable& table,
                             const MatrixReadOptions& options = {});

// Writes `table` as a matrix text file; line 1 is `title` (the main program
// writes the file's own path). Values that do not fit 10 characters are
// re-formatted to fit when numeric, cut when text. With `extras`, the axis
// fields, LINE section and trailer are written back. Returns false with a
// message in `error` (nothing shown) when the file cannot be written; the old
// file then stays whole.
bool WriteMatrixFile(const QString& fileName, const TextTable& table, const QString& title,
                     const MatrixFileExtras* extras = nullptr, QString* error = nullptr);

bool WriteCsvFile(const QString& fileName, const TextTable& table, QString* error = nullptr);

// The value field of a matrix text file: the cell's first "," made ".", a
// numeric text longer than 10 re-formatted to fit, a text cut to 10,
// right-aligned in 10.
QString matrixValueField(const QString& cell);

// What the fields of a matrix text file (and of the hand-off text) cut of
// `table`: names longer than 20 characters, cells longer than 10 (a number
// fitted to fewer digits, a text cut), one line each, saying which and to
// how many characters, the first ten and then how many more; with
// `heading` before them. Empty when nothing is cut.
QString fieldCutNotice(const TextTable& table, const QString& heading);

// Error box of the readers: code 1 "Column " + name + "    Row " + row + " " + text;
// code 2 "Row " + row + "   " + text.
void ShowReadError(int code, const QString& name, int row, const QString& text);

// True when every character is a blank, "+", ",", "-", ".", a digit, "E" or "e".
bool looksNumeric(const QString& cell);

// Fits numeric body cells to the 10-character field of the matrix files
// without rounding them further: a cell whose value equals that of the same
// cell of `before` (the matrix as it went to a spreadsheet) takes that
// cell's text back; any other keeps its own text, blanks removed, where it
// fits, else as many digits as the field holds; |x| <= 1e-30 gives "0".
// Returns true when a text cell was found (one warning is shown then).
// A cell that looks numeric but is not a number stops with false in `ok`.
bool NormalizeNumericCells(TextTable& table, bool* ok = nullptr, const TextTable* before = nullptr);

// The head of a report ("TempResult.txt", "TempDat.txt"): two empty lines,
// "Date: ... Time: ...", an empty line, 77 "*", the title, 77 "*", two empty lines.
QStringList reportHead(const QString& indentedTitle);
// The same at a given time (for runs that write their report off the
// window's thread, which asks the clock before it starts them).
QStringList reportHead(const QString& indentedTitle, const QDateTime& now);
// The date and the time as reports and plot titles print them (the short
// date format of the user's locale, "HH:mm:ss").
QString reportDateText(const QDate& date);
QString reportTimeText(const QTime& time);

// Writes the data listing "TempDat.txt" of `table` loaded from `dataFileName`
// (UTF-8 after a byte-order mark when Windows-1250 cannot carry its names).
bool ListData(const QString& listingPath, const TextTable& table, const QString& dataFileName,
              QString* error = nullptr);

} // namespace tabulo
