#pragma once
// xyz tables between text and numbers. A table comes in as the text table a
// matrix-file reader fills (row 0 the x values, column 0 the y values, the
// body z) or as three picked columns of a data matrix; it goes out as text
// (15 significant digits) only for files and the matrix hand-off.

#include "plot3d/core/numerics/ColumnPicking.h"
#include "plot3d/core/numerics/XyzTable.h"
#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo::plot3d {

// The header check's messages of the two windows.
inline const QString kViewerMissingHeaderText = QStringLiteral("Missing data in vectors X or Y");
inline const QString kShapeMissingHeaderText = QStringLiteral("Missing any x or y in xyzTab");

// Said after the header check's or the conversion's message when some
// column or row name of the table read is a name, not a number: the user
// picked a data matrix where an xyz table belongs.
inline const QString kDataMatrixNotXyzText =
    QStringLiteral("The file is a data matrix, not an xyz table: the names of an xyz table's columns "
                   "are its x values and the names of its rows its y values.");

struct XyzConversion {
    XyzTable table;
    QString error;            // "" when the table converted
    bool missingData = false; // some body cell is empty
    PickingSummary picking;   // picking: what became of the data rows
    bool ok() const { return error.isEmpty(); }
};

// Converts the text table as read: every header value, blanks removed, must
// be present (else `missingHeaderText`) and a number, and so must every body
// cell that is not blank (else the conversion message of the cell). Blank
// body cells are missing values. Cell (0, 0) is ignored. When a header value
// is text, the message goes on with kDataMatrixNotXyzText on a line of its
// own.
XyzConversion xyzFromText(const TextTable& grid, const QString& missingHeaderText);

// The table as text: (nx + 1) x (ny + 1) cells, (0, 0) empty, every value in
// the general form of 15 significant digits, a missing value "".
TextTable xyzToText(const XyzTable& table);

inline const QString kNoCompleteRowText =
    QStringLiteral("No data row holds all of X, Y and Z: there are no points to show");

// The points table of three columns (1-based) of a data matrix. Rows whose X,
// Y or Z cell is blank are left out (and counted); a kept cell that is not a
// number stops with its conversion message, and no row kept at all with
// kNoCompleteRowText.
XyzConversion pickedXyzTable(const TextTable& data, int xColumn, int yColumn, int zColumn);

// What the picking did to the rows, where it did more than put each row on a
// point of its own; "" where it did not. Clauses joined by "; ":
// - "2 of 31 rows merged into a later row with the same X and Y", or, where
//   rows differing in X or Y were merged, "596 of 1000 rows merged into a
//   later row with X and Y within 0.1 % of a neighbouring value (largest gap
//   joined: X 0.2, Y 0.1)";
// - where no row was merged but different values were drawn as one: "X or Y
//   values within 0.1 % of a neighbouring value joined (largest gap: X 0.2)";
// - "3 rows left out for an empty X, Y or Z cell".
QString pickingNote(const PickingSummary& picking);

// `text` followed on a line of its own by the picking's note and the number
// of points: "Examine\n2 of 31 rows merged into a later row with the same X
// and Y: 29 points". `text` alone where the note is "".
QString withPickingNote(const QString& text, const PickingSummary& picking);

// The fit's report: "Interpreted variability = 45.69 %", then "Fitted to 404
// points" and, where the points were picked, the note in brackets.
QString fitReportText(const QString& variability, int points, const QString& note);

} // namespace tabulo::plot3d
