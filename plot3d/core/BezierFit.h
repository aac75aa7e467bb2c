#pragma once
// The least-squares Bezier surface of the viewer's approximation modes: the
// known points of the points table (row by row) against the Bernstein basis
// of degree d, fitted by the least squares of the outside regression library
// (Regrese's own fit, on the design table's numbers), evaluated on 41 x 41
// points.
//
// The basis functions of one degree sum to 1, so with Regrese's intercept the
// full basis is exactly collinear: the last basis column is not offered as a
// regressor (its coefficient is 0). The span is the same, so the surface,
// TSS and RSS are those of the full basis.

#include "plot3d/core/numerics/XyzTable.h"

#include <QString>
#include <optional>

namespace tabulo::plot3d {

struct BezierFit {
    XyzTable surface;
    double explained = 0; // 100 (TSS - RSS) / TSS; 0 when negative or not a number
    int degree = 0;
    int points = 0; // the known points fitted
};

// The fit at `degree`, or nothing when the regression reports an error.
std::optional<BezierFit> ApproximateBezier(const XyzTable& points, const AxisRange& x, const AxisRange& y,
                                           int degree);

// "Calculate": the fit at `degree`, lowered by one while it fails; nothing
// when it fails at degree 1.
std::optional<BezierFit> fitWithDegreeLoop(const XyzTable& points, const AxisRange& x, const AxisRange& y,
                                           int degree);

// "Interpreted variability = " and E with two decimals, " %".
QString variabilityText(double explained);

} // namespace tabulo::plot3d
