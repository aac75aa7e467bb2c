// Products of large blocks chunk by chunk and the leading eigenpairs of a
// cross product, against Eigen's plain products and its complete
// decomposition (tridiagonal QR).
#include "shared/numerics/BlockProducts.h"
#include "shared/testing/UpToSign.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tabulo;
using tabulo::testing::differenceUpToSign;

namespace {

Eigen::MatrixXd randomBlock(int n, int m, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> normal;
    Eigen::MatrixXd x(n, m);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i)
            x(i, j) = normal(gen);
    return x;
}

// The chunk products against Eigen's plain products, on chunks that are part
// of a larger buffer (as the cores pass them).
TEST(BlockProducts, ChunksEqualPlainProducts) {
    const Eigen::MatrixXd buffer = randomBlock(300, 40, 3);
    const auto rows = buffer.topRows(170);
    Eigen::MatrixXd c = Eigen::MatrixXd::Zero(40, 40);
    addLowerCrossProduct(rows, true, c);
    addLowerCrossProduct(rows, true, c); // adds
    const Eigen::MatrixXd xtx = 2 * rows.transpose() * rows;
    EXPECT_LT((c.triangularView<Eigen::Lower>().toDenseMatrix() -
               xtx.triangularView<Eigen::Lower>().toDenseMatrix())
                  .cwiseAbs()
                  .maxCoeff(),
              1e-12 * xtx.cwiseAbs().maxCoeff());
    const auto cols = buffer.leftCols(25);
    Eigen::MatrixXd g = Eigen::MatrixXd::Zero(300, 300);
    addLowerCrossProduct(cols, false, g);
    const Eigen::MatrixXd xxt = cols * cols.transpose();
    EXPECT_LT((g.triangularView<Eigen::Lower>().toDenseMatrix() -
               xxt.triangularView<Eigen::Lower>().toDenseMatrix())
                  .cwiseAbs()
                  .maxCoeff(),
              1e-12 * xxt.cwiseAbs().maxCoeff());

    const Eigen::MatrixXd b = randomBlock(40, 3, 4);
    Eigen::MatrixXd out = Eigen::MatrixXd::Constant(300, 3, 5.0);
    multiplyChunk(rows, false, b, out.topRows(170), false);
    EXPECT_TRUE(out.topRows(170).isApprox(rows * b, 1e-13));
    EXPECT_EQ(out(170, 0), 5.0); // outside the chunk's rows
    const Eigen::MatrixXd v = randomBlock(170, 2, 5);
    Eigen::MatrixXd sum = Eigen::MatrixXd::Ones(40, 2);
    multiplyChunk(rows, true, v, sum, true);
    EXPECT_TRUE(sum.isApprox(Eigen::MatrixXd::Ones(40, 2) + rows.transpose() * v, 1e-13));
}

// Leading eigenpairs against Eigen's complete decomposition (tridiagonal QR):
// well separated values (the Lanczos iterations), two equal leading values
// and a rank below the count asked for (both settle by the complete decomposition).
TEST(LeadingEigenpairs, MatchTheCompleteDecomposition) {
    const int m = 200;
    std::mt19937 gen(11);
    std::normal_distribution<double> normal;
    Eigen::MatrixXd raw(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            raw(i, j) = normal(gen);
    const Eigen::MatrixXd q = Eigen::HouseholderQR<Eigen::MatrixXd>(raw).householderQ();
    const struct {
        const char* name;
        std::vector<double> leading; // the rest of the spectrum is 1e-3 i / m
        bool distinct;
    } cases[] = {
        {"separated", {900, 400, 150, 60, 20}, true},
        {"equal leading values", {500, 500, 80, 30, 10}, false},
        {"rank two", {300, 100}, false},
    };
    for (const auto& c : cases) {
        Eigen::VectorXd spectrum(m);
        for (int i = 0; i < m; ++i)
            spectrum[i] = c.leading.size() == 2 ? 0.0 : 1e-3 * (m - i) / m;
        for (size_t k = 0; k < c.leading.size(); ++k)
            spectrum[k] = c.leading[k];
        const Eigen::MatrixXd sym = q * spectrum.asDiagonal() * q.transpose();
        const int count = 4;
        const Eigenpairs got = leadingEigenpairs(sym, count);
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> full(sym);
        for (int k = 0; k < count; ++k) {
            EXPECT_NEAR(got.values[k], full.eigenvalues()[m - 1 - k], 1e-11 * spectrum[0]) << c.name << k;
            const Eigen::VectorXd v = got.vectors.col(k);
            EXPECT_NEAR(v.norm(), 1.0, 1e-12) << c.name;
            EXPECT_LT((sym * v - got.values[k] * v).norm(), 1e-11 * spectrum[0]) << c.name << k;
        }
        if (c.distinct) {
            const Eigen::MatrixXd leading = full.eigenvectors().rightCols(count).rowwise().reverse();
            EXPECT_LT(differenceUpToSign(got.vectors, leading), 1e-10) << c.name;
        }
    }
}

} // namespace
