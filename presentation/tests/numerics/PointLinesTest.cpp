// Figures of point lines (polyline, Bezier with and without control points,
// cyclic Bezier), spline-line samples, and the brightness and contrast table.
// Expected values are worked out by hand from the drawing rules.
#include "presentation/core/numerics/PointLines.h"
#include "presentation/core/numerics/BitmapLevels.h"

#include "shared/numerics/Splines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tabulo::presentation {
namespace {

using Kind = PointLineFigure::Kind;

PointLineRow row(int kind, PixelPoint p, std::optional<std::pair<PixelPoint, PixelPoint>> c = std::nullopt,
                 std::optional<PixelPoint> next = std::nullopt) {
    return PointLineRow{kind, p, c, next};
}

TEST(PointLines, FiguresOfTheLineKinds) {
    // Polyline: every point.
    const std::vector<PointLineRow> poly = {row(kPolyline, {0, 0}), row(kPolyline, {10, 5}),
                                            row(kPolyline, {20, 0})};
    const PointLineFigure p = pointLineFigure(poly);
    EXPECT_EQ(p.kind, Kind::Polyline);
    EXPECT_EQ(p.points, (std::vector<PixelPoint>{{0, 0}, {10, 5}, {20, 0}}));

    // Bezier rows without control points but the last: straight segments,
    // the control points at one and two thirds towards the next row's point
    // (rounded in pixels); the last row's control points are not used.
    const std::vector<PointLineRow> thirds = {
        row(kBezier, {0, 0}, std::nullopt, PixelPoint{30, 10}),
        row(kBezier, {30, 10}, std::nullopt, PixelPoint{31, 40}),
        row(kBezier, {31, 40}, std::pair{PixelPoint{99, 99}, PixelPoint{98, 98}})};
    const PointLineFigure b = pointLineFigure(thirds);
    EXPECT_EQ(b.kind, Kind::Bezier);
    EXPECT_EQ(b.points,
              (std::vector<PixelPoint>{{0, 0}, {10, 3}, {20, 6}, {30, 10}, {30, 20}, {30, 30}, {31, 40}}));

    // Cyclic Bezier of three rows: closes from the third point back to the
    // first through the third row's control points.
    const std::vector<PointLineRow> cyclic = {
        row(kCyclicBezier, {0, 0}, std::pair{PixelPoint{1, 1}, PixelPoint{2, 2}}),
        row(kCyclicBezier, {10, 0}, std::pair{PixelPoint{11, 1}, PixelPoint{12, 2}}),
        row(kCyclicBezier, {5, 9}, std::pair{PixelPoint{4, 8}, PixelPoint{3, 7}})};
    const PointLineFigure c = pointLineFigure(cyclic);
    EXPECT_EQ(c.kind, Kind::Bezier);
    EXPECT_EQ(c.points,
              (std::vector<PixelPoint>{
                  {0, 0}, {1, 1}, {2, 2}, {10, 0}, {11, 1}, {12, 2}, {5, 9}, {4, 8}, {3, 7}, {0, 0}}));

    // Lines that add nothing draw nothing.
    EXPECT_EQ(pointLineFigure(std::vector<PointLineRow>{row(kCyclicBezier, {1, 1})}).kind, Kind::None);
    EXPECT_EQ(pointLineFigure(std::vector<PointLineRow>{row(kBezier, {1, 1})}).kind, Kind::None);
    EXPECT_EQ(pointLineFigure(std::vector<PointLineRow>{row(kSpline, {1, 1})}).kind, Kind::None);
    EXPECT_EQ(pointLineFigure({}).kind, Kind::None);
}

TEST(PointLines, SplineSamplesMergeCloseAbscissaeAndReportErrors) {
    // 1 and 1.005 lie within 1 % of the x range (2): merged into 1.0025 with
    // the mean ordinate; the spline then runs through (1.0025, 2), (2, 0),
    // (3, 1), sampled from 1.0025 one step short of 3.
    const SplineLineSamples s = splineLineSamples({3, 1.005, 1, 2}, {1, 3, 1, 0}, 100);
    ASSERT_EQ(s.error, 0);
    ASSERT_EQ(s.x.size(), 100u);
    EXPECT_DOUBLE_EQ(s.x.front(), 1.0025);
    EXPECT_NEAR(s.x.back(), 3 - (3 - 1.0025) / 100, 1e-12);
    EXPECT_DOUBLE_EQ(s.y.front(), 2.0);

    std::vector<double> X{0, 1.0025, 2, 3}, Y{0, 2, 0, 1}, M(4);
    std::uint8_t err = 0;
    SplineSetup(3, X, Y, kSplineEndSlope, 0, kSplineEndSlope, 0, M, err);
    EXPECT_DOUBLE_EQ(s.y[50], SplineValue(3, X, Y, M, s.x[50], err));

    // All points in one group: one point is left, the spline error code 1.
    EXPECT_EQ(splineLineSamples({5, 5, 5}, {1, 2, 3}).error, 1);
    EXPECT_TRUE(splineLineSamples({5, 5}, {1, 2}).x.empty());
    EXPECT_EQ(splineLineSamples({NAN, 1}, {1, 2}).error, 1);
}

TEST(BitmapLevels, TableEdgeCases) {
    const LevelsTable identity = buildLevelsTable(128, 128);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(identity[v], v);
    const LevelsTable bright = buildLevelsTable(200, 128); // every byte + 72, limited to 255
    EXPECT_EQ(bright[0], 72);
    EXPECT_EQ(bright[183], 255);
    EXPECT_EQ(bright[200], 255);
    const LevelsTable steep = buildLevelsTable(128, 256); // slope 255 / 127, truncated
    EXPECT_EQ(steep[64], 0);
    EXPECT_EQ(steep[65], 2);
    EXPECT_EQ(steep[128], 128);
    EXPECT_EQ(steep[191], 254);
    EXPECT_EQ(steep[192], 255);
    const LevelsTable flat = buildLevelsTable(128, 0); // slope 127 / 255
    EXPECT_EQ(flat[0], 65);
    EXPECT_EQ(flat[255], 191);
    const LevelsTable step = buildLevelsTable(128, 383); // c = 255: a step at 128
    EXPECT_EQ(step[127], 0);
    EXPECT_EQ(step[128], 255);
}

} // namespace
} // namespace tabulo::presentation
