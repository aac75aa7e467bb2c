#pragma once
// The figures of point lines: which pixel points a line of the line table
// passes to the canvas (polyline, Bezier, cyclic Bezier), and the samples of
// a spline line.

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tabulo::presentation {

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Line kinds of the line table's column 10.
enum LineKind { kPolyline = 1, kBezier = 2, kSpline = 3, kCyclicBezier = 4 };

// One row of a line, mapped to pixels. `point` and `controls` are missing
// when their cells are empty (or give no pixel); `next` is the point of the
// next row of the table, when it has one.
struct PointLineRow {
    int kind = kPolyline;
    std::optional<PixelPoint> point;
    std::optional<std::pair<PixelPoint, PixelPoint>> controls;
    std::optional<PixelPoint> next;
};

struct PointLineFigure {
    enum class Kind { None, Polyline, Bezier } kind = Kind::None;
    std::vector<PixelPoint> points; // polyline points, or 3n + 1 Bezier points
};

// The figure of one line from its rows in table order, drawn by the kind of
// the last row. Polyline rows add their point. Bezier rows add their point
// and control points; a row without control points gets the points at one
// and two thirds of the way to the next row's point (a straight segment).
// The last Bezier row's control points are not used; a cyclic Bezier line
// closes back to its first point through the last row's control points.
// Spline rows add nothing here (see splineLineSamples).
PointLineFigure pointLineFigure(std::span<const PointLineRow> rows);

// The samples of a spline line through points in axis units: sorted by x,
// close abscissae merged (within 1 % of the x range; the last point kept as
// itself), a spline with horizontal ends, `count` samples from the first
// abscissa in steps of a count-th of the range (the last sample one step
// short of the last point). `error` is the spline's error code (1 when fewer
// than two points remain); the samples are then empty.
struct SplineLineSamples {
    int error = 0;
    std::vector<double> x, y;
};
SplineLineSamples splineLineSamples(std::vector<double> x, std::vector<double> y, int count = 10000);

} // namespace tabulo::presentation
