#include "regression/core/numerics/MatrixInversions.h"

#include "shared/numerics/GaussJordan.h"

#include <Eigen/Dense>

#include <cmath>

namespace tabulo::regression {

int CholeskyInverse(Eigen::MatrixXd& a) {
    const int n = static_cast<int>(a.rows());
    // Work storage with indices from 1 and one row more than the matrix: the
    // factor goes below the diagonal shifted down one row (L[j][i] in
    // w(j + 1, i), its diagonal as reciprocals), so the upper triangle with
    // the diagonal keeps the input while the factor is built.
    Eigen::MatrixXd w = Eigen::MatrixXd::Zero(n + 2, n + 1);
    w.block(1, 1, n, n) = a;

    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
            double f = w(i, j);
            for (int k = 1; k < i; ++k)
                f -= w(j + 1, k) * w(i + 1, k);
            if (j == i) {
                if (!(f > 0)) return 6;
                w(i + 1, i) = 1 / std::sqrt(f);
            } else {
                w(j + 1, i) = f * w(i + 1, i);
            }
        }

    // L^-1 in place of L.
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            double s = 0;
            for (int k = i; k < j; ++k)
                s += w(j + 1, k) * w(k + 1, i);
            w(j + 1, i) = -w(j + 1, j) * s;
        }

    // L^-T L^-1, its lower triangle in place of L^-1.
    for (int i = 1; i <= n; ++i)
        for (int k = i; k <= n; ++k) {
            double s = 0;
            for (int l = k; l <= n; ++l)
                s += w(l + 1, k) * w(l + 1, i);
            w(k + 1, i) = s;
        }

    for (int i = 1; i <= n; ++i)
        for (int k = i; k <= n; ++k) {
            a(i - 1, k - 1) = w(k + 1, i);
            a(k - 1, i - 1) = w(k + 1, i);
        }
    return 0;
}

int GaussJordanInverse(Eigen::MatrixXd& a) {
    Eigen::MatrixXd w = a;
    if (invertGaussJordan(w).singular) return 1;
    a = w;
    return 0;
}

} // namespace tabulo::regression
