#pragma once
// The display list of a plot window: six tables laid out as the object tables
// of the presentation's picture description (bitmaps, texts, points, lines,
// function lines, shapes), filled while the plot is drawn on screen and
// written out when the plot is exported. Row 0 of each table is its heading;
// rows 1.. hold the objects.

#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo::plot2d {

// Export tags of line vertices: first and further vertices of data lines,
// of spline samples, and overlay vertices.
inline const QString kTagDataFirst = QStringLiteral("31");
inline const QString kTagDataNext = QStringLiteral("32");
inline const QString kTagSplineFirst = QStringLiteral("21");
inline const QString kTagSplineNext = QStringLiteral("22");
inline const QString kTagOverlay = QStringLiteral("12");

struct DisplayList {
    TextTable bitmaps;       // 7 columns
    TextTable texts;         // 7 columns; rows 1-2 the axis captions, overlay labels from row 3
    TextTable points;        // 7 columns, one row per mark
    TextTable lines;         // 12 columns, one row per polyline vertex
    TextTable functionLines; // 15 columns
    TextTable shapes;        // 11 columns

    int lineNumber = 0; // last line number given
    int lineRows = 0;   // rows used in `lines`
    int pointRows = 0;  // rows used in `points`
    int textRows = 2;   // last row used in `texts`

    // The counts the export sizes its tables from, copied at the end of every
    // screen drawing.
    int pointCount = 0;
    int lineCount = 0;

    // Empty tables with their column counts and one row each.
    void reset();
    // Start of a screen drawing: numbering and row use start again.
    void beginDrawing();

    int newLine() { return ++lineNumber; }
    void addLineVertex(const QString& name, int line, const QString& x, const QString& y, const QString& tag,
                       int colourCode, int penWidth = 1);
    void addPoint(const QString& name, const QString& x, const QString& y, const QString& size,
                  int colourCode);
    // An overlay label at (x, y) in data units (the caller skips blank labels).
    void addText(const QString& x, const QString& y, const QString& rtf);
    // Blanks the overlay labels (rows 3..textRows) and sets textRows to 2.
    void clearOverlayTexts();
    void copyCounts() {
        pointCount = pointRows;
        lineCount = lineRows;
    }
};

} // namespace tabulo::plot2d
