#pragma once
// Weighted least squares held to long double where the weighted regression's
// normal matrix is ill-conditioned: the self-consistent weights 1/|e| grow
// without bound as residuals vanish, the normal matrix then reaches
// condition numbers of 1e10 and more, and every later pass takes its weights
// from the residuals of this one. The triangular factor comes from a
// Householder QR of the weighted design (its errors grow with the design's
// condition number, the square root of the normal matrix's); the
// coefficients are then refined with residuals in long double against the
// design as defined (x / s in long double, not rounded to doubles), and the
// inverse is taken from the factor.

#include <Eigen/Core>

namespace tabulo::regression {

using LongVector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;
using LongMatrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

struct ExtendedLeastSquares {
    // Per column of the scaled design z = [x_1/s_1 ... x_p/s_p 1/s_(p+1)]:
    // the coefficients of y on z, and (z'Wz)^-1.
    LongVector coefficients;
    LongMatrix inverse;
};

// Minimises sum w_i (y_i - z_i c)^2 over c, z as above with s = `scale`
// (p + 1 entries, the last one for the intercept column). `x` holds the
// objects by regressors, `w` the weights (not negative). False when the
// design's triangular factor has a zero on its diagonal (rank deficient).
bool extendedWeightedLeastSquares(const Eigen::MatrixXd& x, const Eigen::VectorXd& y,
                                  const Eigen::VectorXd& w, const Eigen::VectorXd& scale,
                                  ExtendedLeastSquares& out);

} // namespace tabulo::regression
