// The regressions on latent variables as pure functions. Reference values
// from R 4.2.2: lm(), summary(lm)$coefficients, hatvalues(), qt(), sd(), on
// the scores s1, s2 and responses y, y2 below (tolerance 1e-12 unless said).

#include "latent/core/numerics/LatentRegression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tabulo::latent;

namespace {

const double kMissing = std::numeric_limits<double>::quiet_NaN();

Eigen::MatrixXd scores(bool constantSecond = false) {
    Eigen::MatrixXd s(8, 2);
    s.col(0) << 1.2, -0.7, 0.3, 2.1, -1.5, 0.9, -0.4, 1.7;
    if (constantSecond)
        s.col(1).setConstant(3.0);
    else
        s.col(1) << 0.5, 0.1, -1.2, 0.8, 0.3, -0.6, 1.1, -0.9;
    return s;
}

Eigen::VectorXd y() {
    Eigen::VectorXd v(8);
    v << 3.1, 0.4, 1.9, 5.2, -1.1, 2.8, 0.7, 4.6;
    return v;
}

TEST(LatentRegression, LeveragesAreTheHatValuesOfTheScoreRegression) {
    // hatvalues(lm(y ~ s1 + s2)); with a score without spread, that of lm(y ~ s1).
    const double full[] = {0.245066804227051, 0.246356677076510, 0.449017903855257, 0.571787615755158,
                           0.474622893545555, 0.211635380960685, 0.403513309797611, 0.397999414782172};
    const double first[] = {0.176510989010989, 0.246108058608059, 0.127060439560440, 0.374313186813187,
                            0.473214285714286, 0.143543956043956, 0.191163003663004, 0.268086080586081};
    const Eigen::VectorXd h = leverages(scores());
    const Eigen::VectorXd h1 = leverages(scores(true));
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(h[i], full[i], 1e-12) << i;
        EXPECT_NEAR(h1[i], first[i], 1e-12) << i;
    }
}

TEST(LatentRegression, FitAndTTestElimination) {
    // Without the t test: coef(lm(y ~ s1 + s2)).
    ColumnFit f = fitColumn(y(), scores(), false);
    ASSERT_TRUE(f.valid);
    EXPECT_NEAR(f.b0, 1.430494880321000, 1e-12);
    EXPECT_NEAR(f.b[0], 1.710900439206469, 1e-12);
    EXPECT_NEAR(f.b[1], -0.032006237112873, 1e-12);
    EXPECT_EQ(f.df, 5);
    EXPECT_FALSE(f.tTestStatistics);

    // |t| of s2 is 0.281 < qt(0.975, 5) = 2.571: s2 goes, coef(lm(y ~ s1)) stays.
    f = fitColumn(y(), scores(), true);
    ASSERT_TRUE(f.valid);
    EXPECT_NEAR(f.b0, 1.42857142857143, 1e-12);
    EXPECT_NEAR(f.b[0], 1.71428571428571, 1e-12);
    EXPECT_TRUE(std::isnan(f.b[1]));
    EXPECT_EQ(f.df, 6);
    EXPECT_NEAR(f.rss, 0.308571428571428, 1e-12);
    ASSERT_TRUE(f.tTestStatistics);
    EXPECT_NEAR(f.tTestMean, 2.2, 1e-12);
    EXPECT_NEAR(f.tTestSd, 2.15141149680191, 1e-12);

    // y2: |t| 1.136 and 0.350, then 1.307 < qt(0.975, 6) = 2.447: nothing
    // significant is left, so there is no valid fit; mean(y2) 1.5, sd(y2).
    Eigen::VectorXd y2(8);
    y2 << 1, 2, 1, 2, 1, 2, 1, 2;
    f = fitColumn(y2, scores(), true);
    EXPECT_FALSE(f.valid);
    EXPECT_NEAR(f.tTestMean, 1.5, 1e-12);
    EXPECT_NEAR(f.tTestSd, 0.534522483824849, 1e-12);

    // Objects without a value take no part: the first two left out.
    Eigen::VectorXd gaps = y();
    gaps[0] = gaps[1] = kMissing;
    f = fitColumn(gaps, scores(), false);
    EXPECT_EQ(f.df, 3);
}

TEST(LatentRegression, MeanErrorOfPredictionIsPressPerObject) {
    // mean((residuals(m) / (1 - hatvalues(m)))^2) for m = lm(y ~ s1 + s2).
    const ColumnFit f = fitColumn(y(), scores(), false);
    const Eigen::VectorXd e = y() - fittedValues(f, scores());
    const Eigen::VectorXd h = leverages(scores());
    ASSERT_TRUE(meanErrorOfPrediction(e, h).has_value());
    EXPECT_NEAR(*meanErrorOfPrediction(e, h), 0.0934679115217818, 1e-12);

    Eigen::VectorXd one = h;
    one[3] = 1.0; // an object that carries a latent variable alone
    EXPECT_FALSE(meanErrorOfPrediction(e, one).has_value());
    EXPECT_FALSE(meanErrorOfPrediction(Eigen::VectorXd::Constant(8, kMissing), h).has_value());
}

TEST(LatentRegression, ResidualCovariancesKeepOnlyCommonObjectsAboveTheCut) {
    // Worked by hand: columns a, b, c over 4 objects (divisor 3); c lacks object 1.
    Eigen::MatrixXd e(4, 3);
    e << 1.0, 0.5, kMissing, //
        -1.0, -0.5, 0.1, //
        0.5, 0.4, -0.1,  //
        -0.5, -0.4, 0.0;
    const Eigen::MatrixXd c = residualCovariances(e);
    EXPECT_NEAR(c(0, 1), (0.5 + 0.5 + 0.2 + 0.2) / 3, 1e-15); // 0.467
    EXPECT_NEAR(c(1, 0), c(0, 1), 0);
    EXPECT_TRUE(std::isnan(c(0, 0))); // diagonal
    EXPECT_TRUE(std::isnan(c(0, 2))); // (-0.1 - 0.05 + 0) / 3 is within the cut
    EXPECT_TRUE(std::isnan(c(1, 2)));
}

} // namespace
