#pragma once
// The two transformations of fitted factor loadings in the factor report: the
// marker-variable transformation (each factor's marker variable gets 1 on its
// factor and 0 on the others; the factors become oblique) and Kaiser's
// normalised varimax rotation. Loadings: one row per model variable, one
// column per factor. Values pass through the 15-digit text round trip where
// the report's method keeps them as text. Plain C++ and Eigen.

#include "shared/numerics/Varimax.h"

#include <Eigen/Core>
#include <vector>

namespace tabulo::nonlinear {

struct MarkerTransformation {
    bool ok = false;
    std::vector<int> markers; // the marker variable of each factor (0-based)
    Eigen::MatrixXd loadings; // L A^-1, each value round15
};

// For factor f in turn, the marker is the variable with the largest |loading|
// on f among those that are not the marker of an earlier factor (the first of
// equal values wins). A holds the markers' rows; the transformation fails when
// a factor finds no marker or A is singular for the Gauss-Jordan inversion.
MarkerTransformation MarkerVariableTransformation(const Eigen::MatrixXd& loadings);

struct VarimaxOutcome {
    VarimaxStatus status = VarimaxStatus::Converged;
    Eigen::MatrixXd loadings; // h_i a(i, f), the rotated loadings
};

// Rows normalised by h_i = round15(sqrt(sum of squares)), rotated by the
// shared varimax (EPS 0.00116, stop at a change below 1e-15, values round15),
// scaled back by h_i. The report's angle rule, which never turns a pair by a
// small angle (T < B with |T| / |B| < EPS), is VARMX's: VARMX turns such a
// pair only when B < 0, and T < B < 0 makes |T| / |B| exceed 1.
VarimaxOutcome VarimaxRotation(const Eigen::MatrixXd& loadings);

} // namespace tabulo::nonlinear
