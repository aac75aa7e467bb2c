#pragma once
// The tensor-product Bezier (Bernstein) surface of degree d over the unit
// square of the x and y ranges, as the viewer fits it to scattered points:
// basis function k = i (d + 1) + j + 1 is B_i^d(u) B_j^d(v), i the power of u
// (belonging to x) and j that of v (belonging to y).

#include "plot3d/core/numerics/XyzTable.h"

#include <vector>

namespace tabulo::plot3d {

// C(d, i) t^i (1 - t)^(d - i).
double bernstein(int d, int i, double t);

// The (d + 1)^2 basis values at (u, v), basis function k at index k - 1.
std::vector<double> bezierBasis(int d, double u, double v);

// The fitted surface on 41 x 41 points: u and v start at 0 and grow by 0.025
// (added up), x = Rx u + xmin and y = Ry v + ymin, z = b0 + sum_k b[k] basis_k
// (b[k] at index k - 1).
XyzTable bezierSurfaceGrid(int d, double b0, const std::vector<double>& b, const AxisRange& x,
                           const AxisRange& y);

} // namespace tabulo::plot3d
