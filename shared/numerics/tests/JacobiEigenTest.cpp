// Threshold Jacobi eigen decomposition (EIGEN's form). Reference values:
// R 4.2.2 eigen() printed with 15 digits; vectors compared up to sign.

#include "shared/numerics/JacobiEigen.h"
#include "shared/numerics/Round15.h"

#include <Eigen/Core>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace tabulo {
namespace {

// The upper triangle of a symmetric matrix given row by row, packed.
Eigen::VectorXd packSymmetric(int n, std::initializer_list<double> values) {
    std::vector<double> full(values);
    Eigen::VectorXd packed(n * (n + 1) / 2);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i)
            packed(packedIndex(i, j)) = full[size_t(i * n + j)];
    return packed;
}

double eigenvalue(const Eigen::VectorXd& packed, int i) {
    return packed(packedIndex(i, i));
}

TEST(JacobiEigen, TwoByTwoGivesTheVectorsAndSignsOfEigen) {
    Eigen::VectorXd a = packSymmetric(2, {2, 1, 1, 2});
    Eigen::MatrixXd v;
    const JacobiResult r = JacobiEigen(2, a, v);
    EXPECT_EQ(r.status, JacobiStatus::Converged);
    EXPECT_NEAR(eigenvalue(a, 0), 3.0, 1e-15);
    EXPECT_NEAR(eigenvalue(a, 1), 1.0, 1e-15);
    const double h = std::sqrt(0.5);
    EXPECT_NEAR(v(0, 0), h, 1e-15);
    EXPECT_NEAR(v(1, 0), h, 1e-15);
    EXPECT_NEAR(v(0, 1), -h, 1e-15);
    EXPECT_NEAR(v(1, 1), h, 1e-15);
}

TEST(JacobiEigen, DiagonalMatricesAreOnlySortedBySignedValue) {
    struct Case {
        double d0, d1;
        double first, second;
        int firstVectorIndex; // where the first vector has its 1
    } cases[] = {{1, 3, 3, 1, 1}, {-5, 2, 2, -5, 1}, {3, 1, 3, 1, 0}};
    for (const auto& c : cases) {
        Eigen::VectorXd a = packSymmetric(2, {c.d0, 0, 0, c.d1});
        Eigen::MatrixXd v;
        const JacobiResult r = JacobiEigen(2, a, v);
        EXPECT_EQ(r.rotations, 0);
        EXPECT_EQ(eigenvalue(a, 0), c.first);
        EXPECT_EQ(eigenvalue(a, 1), c.second);
        EXPECT_EQ(v(c.firstVectorIndex, 0), 1.0);
        EXPECT_EQ(v(1 - c.firstVectorIndex, 0), 0.0);
    }
}

// With and without the 15-digit round trip of the values between steps.
TEST(JacobiEigen, FiveByFiveAgreesWithR) {
    const double values[] = {4.830695852804508, 2.442167332410540, 2.033811148013969, 0.712411351585519,
                             0.480914315185464};
    const double vectors[5][5] = {
        {0.8080089126997705, 0.587648085961232, 0.0338386835374702, 0.0253756813628509, -0.00153047563091785},
        {0.5200088252140207, -0.737080749226706, 0.4220537176446895, -0.0558872705655041,
         -0.07106379690086040},
        {0.2437643041096944, -0.269428915657150, -0.8334049350129297, -0.4139083164121032,
         -0.04586004089315365},
        {0.1217398568242089, -0.186155574746933, -0.3550867849110591, 0.9079852261602135,
         -0.00130901007388923},
        {0.0497070417507055, -0.064310633521601, -0.0086713549326999, -0.0218041845477864,
         0.99641494245935591}};
    for (bool roundTrip : {false, true}) {
        Eigen::VectorXd a = packSymmetric(5, {4,   1,   0.5, 0.2, 0.1, 1, 3,    0.4, 0.3, 0.2, 0.5,  0.4, 2,
                                              0.6, 0.1, 0.2, 0.3, 0.6, 1, 0.05, 0.1, 0.2, 0.1, 0.05, 0.5});
        Eigen::MatrixXd v;
        JacobiPolicy policy;
        if (roundTrip) policy.roundTrip = &round15;
        const JacobiResult r = JacobiEigen(5, a, v, policy);
        ASSERT_EQ(r.status, JacobiStatus::Converged);
        for (int j = 0; j < 5; ++j) {
            EXPECT_NEAR(eigenvalue(a, j), values[j], 1e-12) << j;
            const double sign = v(0, j) * vectors[0][j] < 0 ? -1.0 : 1.0;
            for (int i = 0; i < 5; ++i)
                EXPECT_NEAR(sign * v(i, j), vectors[i][j], 1e-10) << i << "," << j;
        }
    }
}

TEST(JacobiEigen, StopsInsteadOfRunningForever) {
    { // off-diagonal sum beyond the double range: the thresholds never fall
        Eigen::VectorXd a = packSymmetric(2, {1, 1e200, 1e200, 1});
        Eigen::MatrixXd v;
        EXPECT_EQ(JacobiEigen(2, a, v).status, JacobiStatus::ThresholdNotFinite);
    }
    { // a sweep cap
        Eigen::VectorXd a = packSymmetric(3, {2, 1, 0.5, 1, 3, 0.25, 0.5, 0.25, 4});
        Eigen::MatrixXd v;
        JacobiPolicy policy;
        policy.maxSweeps = 2;
        const JacobiResult r = JacobiEigen(3, a, v, policy);
        EXPECT_EQ(r.status, JacobiStatus::SweepLimit);
        EXPECT_EQ(r.sweeps, 2);
    }
    { // a rotation writes NaN (inf * 0), which no text round trip survives
        Eigen::VectorXd a = packSymmetric(2, {1e308, 1, 1, -1e308});
        Eigen::MatrixXd v;
        JacobiPolicy policy;
        policy.roundTrip = &round15;
        const JacobiResult r = JacobiEigen(2, a, v, policy);
        EXPECT_EQ(r.status, JacobiStatus::ValueNotFinite);
        EXPECT_TRUE(std::isnan(r.value));
    }
}

TEST(JacobiEigen, ReportsLevelsSweepsAndSortPositions) {
    Eigen::VectorXd a = packSymmetric(3, {2, 1, 0.5, 1, 3, 0.25, 0.5, 0.25, 4});
    Eigen::MatrixXd v;
    int levels = 0, sweeps = 0;
    std::vector<Eigen::Index> positions;
    JacobiPolicy policy;
    policy.progress = [&](JacobiStage stage, Eigen::Index index) {
        if (stage == JacobiStage::Level) ++levels;
        if (stage == JacobiStage::Sweep) ++sweeps;
        if (stage == JacobiStage::SortPosition) positions.push_back(index);
    };
    const JacobiResult r = JacobiEigen(3, a, v, policy);
    EXPECT_EQ(sweeps, r.sweeps);
    EXPECT_GT(levels, 1);
    EXPECT_EQ(positions, (std::vector<Eigen::Index>{0, 1, 2}));
}

} // namespace
} // namespace tabulo
