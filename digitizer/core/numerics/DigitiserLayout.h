#pragma once
// Geometry of the digitiser window, a pure function of the screen height S
// (the window was designed for S = 600 and scales with it): the square panel
// with the picture view, the axis markers and their value boxes, the zoom and
// turn sliders and the eye. Positions inside the panel are panel pixels.

#include "digitizer/core/numerics/AxisCalibration.h"

namespace tabulo::digitizer {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    int centreX() const { return left + width / 2; }
    int centreY() const { return top + height / 2; }
    bool operator==(const Box&) const = default;
};

struct DigitiserLayout {
    int screenHeight = 0;
    int d = 0; // panel side
    int p = 0; // picture view side
    int r = 0; // eye radius; the eye's hole is 2r + 1 wide
    int eyeHole = 0;
    int guide = 2; // thickness of the guide lines shown while a marker is dragged

    Box panel;               // in the window
    Box toolColumn;          // the group boxes and the table, left of the panel
    Box view;                // in the panel
    int coordinateTop = 0;   // top of the "x = " and "y = " lines
    int coordinateShift = 0; // the "y = " line stands this far right of the "x = " line

    // Markers and their value boxes in their start positions.
    Box topMarker, bottomMarker, leftMarker, rightMarker;
    Box topEdit, bottomEdit, leftEdit, rightEdit;

    // Zoom slider (vertical, right of the view) at rest: an arrow, a gap,
    // four letters, a gap, an arrow.
    Box zoomSlider;
    int zoomLabelHeight = 0;
    static constexpr int kZoomGapAfterFirst = 10;
    static constexpr int kZoomGapBeforeLast = 12;
    // Turn slider (horizontal, above the view) at rest: arrow, label, arrow.
    Box turnSlider;
    int turnArrowWidth = 0;
    int turnLabelWidth = 0;
};

// The layout for a screen `screenHeight` pixels high in a window
// `windowWidth` pixels wide (0: unknown). The panel stands where a 4:3 screen
// puts it; on other screens its left edge is held inside the window.
DigitiserLayout layoutDigitiser(int screenHeight, int windowWidth = 0);

// Start marks of the axes in view pixels: a tenth of the view from each end.
AxisMarks initialMarks(const DigitiserLayout& layout);

// Where a marker's centre goes when it is pressed at `pos` (along its axis,
// in panel pixels): under the press when the press lies strictly inside the
// view's extent [viewStart, viewEnd], otherwise on the nearer edge.
int markerCentreForPress(int pos, int viewStart, int viewEnd);
// The mark a released marker sets: the guide line's position relative to the
// view. The vertical guide's left edge stands `guide` left of the marker's
// centre; the horizontal guide's top edge `guide` + 1 above it.
double xMarkForCentre(int centre, int viewLeft, int guide);
double yMarkForCentre(int centre, int viewTop, int guide);

// The sliders follow the grabbed label: `offset` is the pointer's position
// within that label (y for the zoom slider, x for the turn slider), as a
// press or a move reports it. Each slider stays within the view's extent,
// clear of the other slider's row, and the ends of its travel stand for its
// middle running to a hundredth of the view short of the view's edges, so
// they give just under 1.5 and just over 0.5 of zoom and just under 10
// degrees of turn.
//
// Zoom slider: a press moves its top by `offset` only when the slider then
// lies strictly within the view's height; a drag moves it by `offset`, held
// between view top + 1 and view bottom - its height - 1.
bool zoomSliderInside(int top, const DigitiserLayout& layout);
int zoomSliderTopAfterPress(int top, int offset, const DigitiserLayout& layout);
int zoomSliderTopAfterDrag(int top, int offset, const DigitiserLayout& layout);
// Turn slider: the label's middle goes under the pointer. A press moves it
// only when it then lies strictly within the view's width; a drag is held
// between view left + 1 and view right - its width - 1.
bool turnSliderInside(int left, const DigitiserLayout& layout);
int turnSliderLeftAfterPress(int left, int offset, const DigitiserLayout& layout);
int turnSliderLeftAfterDrag(int left, int offset, const DigitiserLayout& layout);

// Zoom factor of a zoom slider whose top stands at `top`: 1 at rest, larger
// upwards, just under 1.5 and just over 0.5 at the ends of its travel, in
// proportion between.
double zoomForSliderTop(int top, const DigitiserLayout& layout);
// Turn angle in tenths of a degree of a turn slider whose left edge stands at
// `left`: 0 at rest, negative right of rest (the picture turns clockwise),
// just under 10 degrees either way at the ends of its travel.
int angleForSliderLeft(int left, const DigitiserLayout& layout);

// The rectangle of the view buffer (w x h) into which the whole turned
// picture is stretched for a view W x H, zoom z and pan (ox, oy); edges
// rounded to the nearest pixel, halves to even.
struct Edges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Edges&) const = default;
};
Edges viewTargetRect(int w, int h, int viewW, int viewH, double z, int ox, int oy);

// Position of the eye centred on (u, v) in a view of side p: its square hole
// and four arms that run from the hole to the view's edges. Boxes in view
// pixels; an arm that would have no length has width or height 0.
struct EyeGeometry {
    Box hole, left, right, up, down;
};
EyeGeometry eyeGeometry(int u, int v, int r, int p);

} // namespace tabulo::digitizer
