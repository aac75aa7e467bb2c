#pragma once
// The LINE section of a plot file read as overlays: blocks come in pairs (an
// X block and a Y block) describing polylines in data units, with "NewLine"
// rows starting a new polyline and "TEXT" rows putting a label at a point.
//
// Block rows: 1 the role ("X" or "Y"), 2 the X column index or "all", 3 the Y
// column index or "all", 4 the colour code, 5.. coordinates, "NewLine" or
// "TEXT" + label.

#include "shared/core/LineTable.h"

#include <QString>
#include <optional>
#include <vector>

namespace tabulo::plot2d {

struct OverlayPair {
    int xBlock = 0;
    int yBlock = 0;
    bool operator==(const OverlayPair&) const = default;
};

// The pairs the scan reports for the plotted columns, in order (event 1, 2,
// ...). A pair once held is reported again at every later column until
// another replaces it; the drawing rule below removes the repeats.
std::vector<OverlayPair> overlayEvents(const LineTable& lineTable, int xColumn, int yColumn);

// Rows 5..count of the X block all have a non-empty X cell and Y cell.
bool overlayContentComplete(const LineTable& lineTable, OverlayPair pair, int lineMaxCount);

// Tracks the pair drawn last in one redraw of one Y column: a pair is drawn
// only when both of its blocks differ from the last one's and its content is
// complete. The screen and the paper use the same rule, so a print shows what
// the screen shows.
class OverlayDrawRule {
public:
    bool shouldDraw(const LineTable& lineTable, OverlayPair pair, int lineMaxCount);
    void reset() { m_last = {}; }
    OverlayPair last() const { return m_last; }

private:
    OverlayPair m_last;
};

// Colour code of the X block's row 4: screen pen and presentation colour code.
// Codes other than 0, 1, 2 and 4 leave the pen and the code as they are.
enum class OverlayPen { Unchanged, Black, Blue, DarkGreen, Red };
struct OverlayColour {
    OverlayPen pen = OverlayPen::Unchanged;
    int presentationCode = 0; // 0 when unchanged
};
OverlayColour overlayColour(const QString& code);

struct OverlayVertex {
    double x = 0.0;
    double y = 0.0;
    QString xText; // the cells as read, for the display list
    QString yText;
};

struct OverlayPolyline {
    std::vector<OverlayVertex> vertices; // may be empty (a label-only run)
};

struct OverlayLabel {
    int polyline = 0; // anchor vertex
    int vertex = 0;
    QString text; // characters 5 to 29 of the "TEXT" row
};

struct Overlay {
    OverlayPair pair;
    OverlayColour colour;
    std::vector<OverlayPolyline> polylines; // each starts a new line number
    std::vector<OverlayLabel> labels;       // in row order
};

// Interprets the rows of a pair. A coordinate that is not a number is a
// missing vertex. A label is anchored at the last point of its polyline, or at
// the block's first point when its polyline has none yet; a block without any
// point places no label.
Overlay interpretOverlay(const LineTable& lineTable, OverlayPair pair, int lineMaxCount);

// The rich text of an overlay label in the texts table of the display list.
QString overlayLabelRtf(const QString& label);

// The count of a block, bounded by the rows the table holds.
int overlayBlockCount(const LineTable& lineTable, int block, int lineMaxCount);

} // namespace tabulo::plot2d
