/*
 * Turns parsed bank bodies into result matrices. The cell-by-cell operations share one loop that
 * widens a cell, applies a functor and narrows the result once, while products and column sums go
 * through an accumulator that narrows after each term. Centring and standardising take the column
 * means first and then run that same loop. Inversion, eigenvectors and varimax only arrange the
 * input and the policy for the shared numerics and pass the outcome back, so callers must look at
 * the returned status.
 */
#include "matrixcalc/core/numerics/BankArithmetic.h"

#include "shared/numerics/GaussJordan.h"
#include "shared/numerics/Round15.h"

#include <cmath>

namespace tabulo::matrixcalc {

namespace {

using Index = Eigen::Index;
using Extended = long double;

// A Double accumulator: the term is added in extended precision and the sum
// stored back as a double.
inline double accumulate(double sum, Extended term) {
    // Rounding at each term makes the order of additions count: 1e16 + 1 + 1 stays 1e16 here,
    // while a wider running sum would reach 1e16 + 2.
    return static_cast<double>(static_cast<Extended>(sum) + term);
}

// The functor also gets the cell's indices, so it can look up a second operand's cell or a
// column's mean. Operands must have matching sizes, as nothing is checked here.
template <typename Op> Eigen::MatrixXd elementwise(const Eigen::MatrixXd& x, Op op) {
    Eigen::MatrixXd r(x.rows(), x.cols());
    for (Index j = 0; j < x.cols(); ++j)
        for (Index i = 0; i < x.rows(); ++i)
            r(i, j) = static_cast<double>(op(static_cast<Extended>(x(i, j)), i, j));
    return r;
}

struct ColumnMeans {
    Eigen::VectorXd mean;
    Index n;
};

ColumnMeans columnMeans(const Eigen::MatrixXd& x) {
    ColumnMeans m{Eigen::VectorXd(x.cols()), x.rows()};
    for (Index j = 0; j < x.cols(); ++j) {
        double sum = 0.0;
        for (Index i = 0; i < x.rows(); ++i)
            sum = accumulate(sum, x(i, j));
        m.mean(j) = static_cast<double>(static_cast<Extended>(sum) / static_cast<Extended>(x.rows()));
    }
    return m;
}

} // namespace

Eigen::MatrixXd addElements(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y) {
    return elementwise(x, [&y](Extended v, Index i, Index j) { return v + y(i, j); });
}

Eigen::MatrixXd subtractElements(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y) {
    return elementwise(x, [&y](Extended v, Index i, Index j) { return v - y(i, j); });
}

Eigen::MatrixXd multiplyMatrices(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y) {
    Eigen::MatrixXd r(x.rows(), y.cols());
    for (Index j = 0; j < y.cols(); ++j) {
        for (Index i = 0; i < x.rows(); ++i) {
            double sum = 0.0;
            for (Index k = 0; k < x.cols(); ++k)
                sum = accumulate(sum, static_cast<Extended>(x(i, k)) * y(k, j));
            r(i, j) = sum;
        }
    }
    return r;
}

Eigen::MatrixXd squareElements(const Eigen::MatrixXd& x) {
    return elementwise(x, [](Extended v, Index, Index) { return v * v; });
}

Eigen::MatrixXd sqrtElements(const Eigen::MatrixXd& x) {
    return elementwise(x, [](Extended v, Index, Index) -> Extended {
        if (v >= 0) return std::sqrt(v);
        // A NaN operand fails both comparisons and so ends as NaN too.
        if (v > -1e-35L) return 0;
        return NAN;
    });
}

Eigen::MatrixXd multiplyByConstant(const Eigen::MatrixXd& x, double c) {
    return elementwise(x, [c](Extended v, Index, Index) { return v * c; });
}

Eigen::MatrixXd centreColumns(const Eigen::MatrixXd& x) {
    const ColumnMeans m = columnMeans(x);
    return elementwise(x, [&m](Extended v, Index, Index j) { return v - m.mean(j); });
}

Eigen::MatrixXd standardiseColumns(const Eigen::MatrixXd& x) {
    const ColumnMeans m = columnMeans(x);
    Eigen::VectorXd s(x.cols());
    for (Index j = 0; j < x.cols(); ++j) {
        double sum = 0.0;
        for (Index i = 0; i < x.rows(); ++i) {
            const Extended d = static_cast<Extended>(x(i, j)) - m.mean(j);
            sum = accumulate(sum, d * d);
        }
        // For 1, 2, 3 the mean is 2, the squares sum to 2, and 2 / (3 - 1) gives s = 1.
        s(j) = static_cast<double>(std::sqrt(static_cast<Extended>(sum) / static_cast<Extended>(m.n - 1)));
    }
    return elementwise(x, [&](Extended v, Index, Index j) { return (v - m.mean(j)) / s(j); });
}

InverseStatus invertBankMatrix(Eigen::MatrixXd& m) {
    if (m.rows() > kMaxInverseOrder) return InverseStatus::TooLarge;
    // Working on a copy keeps m intact if the elimination fails. The inverse of the transpose is
    // the transpose of the inverse, so transposing back gives the inverse of m itself.
    Eigen::MatrixXd w = m.transpose();
    if (invertGaussJordan(w).singular) return InverseStatus::Singular;
    m = w.transpose();
    return InverseStatus::Inverted;
}

BankEigen eigenDecompose(const Eigen::MatrixXd& m) {
    const Index n = m.rows();
    Eigen::VectorXd packed(n * (n + 1) / 2);
    for (Index j = 0; j < n; ++j)
        for (Index i = 0; i <= j; ++i)
            packed(packedIndex(i, j)) = m(j, i); // row j, column i: the lower triangle
    BankEigen e;
    JacobiPolicy policy;
    policy.stopFactor = 1e-10;
    policy.maxSweeps = kMaxDiagSweeps;
    policy.roundTrip = &round15;
    const JacobiResult r = JacobiEigen(n, packed, e.vectors, policy);
    e.status = r.status;
    e.value = r.value;
    e.values.resize(n);
    // JacobiEigen works in the packed array, so the eigenvalues are read from its diagonal,
    // whatever the status.
    for (Index i = 0; i < n; ++i)
        e.values(i) = packed(packedIndex(i, i));
    return e;
}

VarimaxResult rotateNormalisedLoadings(Eigen::MatrixXd& b) {
    VarimaxPolicy policy;
    policy.eps = 0.00116;
    policy.stopTolerance = 1e-15;
    policy.maxCycles = kMaxVarimaxCycles;
    policy.roundTrip = &round15;
    return rotateVarimax(b, policy);
}

} // namespace tabulo::matrixcalc
