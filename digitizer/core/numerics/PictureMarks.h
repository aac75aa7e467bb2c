#pragma once
// The axis marks kept on the picture, so that turning, zooming and shifting
// the picture in the view changes no value read off it: the marks move and
// turn with the picture. Positions are pixels; a pixel's number names its
// centre.

#include "digitizer/core/numerics/AxisCalibration.h"
#include "digitizer/core/numerics/DigitiserLayout.h"

namespace tabulo::digitizer {

// Where the picture stands in the view: the source square (the view's side)
// turned by `angle` about its centre onto a square of `turnedSide` pixels
// (the turned picture), which is stretched into `target` of the view.
struct ViewTransform {
    int side = 0;       // the view's side, and the source square's
    int angle = 0;      // tenths of a degree, counter-clockwise on the screen
    int turnedSide = 0; // side of the turned picture
    Edges target;       // where the turned picture is stretched, in view pixels
};

// The picture as loaded: unturned, unzoomed, unshifted.
ViewTransform identityTransform(int side);

struct PicturePoint {
    double x = 0;
    double y = 0;
};

// The source-square point under view pixel (u, v), and the view pixel over a
// source-square point.
PicturePoint viewToPicture(const ViewTransform& t, double u, double v);
PicturePoint pictureToView(const ViewTransform& t, double x, double y);

// The four marks on the picture. Each is a point on the line of its mark;
// the x marks' lines run along the columns, the y marks' along the rows of
// the view in which the picture was turned by `angle` (the turn at which the
// marks were last set): there x depends on the horizontal position alone and
// y on the vertical one, as the calibration means.
struct PictureMarks {
    PicturePoint left, right, top, bottom;
    int angle = 0;
};

// The marks set in view `t` at view pixels `marks` (the x marks where their
// lines meet the view's bottom row, the y marks where theirs meet its left
// column).
PictureMarks marksOnPicture(const AxisMarks& marks, const ViewTransform& t);
// Where the marks' lines meet the view's bottom row (x marks) and left column
// (y marks) in view `t`; outside the view where the picture was shifted so.
AxisMarks marksInView(const PictureMarks& marks, const ViewTransform& t);

// View pixel (u, v) of view `t` and the marks as the view in which the marks
// were set would show them, up to scale and shift, which the calibration's
// interpolation does not see: a point of the picture gives the same values
// at any turn, zoom and shift.
struct MarkFrame {
    double u = 0, v = 0; // the pixel
    AxisMarks marks;
};
MarkFrame inMarkFrame(double u, double v, const PictureMarks& marks, const ViewTransform& t);

} // namespace tabulo::digitizer
