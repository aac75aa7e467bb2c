#include "regression/core/numerics/ExtendedLeastSquares.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tabulo::regression {

namespace {

// Rows taken into the factor at a time: a block of the weighted design stays
// in the cache while every column of it is reflected.
constexpr Eigen::Index kBlockRows = 256;
// Refinements of the coefficients at most: each one gains about as many
// digits as double precision holds beyond the design's condition number.
constexpr int kRefinements = 4;

double dot(const double* a, const double* b, Eigen::Index n) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    Eigen::Index i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

// Folds the rows of `block` (rows x cols, column-major) into the upper
// triangular factor `r` (cols x cols) of the rows seen so far: a Householder
// reflection per column zeroes the block's column into r's diagonal. The
// last column (the weighted y) is carried along, not reduced.
void foldBlock(Eigen::MatrixXd& r, double* block, Eigen::Index rows, Eigen::Index cols) {
    for (Eigen::Index k = 0; k + 1 < cols; ++k) {
        double* v = block + k * rows;
        const double sigma = dot(v, v, rows);
        if (sigma == 0) continue;
        const double x0 = r(k, k);
        const double norm = std::sqrt(x0 * x0 + sigma);
        const double alpha = x0 > 0 ? -norm : norm;
        const double v0 = x0 - alpha;
        const double twoOverVv = 2 / (v0 * v0 + sigma);
        r(k, k) = alpha;
        for (Eigen::Index j = k + 1; j < cols; ++j) {
            double* c = block + j * rows;
            const double f = twoOverVv * (v0 * r(k, j) + dot(v, c, rows));
            r(k, j) -= f * v0;
            for (Eigen::Index i = 0; i < rows; ++i)
                c[i] -= f * v[i];
        }
    }
}

} // namespace

bool extendedWeightedLeastSquares(const Eigen::MatrixXd& x, const Eigen::VectorXd& y,
                                  const Eigen::VectorXd& w, const Eigen::VectorXd& scale,
                                  ExtendedLeastSquares& out) {
    const Eigen::Index n = y.size(), p = x.cols(), q = p + 1, cols = q + 1;
    LongVector reciprocal(q);
    for (Eigen::Index j = 0; j < q; ++j)
        reciprocal[j] = 1.0L / static_cast<long double>(scale[j]);

    // The factor of sqrt(w) [z y], block by block.
    Eigen::MatrixXd r = Eigen::MatrixXd::Zero(cols, cols);
    std::vector<double> block(static_cast<size_t>(kBlockRows * cols));
    std::vector<double> root(static_cast<size_t>(kBlockRows));
    for (Eigen::Index start = 0; start < n; start += kBlockRows) {
        const Eigen::Index rows = std::min(kBlockRows, n - start);
        for (Eigen::Index i = 0; i < rows; ++i)
            root[size_t(i)] = std::sqrt(w[start + i]);
        for (Eigen::Index j = 0; j < p; ++j) {
            double* column = block.data() + j * rows;
            const double* source = x.col(j).data() + start;
            const double factor = static_cast<double>(reciprocal[j]);
            for (Eigen::Index i = 0; i < rows; ++i)
                column[i] = root[size_t(i)] * (source[i] * factor);
        }
        double* intercept = block.data() + p * rows;
        double* rhs = block.data() + q * rows;
        const double interceptFactor = static_cast<double>(reciprocal[p]);
        for (Eigen::Index i = 0; i < rows; ++i) {
            intercept[i] = root[size_t(i)] * interceptFactor;
            rhs[i] = root[size_t(i)] * y[start + i];
        }
        foldBlock(r, block.data(), rows, cols);
    }
    for (Eigen::Index k = 0; k < q; ++k)
        if (r(k, k) == 0) return false;

    // (z'Wz)^-1 = R^-1 R^-T, R^-1 by back substitution in long double.
    LongMatrix rInverse = LongMatrix::Zero(q, q);
    for (Eigen::Index j = q - 1; j >= 0; --j) {
        rInverse(j, j) = 1 / static_cast<long double>(r(j, j));
        for (Eigen::Index i = j - 1; i >= 0; --i) {
            long double s = 0;
            for (Eigen::Index k = i + 1; k <= j; ++k)
                s += static_cast<long double>(r(i, k)) * rInverse(k, j);
            rInverse(i, j) = -s / static_cast<long double>(r(i, i));
        }
    }
    out.inverse = rInverse * rInverse.transpose();

    // The coefficients of the factor, refined: c += (z'Wz)^-1 z'W(y - z c)
    // with the residuals and z'W(...) in long double.
    LongVector& c = out.coefficients;
    c = rInverse * r.col(q).head(q).cast<long double>();
    LongVector residual(n);
    LongVector gradient(q);
    LongVector factor(p);
    long double previous = -1;
    for (int step = 0; step < kRefinements; ++step) {
        for (Eigen::Index j = 0; j < p; ++j)
            factor[j] = c[j] * reciprocal[j];
        const long double intercept = c[p] * reciprocal[p];
        for (Eigen::Index i = 0; i < n; ++i) {
            long double e = static_cast<long double>(y[i]) - intercept;
            for (Eigen::Index j = 0; j < p; ++j)
                e -= static_cast<long double>(x(i, j)) * factor[j];
            residual[i] = e * static_cast<long double>(w[i]);
        }
        for (Eigen::Index j = 0; j < p; ++j) {
            const double* source = x.col(j).data();
            long double s = 0;
            for (Eigen::Index i = 0; i < n; ++i)
                s += static_cast<long double>(source[i]) * residual[i];
            gradient[j] = s * reciprocal[j];
        }
        gradient[p] = residual.sum() * reciprocal[p];
        const LongVector correction = out.inverse * gradient;
        // A correction no smaller than the last one means the factor is too
        // rough for the design: keep what was reached. One that shrank by
        // less than 16 is at the rounding noise of the sums: the last.
        const long double size = correction.cwiseAbs().maxCoeff();
        if (previous >= 0 && !(size < previous)) break;
        c += correction;
        if (previous >= 0 && size * 16 > previous) break;
        previous = size;
    }
    return true;
}

} // namespace tabulo::regression
