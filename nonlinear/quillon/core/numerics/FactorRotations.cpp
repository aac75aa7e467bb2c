/*
 * Transforms a loadings matrix in two independent ways without changing the input. One picks a
 * marker variable per factor and multiplies by the inverse of the markers' rows; the other brings
 * the rows to unit length, passes them to the shared varimax and restores their lengths. Failure
 * of the first shows in ok, while the second hands on the status it receives.
 */
#include "nonlinear/quillon/core/numerics/FactorRotations.h"

#include "nonlinear/optimiser/core/numerics/MatrixInversion.h"
#include "shared/numerics/Round15.h"

#include <cmath>

namespace tabulo::nonlinear {

namespace {

// A rotation cycles until its criterion settles; values kept to 15 digits can
// keep the last digits of the criterion moving, so the cycles are capped.
constexpr int kMaxVarimaxCycles = 1000;

} // namespace

MarkerTransformation MarkerVariableTransformation(const Eigen::MatrixXd& loadings) {
    MarkerTransformation t;
    const Eigen::Index variables = loadings.rows(), factors = loadings.cols();
    std::vector<bool> taken(static_cast<std::size_t>(variables), false);
    for (Eigen::Index f = 0; f < factors; ++f) {
        int marker = -1;
        double largest = -1e30;
        for (Eigen::Index i = 0; i < variables; ++i) {
            if (taken[static_cast<std::size_t>(i)]) continue;
            const double v = std::abs(loadings(i, f));
            if (v > largest) {
                largest = v;
                marker = static_cast<int>(i);
            }
        }
        // Reached with fewer variables than factors, or when the remaining loadings are NaN, which
        // never compares larger. ok is still false here.
        if (marker < 0) return t;
        taken[static_cast<std::size_t>(marker)] = true;
        t.markers.push_back(marker);
    }
    Eigen::MatrixXd a(factors, factors);
    for (Eigen::Index r = 0; r < factors; ++r)
        a.row(r) = loadings.row(t.markers[static_cast<std::size_t>(r)]);
    if (!InvertGaussJordan(a)) return t;
    t.loadings = (loadings * a).unaryExpr([](double v) { return round15(v); });
    t.ok = true;
    return t;
}

VarimaxOutcome VarimaxRotation(const Eigen::MatrixXd& loadings) {
    const Eigen::VectorXd h = loadings.rowwise().norm().unaryExpr([](double v) { return round15(v); });
    // A row 0.3, 0.4 has h = 0.5 and enters the rotation as 0.6, 0.8, so variables weigh alike
    // whatever their size.
    Eigen::MatrixXd a = loadings.array().colwise() / h.array();
    VarimaxPolicy policy;
    policy.eps = 0.00116;
    policy.stopTolerance = 1e-15;
    policy.roundTrip = &round15;
    policy.maxCycles = kMaxVarimaxCycles;
    VarimaxOutcome out;
    out.status = rotateVarimax(a, policy).status;
    out.loadings = a.array().colwise() * h.array();
    return out;
}

} // namespace tabulo::nonlinear
