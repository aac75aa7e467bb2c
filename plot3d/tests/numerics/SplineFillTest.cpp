// Spline gap filling and the Coons-patch resampling of the 3D windows. The
// weighted estimate is checked against the shared spline routines called
// directly; the gap filling of a smooth public surface (R's `volcano`)
// against its true heights.

#include "plot3d/core/numerics/SplineFill.h"
#include "shared/numerics/Splines.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tabulo;
using namespace tabulo::plot3d;

namespace {

XyzTable gridOf(int nx, int ny, double zOf(double, double)) {
    XyzTable t(nx, ny);
    for (int c = 1; c <= nx; ++c)
        t.x(c) = c;
    for (int r = 1; r <= ny; ++r)
        t.y(r) = 10 * r;
    for (int r = 1; r <= ny; ++r)
        for (int c = 1; c <= nx; ++c)
            t.z(c, r) = zOf(t.x(c), t.y(r));
    return t;
}

double smooth(double x, double y) {
    return std::sin(x / 3) + std::cos(y / 25);
}

double splineAt(std::vector<double> xs, std::vector<double> ys, double at) {
    mergeCloseAbscissae(xs, ys, SplineMergeEnd::GroupMean);
    const int n = int(xs.size());
    xs.insert(xs.begin(), 0.0);
    ys.insert(ys.begin(), 0.0);
    std::vector<double> m(xs.size());
    std::uint8_t err = 0;
    SplineSetup(n, xs, ys, 1, 0.0, 1, 0.0, m, err);
    EXPECT_EQ(err, 0);
    return SplineValue(n, xs, ys, m, at, err);
}

// volcano[r, c] of R's datasets for r = 30..37 and c = 20..27.
const double kVolcano[8][8] = {
    {171, 174, 177, 179, 179, 179, 176, 171}, {168, 171, 174, 178, 178, 179, 177, 173},
    {164, 167, 172, 174, 176, 177, 176, 173}, {160, 165, 170, 173, 176, 176, 176, 173},
    {158, 163, 168, 173, 176, 177, 177, 176}, {157, 161, 166, 171, 176, 178, 178, 178},
    {157, 160, 165, 170, 174, 178, 179, 179}, {156, 160, 164, 170, 174, 178, 180, 180},
};

} // namespace

TEST(SplineFill, NearAbscissaeMergeAgainstTheRangeOfTheList) {
    std::vector<double> x{0, 5, 10, 10.05, 15, 20}, y{0, 1, 2, 4, 5, 6};
    std::vector<int> groups;
    mergeCloseAbscissae(x, y, SplineMergeEnd::GroupMean, &groups);
    ASSERT_EQ(x.size(), 5u);
    EXPECT_DOUBLE_EQ(x[2], 10.025);
    EXPECT_DOUBLE_EQ(y[2], 3);
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 2, 2, 3, 4}));
    // 1000, 1005 and 1010 lie within 1 % of the range (10): two points.
    std::vector<double> x2{1000, 1005, 1010, 2000}, y2{1, 2, 3, 4};
    mergeCloseAbscissae(x2, y2, SplineMergeEnd::GroupMean, &groups);
    EXPECT_EQ(x2, (std::vector<double>{1005, 2000}));
    EXPECT_EQ(groups, (std::vector<int>{0, 0, 0, 1}));
}

TEST(SplineFill, AGapGetsTheRowAndColumnEstimatesWeightedByTheirPoints) {
    // 5 x 3: the gap at (3, 2) has 4 known values in its row, 2 in its column.
    XyzTable t = gridOf(5, 3, smooth);
    const double removed = t.z(3, 2);
    t.z(3, 2) = kMissing;
    const SplineFill f = fillGaps(t);
    ASSERT_TRUE(f.ok()) << f.message;
    const double row = splineAt({1, 2, 4, 5}, {t.z(1, 2), t.z(2, 2), t.z(4, 2), t.z(5, 2)}, 3);
    const double column = splineAt({10, 30}, {t.z(3, 1), t.z(3, 3)}, 20);
    EXPECT_NEAR(f.table.z(3, 2), (2 * column + 4 * row) / 6, 1e-12);
    EXPECT_NE(f.table.z(3, 2), removed);
    EXPECT_EQ(f.table.z(1, 1), t.z(1, 1));
}

TEST(SplineFill, ErrorsStopWithTheirMessagesInEachWindowsSpelling) {
    // A row with one known value.
    XyzTable lonely = gridOf(4, 3, smooth);
    for (int c = 2; c <= 4; ++c)
        lonely.z(c, 2) = kMissing;
    AxisRange x, y;
    x.take(1), x.take(4), y.take(10), y.take(30);
    EXPECT_EQ(InterpolateSurface(lonely, x, y, 20).message, "Error in calculation of Splines No 1");
    EXPECT_TRUE(InterpolateSurface(lonely, x, y, 20).table.isEmpty());

    // x headers 1000, 1005, 1010, 2000 merge into two spline points.
    XyzTable near = gridOf(4, 3, smooth);
    near.x(1) = 1000, near.x(2) = 1005, near.x(3) = 1010, near.x(4) = 2000;
    x = AxisRange{};
    x.take(1000), x.take(2000);
    EXPECT_EQ(InterpolateSurface(near, x, y, 20).message, "No of different points in x or y < 3");
    XyzTable shape = near;
    NormalizeShapeTable(shape);
    EXPECT_EQ(InterpolateShape(shape, 0).message, "No of diferrent points in x or y < 3");
}

TEST(SplineFill, GridSizesAndNodesOfAFullTable) {
    const XyzTable t = gridOf(6, 5, smooth);
    AxisRange x, y;
    x.take(1), x.take(6), y.take(10), y.take(50);
    const struct { int density, size; } viewer[] = {{20, 21}, {100, 101}};
    for (const auto& c : viewer) {
        const SplineFill f = InterpolateSurface(t, x, y, c.density);
        ASSERT_TRUE(f.ok()) << f.message;
        EXPECT_EQ(f.table.nx(), c.size);
        EXPECT_EQ(f.table.ny(), c.size);
    }
    // Density 20 puts a grid point on every node (x steps of 0.25, y of 2):
    // the table's own value.
    const SplineFill f = InterpolateSurface(t, x, y, 20);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 6; ++c)
            EXPECT_NEAR(f.table.z(4 * (c - 1) + 1, 5 * (r - 1) + 1), t.z(c, r), 1e-12) << c << "," << r;

    XyzTable shape = t;
    NormalizeShapeTable(shape);
    const struct { int plates, nx, ny; } shapes[] = {{0, 61, 21}, {20, 361, 121}};
    for (const auto& c : shapes) {
        const SplineFill s = InterpolateShape(shape, c.plates);
        ASSERT_TRUE(s.ok()) << s.message;
        EXPECT_EQ(s.table.nx(), c.nx);
        EXPECT_EQ(s.table.ny(), c.ny);
        const AxisRange z = bodyRange(s.table);
        EXPECT_EQ(z.min, 0);
        EXPECT_EQ(z.max, 1);
    }
}

TEST(SplineFill, EqualNeighbouringHeadersGiveNoEmptyCells) {
    XyzTable t = gridOf(5, 4, smooth);
    t.x(3) = t.x(2); // sorted, but with a repeated x
    AxisRange x, y;
    x.take(1), x.take(5), y.take(10), y.take(40);
    const SplineFill f = InterpolateSurface(t, x, y, 20);
    ASSERT_TRUE(f.ok()) << f.message;
    EXPECT_EQ(f.table.presentCount(), f.table.nx() * f.table.ny());
}

TEST(SplineFill, GapsOfVolcanoAreFilledCloseToTheTrueHeights) {
    XyzTable t(8, 8);
    for (int i = 1; i <= 8; ++i) {
        t.x(i) = 19 + i; // columns 20..27
        t.y(i) = 29 + i; // rows 30..37
    }
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c)
            t.z(c, r) = kVolcano[r - 1][c - 1];
    const XyzTable truth = t;
    const int gaps[][2] = {{2, 3}, {4, 4}, {5, 6}, {7, 2}, {3, 7}};
    for (const auto& g : gaps)
        t.z(g[0], g[1]) = kMissing;
    const SplineFill f = fillGaps(t);
    ASSERT_TRUE(f.ok()) << f.message;
    // Neighbouring heights differ by up to 5 here; the fill stays within 2.
    for (const auto& g : gaps)
        EXPECT_NEAR(f.table.z(g[0], g[1]), truth.z(g[0], g[1]), 2.0) << g[0] << "," << g[1];
}
