// Varimax in VARMX's form. Reference values: R 4.2.2 stats::varimax(L,
// eps = 1e-14) on the same loadings (printed with 15 digits). VARMX skips
// turns with tan 4phi below EPS = 0.00116 (phi below 2.9e-4 rad), so it
// stops that close to the optimum R finds: compared to 3e-4 (the 4 x 2 case
// to 5e-6, the five digits the calculator stores). A rotation keeps every
// row's length (communality): checked to 1e-12.

#include "shared/numerics/Varimax.h"
#include "shared/numerics/Round15.h"

#include <Eigen/Core>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tabulo {
namespace {

// Rotates L as Kaiser's method does: rows normalised, rotated, rescaled.
VarimaxResult rotateLoadings(Eigen::MatrixXd& l, const VarimaxPolicy& policy = {}) {
    const Eigen::VectorXd h = l.rowwise().norm();
    Eigen::MatrixXd b = h.cwiseInverse().asDiagonal() * l;
    const VarimaxResult r = rotateVarimax(b, policy);
    l = h.asDiagonal() * b;
    return r;
}

TEST(Varimax, AgreesWithRVarimax) {
    Eigen::MatrixXd l42(4, 2), r42(4, 2);
    l42 << 0.8, 0.3, 0.7, 0.4, 0.3, 0.8, 0.2, 0.7;
    r42 << 0.814856486128246, 0.256921986242374, 0.720330126137735, 0.362111183724550, 0.342224686175689,
        0.782867973653254, 0.237035488693513, 0.688341613662742;
    Eigen::MatrixXd l83(8, 3), r83(8, 3);
    l83 << 0.70, 0.30, 0.10, 0.65, 0.20, 0.15, 0.60, 0.25, 0.05, 0.20, 0.75, 0.10, 0.15, 0.70, 0.20, 0.25,
        0.20, 0.65, 0.10, 0.15, 0.70, 0.30, 0.10, 0.60;
    r83 << 0.7128948397286785, 0.2321208360243524, 0.167035520089525, 0.6489384651519218, 0.1377886953422990,
        0.211880022376192, 0.6137759774288151, 0.1915679185922012, 0.107614042287960, 0.2609129081514774,
        0.7280765298423376, 0.119703889045757, 0.1970009072212091, 0.6839078875898430, 0.214384336756256,
        0.2048725673481145, 0.1801962382597969, 0.671235090609252, 0.0466628720835022, 0.1452416551119231,
        0.706560286167620, 0.2495442700627943, 0.0754604727947625, 0.626125685724854;
    VarimaxPolicy textual;
    textual.roundTrip = &round15;
    for (const VarimaxPolicy& policy : {VarimaxPolicy{}, textual}) {
        Eigen::MatrixXd a = l42, b = l83;
        EXPECT_EQ(rotateLoadings(a, policy).status, VarimaxStatus::Converged);
        EXPECT_EQ(rotateLoadings(b, policy).status, VarimaxStatus::Converged);
        EXPECT_LT((a - r42).cwiseAbs().maxCoeff(), 5e-6);
        EXPECT_LT((b - r83).cwiseAbs().maxCoeff(), 3e-4);
        EXPECT_LT((b.rowwise().norm() - l83.rowwise().norm()).cwiseAbs().maxCoeff(), 1e-12);
    }
}

TEST(Varimax, OneFactorAndTheIdentityStayAsTheyAre) {
    Eigen::MatrixXd one(3, 1);
    one << 1, 1, 1;
    Eigen::MatrixXd identity = Eigen::MatrixXd::Identity(3, 3);
    EXPECT_EQ(rotateVarimax(one).status, VarimaxStatus::Converged);
    EXPECT_EQ(rotateVarimax(identity).status, VarimaxStatus::Converged);
    EXPECT_EQ(one, Eigen::MatrixXd::Ones(3, 1));
    EXPECT_EQ(identity, Eigen::MatrixXd::Identity(3, 3));
}

TEST(Varimax, StopsOnACycleCapOrAValueNoTextHolds) {
    Eigen::MatrixXd b(4, 2);
    b << 0.8, 0.3, 0.7, 0.4, 0.3, 0.8, 0.2, 0.7;
    b = b.rowwise().normalized().eval();
    VarimaxPolicy capped;
    capped.maxCycles = 1;
    const VarimaxResult r = rotateVarimax(b, capped);
    EXPECT_EQ(r.status, VarimaxStatus::CycleLimit);
    EXPECT_EQ(r.cycles, 1);

    Eigen::MatrixXd zeroRow(2, 2);
    const double nan = std::numeric_limits<double>::quiet_NaN(); // 0 / 0 from a row of zeros
    zeroRow << nan, nan, 0.6, 0.8;
    VarimaxPolicy textual;
    textual.roundTrip = &round15;
    const VarimaxResult z = rotateVarimax(zeroRow, textual);
    EXPECT_EQ(z.status, VarimaxStatus::ValueNotFinite);
    EXPECT_TRUE(std::isnan(z.value));
}

TEST(Varimax, PairRotationFollowsVarmxCases) {
    // T = B = 0: no gain, no turn.
    EXPECT_FALSE(varmxPairRotation(0.0, 0.0, 0.00116).rotate);
    // T < B with tan4 below EPS and B > 0: no turn.
    EXPECT_FALSE(varmxPairRotation(1e-6, 1.0, 0.00116).rotate);
    // T = B > 0: 4 phi = 45 degrees, so phi = 11.25 degrees.
    const VarimaxPairRotation q = varmxPairRotation(1.0, 1.0, 0.00116);
    EXPECT_TRUE(q.rotate);
    EXPECT_NEAR(q.cosp, std::cos(M_PI / 16), 1e-15);
    EXPECT_NEAR(q.sinp, std::sin(M_PI / 16), 1e-15);
    // T > B with B = 0 exactly gives non-finite angles.
    EXPECT_TRUE(std::isnan(varmxPairRotation(1.0, 0.0, 0.00116).cosp));
}

} // namespace
} // namespace tabulo
