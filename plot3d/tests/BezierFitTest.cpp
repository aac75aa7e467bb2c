// The viewer's Bezier fit through the outside Regrese, checked against R:
// a 9 x 7 subsample of R's `volcano` (rows 1, 11, ..., 81 as y, columns 1,
// 11, ..., 61 as x) fitted at degree 3 with lm(z ~ B), B the 16 Bernstein
// columns of the fit (R drops the collinear last one):
//   100 * summary(fit)$r.squared = 89.127974120901
//   fitted at (u, v) = (0, 0) 100.676527176527, (1, 1) 93.7133237133237,
//   (0.5, 0.25) 172.661822304679, (0.175, 0.825) 128.336700202201.

#include "plot3d/core/BezierFit.h"
#include "outside/kelvra/Kelvra.h"
#include "plot3d/core/numerics/BezierSurface.h"
#include "shared/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tabulo;
using namespace tabulo::plot3d;

namespace {

// volcano[r, c] for r = 1, 11, ..., 81 and c = 1, 11, ..., 61 (R datasets).
const double kVolcano[9][7] = {
    {100, 101, 101, 108, 108, 107, 103}, {109, 112, 141, 162, 149, 119, 106},
    {122, 137, 177, 190, 189, 148, 107}, {114, 141, 171, 157, 175, 159, 110},
    {107, 122, 157, 172, 145, 126, 107}, {115, 128, 161, 160, 136, 117, 104},
    {113, 133, 150, 139, 140, 106, 101}, {114, 125, 137, 122, 109, 99, 97},
    {99, 103, 101, 110, 98, 96, 95},
};

} // namespace

TEST(BezierFit, AVolcanoSubsampleAsRFitsIt) {
    XyzTable points(7, 9);
    for (int c = 1; c <= 7; ++c)
        points.x(c) = 1 + 10 * (c - 1);
    for (int r = 1; r <= 9; ++r) {
        points.y(r) = 1 + 10 * (r - 1);
        for (int c = 1; c <= 7; ++c)
            points.z(c, r) = kVolcano[r - 1][c - 1];
    }
    const Ranges ranges = ComputeRanges(nullptr, &points);
    const std::optional<BezierFit> fit = ApproximateBezier(points, ranges.x, ranges.y, 3);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->explained, 89.127974120901, 1e-9 * 89.127974120901);
    const XyzTable& s = fit->surface;
    ASSERT_EQ(s.nx(), 41);
    const struct {
        int c, r;
        double z;
    } at[] = {{1, 1, 100.676527176527},
              {41, 41, 93.7133237133237},
              {21, 11, 172.661822304679},
              {8, 34, 128.336700202201}};
    for (const auto& p : at)
        EXPECT_NEAR(s.z(p.c, p.r), p.z, 1e-9 * p.z) << p.c << "," << p.r;
    EXPECT_EQ(variabilityText(fit->explained), QStringLiteral("Interpreted variability = 89.13 %"));
    EXPECT_EQ(variabilityText(0), QStringLiteral("Interpreted variability = 0.00 %"));
}

TEST(BezierFit, TheFitIsRegreseOnTheDesignTable) {
    // The design table as the package hands it to Regrese (text, rows of the
    // points table first), the last basis column not marked "X".
    XyzTable points(5, 4);
    for (int c = 1; c <= 5; ++c)
        points.x(c) = c * c;
    for (int r = 1; r <= 4; ++r) {
        points.y(r) = 0.1 * r;
        for (int c = 1; c <= 5; ++c)
            points.z(c, r) = std::sin(c) + r * 0.3;
    }
    points.z(2, 3) = kMissing;
    const Ranges ranges = ComputeRanges(nullptr, &points);
    const int d = 2, q = 9;
    TextTable design(q + 2, points.presentCount() + 1), roles(2, q + 2);
    int row = 0;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 5; ++c) {
            if (isMissing(points.z(c, r))) continue;
            const std::vector<double> b = bezierBasis(d, (points.x(c) - ranges.x.min) / ranges.x.range(),
                                                      (points.y(r) - ranges.y.min) / ranges.y.range());
            ++row;
            for (int k = 1; k <= q; ++k)
                design.setCell(k, row, FloatToStr(b[std::size_t(k - 1)]));
            design.setCell(q + 1, row, FloatToStr(points.z(c, r)));
        }
    for (int k = 1; k < q; ++k)
        roles.setCell(1, k, QStringLiteral("X"));
    roles.setCell(1, q + 1, QStringLiteral("Y"));
    int usedX = 0, objects = 0, df = 0;
    double meanY, sdY, b0, sdB0, tss, rss;
    kelvra::RegPar meanX, sdX, b, sdB;
    kelvra::CtvMat R, Rinv;
    unsigned char err = 1;
    kelvra::Regrese(q, design, roles, usedX, objects, meanY, sdY, b0, sdB0, meanX, sdX, b, sdB, R, Rinv, tss,
                    rss, df, err);
    ASSERT_EQ(err, 0);
    std::vector<double> coefficients(q, 0.0);
    for (int k = 1; k < q; ++k)
        coefficients[std::size_t(k - 1)] = b[std::size_t(k)];
    const XyzTable expected = bezierSurfaceGrid(d, b0, coefficients, ranges.x, ranges.y);
    const std::optional<BezierFit> fit = ApproximateBezier(points, ranges.x, ranges.y, d);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->surface, expected);
    EXPECT_EQ(fit->explained, 100 * (tss - rss) / tss);
}

TEST(BezierFit, TheDegreeIsLoweredUntilAFitSucceeds) {
    // Points on y = 0 and y = 1 only: the inner Bernstein functions of v
    // vanish there, so degrees 3 and 2 fail and degree 1 fits.
    XyzTable points(9, 2);
    for (int c = 1; c <= 9; ++c) {
        points.x(c) = c;
        points.z(c, 1) = c * c;
        points.z(c, 2) = 3 * c;
    }
    points.y(1) = 0;
    points.y(2) = 1;
    const Ranges ranges = ComputeRanges(nullptr, &points);
    EXPECT_FALSE(ApproximateBezier(points, ranges.x, ranges.y, 3));
    EXPECT_FALSE(ApproximateBezier(points, ranges.x, ranges.y, 2));
    const std::optional<BezierFit> fit = fitWithDegreeLoop(points, ranges.x, ranges.y, 3);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->degree, 1);
    // Four points: every degree fails.
    XyzTable few(2, 2);
    few.x(1) = 0, few.x(2) = 1, few.y(1) = 0, few.y(2) = 1;
    few.body() = {1, 2, 3, 5};
    const Ranges r4 = ComputeRanges(nullptr, &few);
    EXPECT_FALSE(fitWithDegreeLoop(few, r4.x, r4.y, 5));
}
