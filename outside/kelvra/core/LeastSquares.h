#pragma once
// Least-squares regression with an intercept and matrix inversion on doubles.

#include <Eigen/Dense>

namespace tabulo::kelvra {

// A standard deviation below this counts as zero (kZeroSdX, kZeroSdY).
inline constexpr double kZeroSd = 1e-35;

// Error codes of a fit (the callers show 1..6 with their own texts).
enum RegressionError : int {
    kRegressionOk = 0,
    kTooFewObjects = 1,      // fewer objects than regressors + 2
    kNoObjects = 2,          // no complete object
    kZeroSdX = 3,            // a regressor with standard deviation below 1e-35
    kZeroSdY = 4,            // the dependent variable likewise
    kNoDegreesOfFreedom = 5, // objects - regressors - 1 <= 0
    kSingular = 6,           // exactly collinear regressors
    kNoDependentColumn = 7,  // no column, or more than one, marked as dependent
    kNotANumber = 8,         // a used cell is not a number
};

struct RegressionResult {
    int err = kRegressionOk;
    int numUsedX = 0;
    int numObj = 0;
    int df = 0;
    double meanY = 0, sdY = 0;
    double b0 = 0, sdB0 = 0;
    double tss = 0, rss = 0;
    Eigen::VectorXd meanX, sdX; // per regressor, divisor numObj - 1
    Eigen::VectorXd b, sdB;     // coefficients and their standard errors
    // Cross products of the regressors centred by meanX and divided by sdX
    // (the correlation matrix times numObj - 1), and its inverse, from which
    // the callers compute leverages.
    Eigen::MatrixXd r, rinv;
};

// The part of a least-squares fit that depends on the regressors alone: for
// many responses on the same objects and regressors, factorised once.
// fit(y) gives exactly what fitLeastSquares(x, y) gives.
class LeastSquaresDesign {
public:
    explicit LeastSquaresDesign(const Eigen::MatrixXd& x);
    RegressionResult fit(const Eigen::VectorXd& y) const;
    int objects() const { return m_n; }

private:
    int m_n = 0, m_p = 0;
    bool m_zeroSdX = false;
    Eigen::VectorXd m_meanX, m_sdX;
    Eigen::MatrixXd m_z; // centred and scaled regressors
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> m_qr;
    bool m_singular = false;
    Eigen::MatrixXd m_pri, m_rinv, m_r;
    Eigen::VectorXd m_v; // means in units of the scaled regressors
    double m_quad = 0;
};

// Fits y = b0 + x b by least squares. Rows of x are the objects (complete,
// finite values), columns the regressors in their order; x may have no
// column, which fits the mean alone. Works on the centred and scaled
// regressors through a column-pivoted Householder QR, never through the
// normal equations, so ill-conditioned data (Longley) keep their digits.
RegressionResult fitLeastSquares(const Eigen::MatrixXd& x, const Eigen::VectorXd& y);

// Inverts a square matrix in place; false (matrix unchanged) when singular.
bool invertInPlace(Eigen::MatrixXd& a);

} // namespace tabulo::kelvra
