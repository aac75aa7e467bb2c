// The calculator's arithmetic on numbers. Reference values: R 4.2.2
// (scale(), solve(), eigen()), as noted at each case.

#include "matrixcalc/core/numerics/BankArithmetic.h"

#include <Eigen/Core>
#include <cmath>
#include <gtest/gtest.h>

namespace tabulo::matrixcalc {
namespace {

TEST(BankArithmetic, ColumnCentringAndStandardising) {
    Eigen::MatrixXd column(3, 1);
    column << 1, 2, 3;
    // R: scale(c(1, 2, 3)) gives -1, 0, 1 (divisor n - 1).
    EXPECT_EQ(standardiseColumns(column), (Eigen::MatrixXd(3, 1) << -1, 0, 1).finished());
    EXPECT_EQ(centreColumns(column), (Eigen::MatrixXd(3, 1) << -1, 0, 1).finished());
    Eigen::MatrixXd oneRow(1, 3);
    oneRow << 4, -2, 7.5;
    EXPECT_EQ(centreColumns(oneRow), Eigen::MatrixXd::Zero(1, 3));
    // One row: the deviation sum over n - 1 = 0 rows is 0 / 0.
    EXPECT_TRUE(std::isnan(standardiseColumns(oneRow)(0, 0)));
}

TEST(BankArithmetic, SquareRootsOfNegativeValues) {
    Eigen::MatrixXd x(1, 4);
    x << 4, -4, -1e-40, 0;
    const Eigen::MatrixXd r = sqrtElements(x);
    EXPECT_EQ(r(0, 0), 2.0);
    EXPECT_TRUE(std::isnan(r(0, 1))); // left empty
    EXPECT_EQ(r(0, 2), 0.0);
    EXPECT_EQ(r(0, 3), 0.0);
}

TEST(BankArithmetic, ProductOfNonSquareMatrices) {
    Eigen::MatrixXd x(3, 2), y(2, 3);
    x << 1, 2, 3, 4, 5, 6;
    y << 1, 0, -1, 2, 1, 0.5;
    EXPECT_EQ(multiplyMatrices(x, y), x * y);
}

TEST(BankArithmetic, InversionHasAFixedCapacity) {
    // Diagonally dominant, so well conditioned at any order.
    const auto matrix = [](int n) {
        Eigen::MatrixXd m = Eigen::MatrixXd::Constant(n, n, 0.5);
        m.diagonal().setConstant(n);
        m(0, n - 1) = 2.0; // not symmetric: the transposed work matrix matters
        return m;
    };
    Eigen::MatrixXd tooLarge = matrix(251);
    EXPECT_EQ(invertBankMatrix(tooLarge), InverseStatus::TooLarge);
    EXPECT_EQ(tooLarge, matrix(251));
    Eigen::MatrixXd largest = matrix(250);
    ASSERT_EQ(invertBankMatrix(largest), InverseStatus::Inverted);
    EXPECT_LT((matrix(250) * largest - Eigen::MatrixXd::Identity(250, 250)).cwiseAbs().maxCoeff(), 1e-12);
}

TEST(BankArithmetic, EigenDecompositionReadsTheLowerTriangle) {
    Eigen::MatrixXd m(2, 2);
    m << 4, 9, 1, 3; // the 9 above the diagonal is not read
    const BankEigen e = eigenDecompose(m);
    ASSERT_EQ(e.status, JacobiStatus::Converged);
    // R: eigen(matrix(c(4, 1, 1, 3), 2))$values
    EXPECT_NEAR(e.values(0), 4.61803398874989, 1e-13);
    EXPECT_NEAR(e.values(1), 2.38196601125011, 1e-13);

    Eigen::MatrixXd huge(2, 2);
    huge << 1, 0, 1e200, 1;
    EXPECT_EQ(eigenDecompose(huge).status, JacobiStatus::ThresholdNotFinite);
}

} // namespace
} // namespace tabulo::matrixcalc
