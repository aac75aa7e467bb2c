// The transformations of fitted loadings in the factor report: the varimax
// rotation against R's varimax() and the marker-variable transformation.

#include "nonlinear/quillon/core/numerics/FactorRotations.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

// Largest difference of the columns of `a` from those of `b`, each column of
// `a` matched to the column of `b` that fits it best, up to its sign.
double differenceUpToOrderAndSign(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b) {
    double worst = 0;
    for (Eigen::Index c = 0; c < a.cols(); ++c) {
        double best = 1e300;
        for (Eigen::Index d = 0; d < b.cols(); ++d)
            best = std::min({best, (a.col(c) - b.col(d)).cwiseAbs().maxCoeff(),
                             (a.col(c) + b.col(d)).cwiseAbs().maxCoeff()});
        worst = std::max(worst, best);
    }
    return worst;
}

TEST(VarimaxRotationTest, AgreesWithR) {
    // Minres loadings of R's Harman23.cor (psych::fa(R, k, fm = "minres",
    // rotate = "none"), 7 decimals) and varimax(L, eps = 1e-15)$loadings of R 4.2.2.
    Eigen::MatrixXd l2(8, 2), r2(8, 2), l3(8, 3), r3(8, 3);
    l2 << 0.8560203, -0.3244183, 0.8482350, -0.4114873, 0.8082053, -0.4090110, 0.8309098, -0.3424071,
        0.7503550, 0.5712490, 0.6306513, 0.4921362, 0.5687349, 0.5095395, 0.6073994, 0.3507116;
    r2 << 0.8723514007, 0.2775266133, 0.9203375190, 0.2044584663, 0.8874298285, 0.1815326545, 0.8638480757,
        0.2478310312, 0.2331595940, 0.9137804166, 0.1884980813, 0.7774236779, 0.1291661760, 0.7525994868,
        0.2581293380, 0.6521517480;
    l3 << 0.8594876, -0.3219981, -0.1592723, 0.8667700, -0.4317890, 0.2399857, 0.8033254, -0.3959096,
        0.0318953, 0.8345709, -0.3406038, -0.1622134, 0.7506390, 0.5824798, -0.1135275, 0.6265205, 0.4916289,
        0.0189781, 0.5648061, 0.5076664, 0.0005169, 0.6108118, 0.3623648, 0.1828264;
    r3 << 0.8818388213, 0.2741540931, -0.122348694436, 0.9349702684, 0.2036564645, 0.282276019745,
        0.8735849959, 0.1867501818, 0.071183174985, 0.8738901490, 0.2440506630, -0.124851928862, 0.2361917512,
        0.9184627562, -0.127552895509, 0.1879857300, 0.7740816353, 0.006787320205, 0.1305549535, 0.7479931087,
        -0.013895502658, 0.2470359987, 0.6674551135, 0.176922815709;
    for (const auto& [l, r] : {std::pair{l2, r2}, std::pair{l3, r3}}) {
        const VarimaxOutcome v = VarimaxRotation(l);
        EXPECT_EQ(v.status, VarimaxStatus::Converged);
        EXPECT_LT(differenceUpToOrderAndSign(v.loadings, r), 2e-3);
        // A rotation keeps each variable's communality.
        EXPECT_LT((v.loadings.rowwise().squaredNorm() - l.rowwise().squaredNorm()).cwiseAbs().maxCoeff(),
                  1e-12);
    }
}

TEST(MarkerVariableTransformationTest, MarkerRowsBecomeIdentityRows) {
    Eigen::MatrixXd l(5, 3);
    l << 0.8, 0.1, 0.2, 0.3, 0.9, -0.1, 0.2, 0.3, 0.7, -0.85, 0.2, 0.1, 0.5, 0.5, 0.5;
    const MarkerTransformation t = MarkerVariableTransformation(l);
    ASSERT_TRUE(t.ok);
    // Factor 1 takes variable 4 (|-0.85| is the largest), factor 2 variable 2, factor 3 variable 3.
    EXPECT_EQ(t.markers, (std::vector<int>{3, 1, 2}));
    for (int f = 0; f < 3; ++f)
        for (int g = 0; g < 3; ++g)
            EXPECT_NEAR(t.loadings(t.markers[f], g), f == g ? 1.0 : 0.0, 1e-14);
    // L = T A with A the markers' rows: the transformed loadings times A give L back.
    Eigen::MatrixXd a(3, 3);
    for (int r = 0; r < 3; ++r)
        a.row(r) = l.row(t.markers[r]);
    EXPECT_LT((t.loadings * a - l).cwiseAbs().maxCoeff(), 1e-13);
}

TEST(MarkerVariableTransformationTest, Failures) {
    // Equal values: the first wins, so both factors take rows whose loadings are equal: A singular.
    Eigen::MatrixXd equal(3, 2);
    equal << 1, 1, 1, 1, 0.5, 0.5;
    EXPECT_FALSE(MarkerVariableTransformation(equal).ok);
    // Fewer variables than factors: a factor without a marker.
    Eigen::MatrixXd few(1, 2);
    few << 0.5, 0.4;
    EXPECT_FALSE(MarkerVariableTransformation(few).ok);
}

} // namespace
