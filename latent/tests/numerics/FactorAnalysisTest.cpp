// Factor analysis numerics: the correlation matrix, the iterated principal
// axes and the varimax rotation (plain C++, no Qt).
//
// References, computed once with R 4.2.2:
//   eigen(cor(attitude))$values;
//   psych::fa(attitude, k, fm = "pa", rotate = "none", SMC = FALSE,
//             max.iter = 5001, min.err = 1e-14)$communality  (psych 2.2);
//   stats::varimax(L, normalize = TRUE) of that fit's k = 3 loadings;
//   the pairwise correlation of the constant-column fixture by R arithmetic on
//   the stated definition (sums over common objects, means over all values).

#include "latent/core/numerics/FactorAnalysis.h"
#include "shared/numerics/JacobiEigen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tabulo;
using namespace tabulo::latent;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// R's datasets::attitude, 30 departments x 7 ratings.
Eigen::MatrixXd attitude() {
    static const double rows[30][7] = {
        {43, 51, 30, 39, 61, 92, 45}, {63, 64, 51, 54, 63, 73, 47}, {71, 70, 68, 69, 76, 86, 48},
        {61, 63, 45, 47, 54, 84, 35}, {81, 78, 56, 66, 71, 83, 47}, {43, 55, 49, 44, 54, 49, 34},
        {58, 67, 42, 56, 66, 68, 35}, {71, 75, 50, 55, 70, 66, 41}, {72, 82, 72, 67, 71, 83, 31},
        {67, 61, 45, 47, 62, 80, 41}, {64, 53, 53, 58, 58, 67, 34}, {67, 60, 47, 39, 59, 74, 41},
        {69, 62, 57, 42, 55, 63, 25}, {68, 83, 83, 45, 59, 77, 35}, {77, 77, 54, 72, 79, 77, 46},
        {81, 90, 50, 72, 60, 54, 36}, {74, 85, 64, 69, 79, 79, 63}, {65, 60, 65, 75, 55, 80, 60},
        {65, 70, 46, 57, 75, 85, 46}, {50, 58, 68, 54, 64, 78, 52}, {50, 40, 33, 34, 43, 64, 33},
        {64, 61, 52, 62, 66, 80, 41}, {53, 66, 52, 50, 63, 80, 37}, {40, 37, 42, 58, 50, 57, 49},
        {63, 54, 42, 48, 66, 75, 33}, {66, 77, 66, 63, 88, 76, 72}, {78, 75, 58, 74, 80, 78, 49},
        {48, 57, 44, 45, 51, 83, 38}, {85, 85, 71, 71, 77, 74, 55}, {82, 82, 39, 59, 64, 78, 39}};
    Eigen::MatrixXd x(30, 7);
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 7; ++j)
            x(i, j) = rows[i][j];
    return x;
}

double packed(const Eigen::VectorXd& a, Eigen::Index i, Eigen::Index j) {
    return i <= j ? a[packedIndex(i, j)] : a[packedIndex(j, i)];
}

TEST(FactorAnalysis, CorrelationsArePairwiseWithMeansOverWholeColumns) {
    // Column 3 is constant; columns 1 and 4 miss a cell each.
    Eigen::MatrixXd x(6, 4);
    x << 1, 2, 5, 1,   //
        kNaN, 1, 5, 3, //
        3, 4, 5, 2,    //
        4, 3, 5, 5,    //
        5, 6, 5, kNaN, //
        6, 5, 5, 6;
    int infos = 0;
    const Eigen::VectorXd a = buildCorrelationMatrix(x, [&infos] { ++infos; });
    EXPECT_EQ(infos, 1 + 4); // one at the start, one per first column of a pair
    EXPECT_NEAR(packed(a, 0, 3), 0.919922924950592, 1e-14);
    EXPECT_EQ(packed(a, 0, 0), 1.0);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(packed(a, 2, j), 0.0) << j; // the constant column, its diagonal included
}

TEST(FactorAnalysis, JacobiOnTheAttitudeCorrelationsAgreesWithR) {
    const Eigen::VectorXd a = buildCorrelationMatrix(attitude());
    Eigen::VectorXd e = a;
    Eigen::MatrixXd v;
    ASSERT_EQ(JacobiEigen(7, e, v).status, JacobiStatus::Converged);
    const double r[] = {3.71637575061577,  1.14092188521749,  0.847191545622732, 0.612869660163529,
                        0.323672809488428, 0.218530593798603, 0.140437755093443};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(e[packedIndex(i, i)], r[i], 1e-9) << i;
}

TEST(FactorAnalysis, AttitudeCommunalitiesAgreeWithPsychPrincipalAxes) {
    const Eigen::VectorXd a = buildCorrelationMatrix(attitude());
    const double want[3][7] = {{0.574220, 0.695266, 0.364124, 0.622089, 0.707483, 0.080920, 0.241127},
                               {0.779885, 0.884993, 0.348283, 0.598269, 0.705383, 0.108816, 0.906948},
                               {0.773347, 0.898170, 0.350012, 0.763395, 0.766665, 0.326958, 0.783778}};
    for (int k = 1; k <= 3; ++k) {
        const FactorExtraction f = extractFactors(a, 7, k);
        ASSERT_TRUE(f.ok);
        EXPECT_GT(f.passes, 1);
        EXPECT_LE(f.passes, 5001);
        for (int b = 0; b < 7; ++b) {
            EXPECT_NEAR(f.communality[b], want[k - 1][b], 5e-5) << "k " << k << " column " << b;
            EXPECT_NEAR(f.loadings.row(b).squaredNorm(), f.communality[b], 1e-13);
        }
        for (int j = 1; j < 7; ++j)
            EXPECT_GE(f.eigenvalues[j - 1], f.eigenvalues[j]);
    }
}

TEST(FactorAnalysis, AttitudeRotationAgreesWithRVarimax) {
    const FactorExtraction f = extractFactors(buildCorrelationMatrix(attitude()), 7, 3);
    ASSERT_TRUE(f.ok);
    Eigen::MatrixXd l = f.loadings;
    Eigen::VectorXd root(7);
    for (int b = 0; b < 7; ++b) // as the loading table keeps it: four decimals
        root[b] = std::round(std::sqrt(f.communality[b]) * 1e4) / 1e4;
    const FactorRotation r = rotateFactors(l, root);
    EXPECT_FALSE(r.capped);
    const double want[7][3] = {{0.8690226120575, 0.0843509521910, 0.1050298116718},
                               {0.9199823355595, 0.0994528391551, 0.2047224587466},
                               {0.4899644698333, 0.3126434131182, 0.1104587976653},
                               {0.6270322446240, 0.6080229294284, -0.0231009546678},
                               {0.5701220484939, 0.4596016612373, 0.4799915359768},
                               {0.0866849178884, 0.1240780977486, 0.5514062209235},
                               {0.0738604151084, 0.8205507611053, 0.3240658889331}};
    // Up to column order and sign: each of R's columns matches one of ours.
    std::vector<bool> used(3, false);
    for (int rc = 0; rc < 3; ++rc) {
        bool found = false;
        for (int c = 0; c < 3 && !found; ++c) {
            if (used[c]) continue;
            for (double sign : {1.0, -1.0}) {
                bool same = true;
                for (int b = 0; b < 7; ++b)
                    same = same && std::abs(sign * l(b, c) - want[b][rc]) < 2e-3;
                if (same) found = used[c] = true;
            }
        }
        EXPECT_TRUE(found) << "R's column " << rc;
    }
    // The rotation keeps every communality.
    for (int b = 0; b < 7; ++b)
        EXPECT_NEAR(l.row(b).squaredNorm(), f.loadings.row(b).squaredNorm(), 1e-3);
}

TEST(FactorAnalysis, OrthogonalDesignEndsWithUnitLoadings) {
    // A 2^3 factorial: A, B, C, AB, AC, BC are uncorrelated (R = I), so four
    // columns have no communality with two factors. Their normalisation would
    // be 0/0, and the rotation must neither hang nor touch them.
    Eigen::MatrixXd x(8, 6);
    for (int i = 0; i < 8; ++i) {
        const double a = i & 1 ? 1 : -1, b = i & 2 ? 1 : -1, c = i & 4 ? 1 : -1;
        x.row(i) << a, b, c, a * b, a * c, b * c;
    }
    const Eigen::VectorXd r = buildCorrelationMatrix(x);
    const FactorExtraction f = extractFactors(r, 6, 2);
    ASSERT_TRUE(f.ok);
    Eigen::MatrixXd want = Eigen::MatrixXd::Zero(6, 2);
    want(0, 0) = want(1, 1) = 1;
    EXPECT_TRUE(f.loadings.isApprox(want)) << f.loadings;
    Eigen::MatrixXd l = f.loadings;
    Eigen::VectorXd root(6);
    for (int b = 0; b < 6; ++b)
        root[b] = std::sqrt(f.communality[b]);
    const FactorRotation rot = rotateFactors(l, root);
    EXPECT_FALSE(rot.capped);
    EXPECT_TRUE(l.isApprox(want)) << l;
}

TEST(FactorAnalysis, RotationLeavesARowWithoutCommunalityAlone) {
    // A row whose root of the communality reads 0 keeps its (tiny) loadings,
    // and the others rotate to a finite result.
    Eigen::MatrixXd l(3, 2);
    l << 0.5, 0.5, 0.5, -0.5, 1e-6, 2e-6;
    Eigen::VectorXd root(3);
    root << std::sqrt(0.5), std::sqrt(0.5), 0.0;
    const Eigen::MatrixXd before = l;
    const FactorRotation r = rotateFactors(l, root);
    EXPECT_FALSE(r.capped);
    EXPECT_TRUE(l.allFinite());
    EXPECT_EQ(l(2, 0), before(2, 0));
    EXPECT_EQ(l(2, 1), before(2, 1));
}

} // namespace
