#pragma once
// Linear axes of a plot picture: two marks per axis, in view pixels, and the
// values typed for them. x depends on the horizontal position alone and y on
// the vertical one; either scale may run either way.

#include <optional>

namespace tabulo::digitizer {

struct AxisMarks {
    double uL = 0; // left x mark
    double uR = 0; // right x mark
    double vT = 0; // top y mark
    double vB = 0; // bottom y mark
};

struct AxisValues {
    double left = 0;   // x at the left mark
    double right = 0;  // x at the right mark
    double top = 0;    // y at the top mark ("high y")
    double bottom = 0; // y at the bottom mark ("low y")
};

struct PlotPoint {
    double x = 0;
    double y = 0;
};

// The plot point of view pixel (u, v) by linear interpolation (and
// extrapolation) between the marks of each axis. No point when the two marks
// of an axis coincide: that axis has no scale.
std::optional<PlotPoint> pixelToValue(double u, double v, const AxisMarks& marks, const AxisValues& values);

} // namespace tabulo::digitizer
