#pragma once
// A dense, complete surface from an xyz table with gaps. Every missing value
// is first estimated from the rational spline through the known values of
// its row and from the one through its column, weighted by how many values
// each rests on; then splines through every full row and column give the
// edges of Coons patches, and the surface is resampled on a regular grid:
// (N + 1) x (N + 1) points over the x and y ranges in the viewer, and
// (15k + 61) x (5k + 21) points over [0, 1]^2 in the shapes window (k the
// plate count of its last level slicing), renormalised to [0, 1] there.
//
// Near abscissae are merged by the spline merge of the plot pipeline (within
// 1 % of the point list's range, not chained). The two windows spell their
// "fewer than 3" messages the other way round.

#include "plot3d/core/numerics/XyzTable.h"

#include <string>
#include <vector>

namespace tabulo::plot3d {

enum class FillFlavour { Viewer, Shapes };

struct SplineFill {
    XyzTable table;      // the result; empty after an error
    std::string message; // "" or the error box that ended the procedure
    bool ok() const { return message.empty(); }
};

// Steps 1 to 4: the gaps of `input` filled by the weighted row and column
// estimates (the known values stay).
SplineFill fillGaps(const XyzTable& input);

// The viewer's interpolation at density N over the given ranges.
SplineFill InterpolateSurface(const XyzTable& points, const AxisRange& x, const AxisRange& y, int density);

// The shapes window's interpolation of its normalised input table; k is the
// plate count of the last slicing (0 before any).
SplineFill InterpolateShape(const XyzTable& input, int plateCount);

} // namespace tabulo::plot3d
