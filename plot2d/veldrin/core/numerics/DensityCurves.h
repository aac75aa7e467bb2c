#pragma once
// The marginal density of the plotted points along one axis, as the
// implicit-curve window draws it along the top and the right edge of the
// plot: at sample k (k = 0 .. count - 1) at position min + k * range / 1000
// the sum over the points of exp(-c |p - position| / range), and the samples
// divided by the largest of them.

#include <vector>

namespace tabulo::plot2d {

inline constexpr int kDensityIntervals = 1000;

struct DensitySamples {
    std::vector<double> position;
    std::vector<double> density;
};

// `count` samples of the density of `values` (any order; values that are not
// finite are left out). The sums are computed in one sweep over the sorted
// values from each side, so the cost is that of sorting them.
DensitySamples densitySamples(std::vector<double> values, double min, double range, double constant,
                              int count);

// The first `count` densities divided by their largest; empty when that
// largest is 0 or not finite (no curve can be drawn).
std::vector<double> densityRatios(const DensitySamples& samples, int count);

} // namespace tabulo::plot2d
