#pragma once
// What the points panel does to the point table and, for the point names, to
// the text table. A point row is complete when cells 1 to 6 (x, y, marker,
// size, colour, pen) are all filled; the table keeps the complete points
// followed by one row for the next point.

#include "presentation/core/numerics/PictureGeometry.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <functional>

namespace tabulo::presentation {

bool isCompletePoint(const TextTable& points, int row);
// Complete rows among rows 1 to row count - 1, wherever they lie.
int countCompletePoints(const TextTable& points);

// The empty cells of a new point's row: its number as name, marker "1",
// size "5", colour "8", pen "1".
void fillNewPointDefaults(TextTable& points, int row);

// Moves the complete rows up in order, whole, names and all, and drops the
// others; when a row was dropped, the rows after the kept ones become new
// points. The table is left with n + 2 rows, n the complete points (returned).
int compactPoints(TextTable& points);

// How the names of the points are measured on the picture's canvas.
struct NameMeasure {
    std::function<int(QChar)> charWidth;
    std::function<int(const QString&)> height;
};

// The drawing that the name texts are placed on: the frame and axis mapping
// of the last redraw and the picture's scale.
struct NamePlacement {
    FrameGeometry frame;
    AxisMapping mapping;
    double scale = 1.0;
};

// The RTF of a point name's text: Arial, 10 points, black.
QString pointNameRtf(const QString& name);

struct PointNamesResult {
    bool ok = true;
    QString error;     // the conversion error of a cell that is no number
    int textCount = 0; // the texts' count afterwards
};

// Adds one "Body" text per point with x and y, in point order, after the last
// text row that holds a position or a text. A point's name text lies beside
// the point, away from the centre of the frame. With a zero axis range no text
// is added. A size cell that is no number stops it before anything changes.
PointNamesResult addPointNameTexts(const TextTable& points, TextTable& texts, int textCount,
                                   const NamePlacement& place, const NameMeasure& measure);

// Removes the "Body" texts and the rows that hold neither a position nor a
// text; the kept rows move up, whole, in order, and are renumbered. Returns the
// texts' count: the last kept row with a position.
int removePointNameTexts(TextTable& texts);

} // namespace tabulo::presentation
