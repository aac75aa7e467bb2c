#pragma once
// Weighted least squares of the regression window's modes 2 and 3: with the
// weights of a weight column, or self-consistently (every object weighted by
// the reciprocal of its absolute residual until the residual sum of squares
// settles). Returns the outputs of the ordinary fit, so callers treat both
// alike.

#include "outside/kelvra/core/LeastSquares.h"

#include <Eigen/Core>

namespace tabulo::regression {

struct WeightedFit {
    // As the ordinary fit, with these differences: `rss` is the sum of the
    // squared (unweighted) residuals of the weighted coefficients, the
    // standard errors are sqrt(rinv(k,k)) / sdX[k] * sqrt(rss / df), `r` is
    // the weighted cross-product matrix of the regressors divided by their
    // standard deviations (not centred), the intercept column last, and
    // `rinv` its inverse. Err 6 when neither inversion succeeds or every
    // weight is zero. Where the Cholesky factor finds the normal matrix
    // positive definite, the coefficients, `rinv` and the residuals that set
    // the next weights are held to long double (ExtendedLeastSquares.h).
    kelvra::RegressionResult fit;
    // The weights that produced the coefficients, scaled to a mean square of 1.
    Eigen::VectorXd weights;
    int passes = 0;              // weighted fits made (1 with a weight column)
    bool choleskyFailed = false; // the last pass needed the Gauss-Jordan fallback
};

// `x`: complete objects by regressors (at least one), `y` their dependent
// values. With `weights` (one per object; their absolute values are used) one
// weighted fit; without, the self-consistent iteration: equal weights first,
// then 1/|e| of the previous pass (a residual of exactly 0 gets the largest
// weight of its pass), until the residual sum of squares changes by at most
// 1 %, every residual is 0, or 1000 passes were made.
WeightedFit WeightedRegression(const Eigen::MatrixXd& x, const Eigen::VectorXd& y,
                               const Eigen::VectorXd* weights);

} // namespace tabulo::regression
