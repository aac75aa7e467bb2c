#include "nonlinear/optimiser/core/numerics/MatrixInversion.h"

#include "shared/numerics/GaussJordan.h"

#include <cmath>

namespace tabulo::nonlinear {

namespace {

template <typename Keep> bool invertCholeskyWith(Eigen::MatrixXd& a, Keep keep) {
    const Eigen::Index n = a.rows();
    // Upper factor U (a = U'U), row by row; the diagonal holds 1/U(i,i).
    for (Eigen::Index i = 0; i < n; ++i) {
        for (Eigen::Index j = i; j < n; ++j) {
            double s = a(i, j);
            for (Eigen::Index k = 0; k < i; ++k)
                s -= a(k, i) * a(k, j);
            if (j == i) {
                if (!(s > 0)) return false;
                a(i, i) = keep(1.0 / std::sqrt(s));
            } else {
                a(i, j) = keep(s * a(i, i));
            }
        }
    }
    // Its inverse V, upper triangular, from the last row up; V(i,i) = 1/U(i,i)
    // is in place already.
    for (Eigen::Index i = n - 1; i >= 0; --i) {
        for (Eigen::Index j = n - 1; j > i; --j) {
            double s = 0;
            for (Eigen::Index k = i + 1; k <= j; ++k)
                s += a(i, k) * a(k, j);
            a(i, j) = keep(-s * a(i, i));
        }
    }
    // The inverse V V', upper triangle, then mirrored.
    for (Eigen::Index i = 0; i < n; ++i) {
        for (Eigen::Index j = i; j < n; ++j) {
            double s = 0;
            for (Eigen::Index k = j; k < n; ++k)
                s += a(i, k) * a(j, k);
            a(i, j) = keep(s);
        }
    }
    for (Eigen::Index i = 0; i < n; ++i)
        for (Eigen::Index j = i + 1; j < n; ++j)
            a(j, i) = a(i, j);
    return true;
}

} // namespace

bool InvertCholesky(Eigen::MatrixXd& a, const std::function<double(double)>& roundTrip) {
    if (roundTrip) return invertCholeskyWith(a, [&roundTrip](double v) { return roundTrip(v); });
    return invertCholeskyWith(a, [](double v) { return v; });
}

bool InvertGaussJordan(Eigen::MatrixXd& a) {
    return !invertGaussJordan(a).singular;
}

} // namespace tabulo::nonlinear
