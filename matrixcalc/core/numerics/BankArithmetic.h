#pragma once
// The calculator's arithmetic on parsed bank matrices (rows and columns of
// the bank's body). Intermediate results are "extended" (long double), as in
// the calculator's tradition; each result is then a double. Sums that the
// calculator keeps in a Double (the product's sum, column sums and sums of
// squares) are rounded to double after every term.

#include "shared/numerics/JacobiEigen.h"
#include "shared/numerics/Varimax.h"

#include <Eigen/Core>

namespace tabulo::matrixcalc {

Eigen::MatrixXd addElements(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y);
Eigen::MatrixXd subtractElements(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y);
// x (r x k) times y (k x c); each sum starts at 0 and runs over k upwards.
Eigen::MatrixXd multiplyMatrices(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y);
Eigen::MatrixXd squareElements(const Eigen::MatrixXd& x);
// Square roots; -1e-35 < x < 0 gives 0, x <= -1e-35 gives NaN (the cell is
// left empty).
Eigen::MatrixXd sqrtElements(const Eigen::MatrixXd& x);
Eigen::MatrixXd multiplyByConstant(const Eigen::MatrixXd& x, double c);
// x(i, j) - m(j), m(j) the column mean.
Eigen::MatrixXd centreColumns(const Eigen::MatrixXd& x);
// (x(i, j) - m(j)) / s(j), s(j) the column's standard deviation with divisor
// n - 1. Masked arithmetic: one row or a constant column gives NaN or INF.
Eigen::MatrixXd standardiseColumns(const Eigen::MatrixXd& x);

// The largest order "Inver" accepts (its work matrix has this capacity).
inline constexpr Eigen::Index kMaxInverseOrder = 250;

enum class InverseStatus { Inverted, TooLarge, Singular };

// Inverts the square matrix in place by Gauss-Jordan elimination with full
// pivoting and the absolute pivot threshold 1e-8. The elimination runs on the
// transpose, as the calculator's work matrix holds it, so its pivots are
// those the calculator has always chosen. 1 x 1: the reciprocal, untested.
// Left unchanged unless Inverted.
InverseStatus invertBankMatrix(Eigen::MatrixXd& m);

struct BankEigen {
    JacobiStatus status = JacobiStatus::Converged;
    double value = 0.0;      // the value that stopped it (ValueNotFinite)
    Eigen::VectorXd values;  // descending
    Eigen::MatrixXd vectors; // vector j in column j
};

// The most sweeps "Diag" runs before it reports that it does not converge.
inline constexpr int kMaxDiagSweeps = 100;

// Eigen decomposition of the symmetric matrix whose lower triangle (the
// diagonal included) `m` holds; the elements above the diagonal are not read.
// Threshold Jacobi with stop constant 1e-10, every value written kept to 15
// significant digits.
BankEigen eigenDecompose(const Eigen::MatrixXd& m);

// The most cycles "Varimax" runs; it then keeps what it has.
inline constexpr int kMaxVarimaxCycles = 100;

// Varimax of normalised loadings in place (VARMX, EPS 0.00116, stop at a
// change of the criterion below 1e-15), every loading kept to 15 digits.
VarimaxResult rotateNormalisedLoadings(Eigen::MatrixXd& b);

} // namespace tabulo::matrixcalc
