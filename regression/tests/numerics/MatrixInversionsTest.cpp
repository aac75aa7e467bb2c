// The inversions of the weighted regression against exact inverses.
#include "regression/core/numerics/MatrixInversions.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

using namespace tabulo::regression;

namespace {

double binomial(int n, int k) {
    double r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

Eigen::MatrixXd hilbert(int n) {
    Eigen::MatrixXd h(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            h(i, j) = 1.0 / (i + j + 1);
    return h;
}

// The integer inverse of the Hilbert matrix in closed form (Choi, "Tricks or
// treats with the Hilbert matrix", Amer. Math. Monthly 90 (1983) 301-312):
// (-1)^(i+j) (i+j-1) C(n+i-1, n-j) C(n+j-1, n-i) C(i+j-2, i-1)^2, i, j from 1.
Eigen::MatrixXd hilbertInverse(int n) {
    Eigen::MatrixXd inv(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double c = binomial(i + j - 2, i - 1);
            inv(i - 1, j - 1) = ((i + j) % 2 ? -1 : 1) * (i + j - 1) * binomial(n + i - 1, n - j) *
                                binomial(n + j - 1, n - i) * c * c;
        }
    return inv;
}

// Relative error allowed grows with the condition number (about 5e7 for n = 6);
// both methods lose about cond * 1e-16.
TEST(MatrixInversions, HilbertMatricesToTheirExactInverses) {
    const struct {
        int n;
        double tolerance;
    } cases[] = {{2, 1e-14}, {3, 1e-12}, {4, 1e-11}, {5, 1e-9}, {6, 1e-7}};
    for (const auto& c : cases) {
        const Eigen::MatrixXd exact = hilbertInverse(c.n);
        Eigen::MatrixXd byCholesky = hilbert(c.n);
        ASSERT_EQ(CholeskyInverse(byCholesky), 0) << c.n;
        Eigen::MatrixXd byGaussJordan = hilbert(c.n);
        ASSERT_EQ(GaussJordanInverse(byGaussJordan), 0) << c.n;
        EXPECT_LT((byCholesky - exact).norm() / exact.norm(), c.tolerance) << "Cholesky " << c.n;
        EXPECT_LT((byGaussJordan - exact).norm() / exact.norm(), c.tolerance) << "Gauss-Jordan " << c.n;
        EXPECT_TRUE(byCholesky.isApprox(byCholesky.transpose(), 0)) << "symmetric " << c.n;
    }
}

TEST(MatrixInversions, FailuresLeaveTheMatrixAsItWas) {
    // Indefinite: Cholesky fails, Gauss-Jordan needs the row interchange and
    // gives the matrix itself.
    Eigen::MatrixXd swap(2, 2);
    swap << 0, 1, 1, 0;
    Eigen::MatrixXd a = swap;
    EXPECT_EQ(CholeskyInverse(a), 6);
    EXPECT_EQ(a, swap);
    EXPECT_EQ(GaussJordanInverse(a), 0);
    EXPECT_EQ(a, swap);

    // Singular: both fail.
    Eigen::MatrixXd singular(2, 2);
    singular << 1, 2, 2, 4;
    a = singular;
    EXPECT_EQ(CholeskyInverse(a), 6);
    EXPECT_EQ(GaussJordanInverse(a), 1);
    EXPECT_EQ(a, singular);

    // The threshold of Gauss-Jordan is absolute.
    Eigen::MatrixXd tiny = Eigen::MatrixXd::Identity(2, 2) * 1e-9;
    EXPECT_EQ(GaussJordanInverse(tiny), 1);
    Eigen::MatrixXd small = Eigen::MatrixXd::Identity(2, 2) * 1e-9;
    EXPECT_EQ(CholeskyInverse(small), 0);
    EXPECT_DOUBLE_EQ(small(1, 1), 1e9);

    Eigen::MatrixXd general(3, 3);
    general << 2, 1, 0, 1, 3, 1, 0, 1, 4;
    Eigen::MatrixXd inv = general;
    ASSERT_EQ(GaussJordanInverse(inv), 0);
    EXPECT_TRUE((inv * general).isApprox(Eigen::MatrixXd::Identity(3, 3), 1e-14));
}

} // namespace
