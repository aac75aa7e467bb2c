// Gauss-Jordan inversion with full pivoting. Reference values: R 4.2.2
// solve() and det() (printed with 15 digits), compared to 1e-12.

#include "shared/numerics/GaussJordan.h"
#include "shared/numerics/Round15.h"

#include <Eigen/Core>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tabulo {
namespace {

Eigen::MatrixXd rows(int n, std::initializer_list<double> values) {
    Eigen::MatrixXd m(n, n);
    auto it = values.begin();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m(i, j) = *it++;
    return m;
}

TEST(GaussJordan, InvertsAsRSolveDoesAndGivesTheSignedDeterminant) {
    struct Case {
        const char* name;
        Eigen::MatrixXd a;
        Eigen::MatrixXd inverse;
        double det;
    } cases[] = {
        {"2x2", rows(2, {2, 1, 1, 1}), rows(2, {1, -1, -1, 2}), 1.0},
        {"exchange", rows(2, {0, 1, 1, 0}), rows(2, {0, 1, 1, 0}), -1.0},
        {"Pascal 4x4", rows(4, {1, 1, 1, 1, 1, 2, 3, 4, 1, 3, 6, 10, 1, 4, 10, 20}),
         rows(4, {4, -6, 4, -1, -6, 14, -11, 3, 4, -11, 10, -3, -1, 3, -3, 1}), 1.0},
        {"5x5", rows(5, {2, 1, 0, 5, 1, -1, 4, 1, 0, 1, 0, 2, 3, 1, -3, 3, 0, 1, 2, 0, 1, -2, 1, -1, 2}),
         rows(5, {-0.2176870748299320, 0.0566893424036281,  -0.1519274376417233, 0.546485260770975,
                  -0.1473922902494331, -0.1020408163265306, 0.2244897959183673,  -0.0816326530612245,
                  0.204081632653061,   -0.1836734693877551, 0.0816326530612245,  0.0204081632653061,
                  0.2653061224489796,  -0.163265306122449,  0.3469387755102041,  0.2857142857142857,
                  -0.0952380952380952, 0.0952380952380952,  -0.238095238095238,  0.0476190476190476,
                  0.1088435374149660,  0.1383219954648526,  -0.0907029478458050, -0.106575963718821,
                  0.2403628117913832}),
         -441.0},
    };
    for (auto& c : cases) {
        Eigen::MatrixXd a = c.a;
        const GaussJordanResult r = invertGaussJordan(a);
        EXPECT_FALSE(r.singular) << c.name;
        EXPECT_LT((a - c.inverse).cwiseAbs().maxCoeff(), 1e-12) << c.name;
        EXPECT_NEAR(r.determinant, c.det, 1e-12 * std::fabs(c.det)) << c.name;
    }
}

TEST(GaussJordan, ThresholdIsAbsolute) {
    struct Case {
        Eigen::MatrixXd a;
        bool singular;
        int failedStep;
    } cases[] = {
        {rows(2, {1, 2, 2, 4}), true, 2},        {rows(2, {1e-9, 0, 0, 1e-9}), true, 1},
        {rows(2, {1e-8, 0, 0, 1e-8}), true, 1}, // not above the threshold
        {rows(2, {2e-8, 0, 0, 2e-8}), false, 0}, {rows(2, {1, 0, 0, 1}), false, 0},
    };
    for (auto& c : cases) {
        Eigen::MatrixXd a = c.a;
        const GaussJordanResult r = invertGaussJordan(a);
        EXPECT_EQ(r.singular, c.singular) << c.a;
        EXPECT_EQ(r.failedStep, c.failedStep) << c.a;
    }
    GaussJordanPolicy loose;
    loose.pivotThreshold = 1e-12;
    Eigen::MatrixXd small = rows(2, {1e-9, 0, 0, 1e-9});
    EXPECT_FALSE(invertGaussJordan(small, loose).singular);
    EXPECT_DOUBLE_EQ(small(1, 1), 1e9);
}

TEST(GaussJordan, SingleElementIsItsReciprocalWithoutTest) {
    Eigen::MatrixXd four(1, 1), zero(1, 1);
    four(0, 0) = 4;
    zero(0, 0) = 0;
    EXPECT_EQ(invertGaussJordan(four).determinant, 4.0);
    EXPECT_EQ(four(0, 0), 0.25);
    EXPECT_FALSE(invertGaussJordan(zero).singular);
    EXPECT_EQ(zero(0, 0), std::numeric_limits<double>::infinity());

    GaussJordanPolicy checked;
    checked.singleElementUnchecked = false;
    zero(0, 0) = 0;
    EXPECT_TRUE(invertGaussJordan(zero, checked).singular);
}

// Among equal magnitudes the search order decides the pivot; on a singular
// matrix that shows in what the failed inversion leaves.
TEST(GaussJordan, TieRuleChoosesFirstOrLastElementFound) {
    Eigen::MatrixXd first = rows(2, {1, 1, 1, 1});
    Eigen::MatrixXd last = first;
    GaussJordanPolicy lastFound;
    lastFound.tie = PivotTie::LastFound;
    EXPECT_TRUE(invertGaussJordan(first).singular);
    EXPECT_TRUE(invertGaussJordan(last, lastFound).singular);
    EXPECT_EQ(first, rows(2, {1, 1, -1, 0})); // pivot (0, 0)
    EXPECT_EQ(last, rows(2, {0, -1, 1, 1}));  // pivot (1, 1)
}

TEST(GaussJordan, RoundTripHookAppliesToEveryWrittenElement) {
    Eigen::MatrixXd a = rows(2, {3, 0, 0, 7});
    GaussJordanPolicy policy;
    policy.roundTrip = &round15;
    invertGaussJordan(a, policy);
    EXPECT_EQ(a(0, 0), 0.333333333333333);
    EXPECT_EQ(a(1, 1), 0.142857142857143);
}

} // namespace
} // namespace tabulo
