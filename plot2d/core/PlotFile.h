#pragma once
// A ".plt" or ".dat" file as the plot windows read it: the data matrix, the
// title markers of line 1, the fixed axis ranges of line 2 and the LINE
// section kept as a table of overlay blocks.

#include "shared/core/LineTable.h"
#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo::plot2d {

// Title markers (substrings anywhere in line 1).
inline const QString kMarkerPoints = QStringLiteral("#$&");  // point marks, MultiPlots off
inline const QString kMarkerSpokes = QStringLiteral("&$#");  // circles joined to the origin
inline const QString kMarkerCircles = QStringLiteral("$&#"); // circle marks with Connect

// Rows kept free below the longest LINE block: pixel x, y and text of the
// last overlay label of a block, first for the screen, then for the bitmap.
inline constexpr int kLineLabelRows = 6;

struct PlotFile {
    TextTable data;      // column names in row 0, object names in column 0, "Vexa" at (0,0)
    LineTable lineTable; // "LINE" at (0,0); one column per block header; row 0 the count
    int lineMaxCount = 0;

    bool markerPoints = false;
    bool markerSpokes = false;
    bool markerCircles = false;

    bool fixedXRange = false;
    bool fixedYRange = false;
    double fixedXMin = 0.0, fixedXMax = 0.0;
    double fixedYMin = 0.0, fixedYMax = 0.0;

    // Body cells (and LINE coordinates) that are neither empty, "-" nor a
    // number; they are drawn as missing values.
    int nonNumericCells = 0;

    int colCount() const { return data.colCount(); } // n + 1
    int rowCount() const { return data.rowCount(); } // m + 1
};

enum class PlotReader { PlotWindow, ImplicitWindow };

struct PlotReadResult {
    bool ok = false;    // the columns may be offered for plotting
    bool fatal = false; // nothing usable was read (the message has been shown)
};

// Reads `fileName` into `file`, replacing everything it held. Marker problems
// are shown (the first two of a read) and make ok false; a file that cannot be
// read, a bad count or a range field that is not a number shows one message.
// Cells that are not numbers are reported once per load and read as missing;
// LINE blocks with a negative count are read empty, with one warning.
// The implicit-curve window does not use the "#$&" marker.
PlotReadResult ReadPlotFile(const QString& fileName, PlotFile& file,
                            PlotReader reader = PlotReader::PlotWindow);

// Error box of the plot readers: code 1 "Column " + name + "    Row " + row +
// "   " + text, code 2 "Row " + row + "   " + text.
void ShowPlotReadError(int code, const QString& name, int row, const QString& text);

// True when a data or LINE cell holds a value that drawing can use: empty, a
// lone "-" (missing) or a number give true.
bool isMissingOrNumber(const QString& cell);

} // namespace tabulo::plot2d
