// Diagnostics that the R references of MulregAnalysisTest do not reach: the
// grouping of replicated settings, the normality test's classes and its
// cases without a test, normal scores of tied residuals.
#include "regression/core/numerics/RegressionDiagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace tabulo::regression;

namespace {

Eigen::VectorXd vec(std::initializer_list<double> v) {
    Eigen::VectorXd out(static_cast<Eigen::Index>(v.size()));
    Eigen::Index i = 0;
    for (double x : v)
        out[i++] = x;
    return out;
}

TEST(RegressionDiagnostics, ReplicatedSettingsFormGroups) {
    // Three objects with identical settings and one different: g = 2.
    Eigen::MatrixXd x(4, 2);
    x << 1, 7, 2, 7, 1, 7, 1, 7;
    std::vector<int> groups = identicalRowGroups(x);
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 0, 0}));
    const PureError pe = PureErrorFromReplicates(vec({1, 10, 2, 6}), groups);
    EXPECT_EQ(pe.dfPe, 2);
    EXPECT_NEAR(pe.ssPe, 4 + 1 + 9, 1e-12); // 1, 2 and 6 about their mean 3

    // The same values typed "1" and "1.0" are different settings.
    const char* texts[4][2] = {{"1", "7"}, {"2", "7"}, {"1.0", "7"}, {"1", "7"}};
    groups =
        identicalRowGroups(x, [&](int a, int b, int k) { return std::string(texts[a][k]) == texts[b][k]; });
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(PureErrorFromReplicates(vec({1, 10, 2, 6}), groups).dfPe, 1);
}

// Ten residuals; classes worked step by step (k = int(5 log10 10) = 5, five
// classes over the shorter half-range about the median, from 0 - D - h on),
// counts 0 1 2 3 2 1 1 in seven classes; the normal and chi-square values
// from SciPy 1.10 (norm.cdf, chi2.ppf).
TEST(RegressionDiagnostics, NormalityTestWorkedExample) {
    const NormalityTest t = NormalityChi2Test(vec({0.9, -2.1, -1.3, 2.3, -0.8, -0.4, -0.1, 0.2, 0.5, 1.4}));
    ASSERT_EQ(t.outcome, NormalityTest::Done);
    EXPECT_EQ(t.degreesOfFreedom, 4);
    EXPECT_NEAR(t.chi2, 0.72080761866223886, 1e-12);
    EXPECT_NEAR(t.critical, 9.487729036781154, 1e-12);
    EXPECT_FALSE(t.rejected());
}

// Residuals whose standardised values lie exactly on class bounds: a value on
// a bound belongs to the class above it, and the smallest value, at -reach,
// leaves the first class empty. In the first case every value is a multiple
// of 1/8 (mean 1, deviation 8, class width 3/4), so four values sit on bounds
// in double arithmetic too; in the second the smallest value's bound summed
// from -reach - h lands an ulp above it. Counts and chi-square recomputed
// with mpmath 1.3 at 60 digits from the integer residuals.
TEST(RegressionDiagnostics, NormalityClassesTakeValuesOnBoundsIntoTheClassAbove) {
    const struct {
        Eigen::VectorXd e;
        std::vector<int> counts;
        double chi2;
    } cases[] = {
        {vec({-9, -5, -3, 3, 9, 11}), {0, 2, 1, 1, 2}, 2.2504845194625347284},
        {vec({-8, -3, -2, -2, -1, -1, -1, 1, 3, 5}), {0, 1, 0, 6, 1, 1, 1}, 7.2887719737975302749},
    };
    for (const auto& c : cases) {
        const NormalityTest t = NormalityChi2Test(c.e);
        ASSERT_EQ(t.outcome, NormalityTest::Done) << c.e.transpose();
        EXPECT_EQ(t.classCounts, c.counts) << c.e.transpose();
        EXPECT_EQ(t.degreesOfFreedom, static_cast<int>(c.counts.size()) - 3);
        EXPECT_NEAR(t.chi2, c.chi2, 1e-12 * c.chi2) << c.e.transpose();
    }
}

TEST(RegressionDiagnostics, NormalityTestWithoutATest) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        Eigen::VectorXd e;
        NormalityTest::Outcome outcome;
    } cases[] = {
        {vec({1, -1, 0.5}), NormalityTest::TooFewResiduals},
        {vec({2, 2, 2, 2, 2}), NormalityTest::NotPossible},       // s = 0
        {vec({1, 1, 1, 1, 1, 5, 9}), NormalityTest::NotPossible}, // median at the minimum: h = 0
        {vec({1, 2, nan, 4, 5}), NormalityTest::NotPossible},     // not finite
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalityChi2Test(c.e).outcome, c.outcome) << c.e.transpose();
}

TEST(RegressionDiagnostics, NormalityTestBoundsItsClasses) {
    // A far outlier with a narrow centre would need thousands of classes.
    Eigen::VectorXd e(9);
    e << -1e-6, 0, 1e-6, -2e-6, 2e-6, 0.5e-6, -0.5e-6, 1.5e-6, 1e3;
    EXPECT_EQ(NormalityChi2Test(e).outcome, NormalityTest::NotPossible);
}

// qnorm((3i - 1)/(3n + 1)) with tied values sharing the lowest position
// (R 4.2.2: rank(ties.method = "min")).
TEST(RegressionDiagnostics, NormalScoresOfTiedResiduals) {
    const Eigen::VectorXd u = normalScores(vec({0.3, -1, 0.3, 2}));
    EXPECT_NEAR(u[1], -1.02007623278620163, 1e-14); // i = 1: qnorm(2/13)
    EXPECT_NEAR(u[0], -0.29338123212119327, 1e-14); // i = 2: qnorm(5/13)
    EXPECT_EQ(u[0], u[2]);
    EXPECT_NEAR(u[3], 1.02007623278620163, 1e-14); // i = 4: qnorm(11/13)
}

} // namespace
