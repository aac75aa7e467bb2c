// The viewer's Bezier fit through the outside Regrese, checked against R:
// a 9 x 7 subsample of R's `volcano` (rows 1, 11, ..., 81 as y, columns 1,
// 11, ..., 61 as x) fitted at degree 3 with lm(z ~ B), B the 16 Bernstein
// columns of the fit (R drops the collinear last one):
//   100 * summary(fit)$r.squared = 89.127974120901
//   fitted at (u, v) = (0, 0) 100.676527176527, (1, 1) 93.7133237133237,
//   (0.5, 0.25) 172.661822304679, (0.175, 0.825) 128.336700202201.

#include "plot3d/core/BezierFit.h"

#include <gtest/gtest.h>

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
