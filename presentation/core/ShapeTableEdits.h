#pragma once
// What the shapes panel and mouse editing do to the shape table. Shape k is
// its head row, the first row whose cell 1 is k (centre in cells 2 and 3,
// colour 4, fill 5, kind 8, border 9, pen 10), followed by its vertex rows,
// the next rows with cell 1 = k and the offsets from the centre in cells 6
// and 7 (axis units; a positive vertical offset lies below the centre).
// Coordinates that the mouse writes have 8 significant digits.

#include "presentation/core/MouseMapping.h"
#include "shared/core/TextTable.h"

#include <QPointF>
#include <QString>
#include <optional>

namespace tabulo::presentation {

inline constexpr int kShapeTableMinRows = 11;

// The rows of shape `n`: every row whose cell 1 is `n` as text.
bool isShapeRow(const TextTable& shapes, int row, int n);
// The head row of shape `n`, else the first row with an empty cell 1;
// none when neither exists.
std::optional<int> shapeHeadOrFreeRow(const TextTable& shapes, int n);
// The largest shape number in cell 1 (0 when there is none).
int largestShapeNumber(const TextTable& shapes);
// Every row with an empty cell 0 gets its row number as name.
void nameShapeRows(TextTable& shapes);

// A new shape as the mouse creates it from the panel's settings.
struct NewShape {
    int number = 1;     // the shape selector
    QPointF centre;     // axis units
    int colourCode = 0; // the pressed colour button (1 to 8), 0 when none is pressed
    int fillCode = 0;   // the pressed fill button, 0 when none
    bool border = false;
    int borderPen = 1;
    int kind = 0;      // 0 ellipse, 1 pie, 2 arc, n >= 3 a regular n-gon
    double size = 100; // the size spin: the shape is size / 5 pixels from its centre
    double angle = 0;  // degrees of a polygon's first corner, clockwise on the picture
};

// Writes the head row into `row` and the vertex rows after it. Rows after
// it that belong to another shape are moved down, never overwritten; rows of
// shape `number` beyond the new ones are emptied. A table of fewer than 10
// rows is given 11.
void createShape(TextTable& shapes, int row, const NewShape& shape, const WindowMapping& mapping);

// Deletes shape `n` by compacting the table from the top: free rows and the
// rows of shape n are dropped, the shapes above n are renumbered down by 1,
// the rows after the kept ones are emptied and named, the row count is the
// first free row + 1 but at least 11, and the first free row gets kind "0".
// Returns that free row.
int deleteShape(TextTable& shapes, int n);

// Multiplies the vertex offsets of shape `n` by `percent` / 100 (general
// format). When a cell is no number nothing changes and its text is returned.
std::optional<QString> zoomShape(TextTable& shapes, int n, double percent);

// Turns the vertices of the shape whose head row is `head` by `step`
// radians, on the stored offsets: the two box corners of an ellipse (kind 0),
// the start and end points of a pie or arc (kinds 1 and 2, put on the first
// corner's radius), every vertex of a polygon. False, with nothing changed,
// when a needed cell is no number.
bool rotateShape(TextTable& shapes, int head, int kind, double step);

// Reshapes the shape of `head` by moving one vertex to the axis position
// `at`: the first box corner (kind 0), the third vertex (kinds 1 and 2), row
// `nearestRow` (polygons). False, with nothing changed, when the head has no
// centre or the vertex row is missing.
bool reshapeShape(TextTable& shapes, int head, int kind, int nearestRow, QPointF at);

// The vertex rows of the shape whose head row is `head` (rows after it with
// its number and both offsets), nearest to the pointer in window pixels:
// each vertex at the centre's pixel plus its offsets in pixels.
NearestSearch nearestShapeVertex(const TextTable& shapes, int head, const WindowMapping& mapping,
                                 QPoint pointer);

} // namespace tabulo::presentation
