// xyz tables as numbers: sortedness and the axis sort, column picking,
// ranges, the two normalisations, the Bezier degree limit and the formula
// grids. Expected values are worked out by hand from the rules in the
// comments (a table small enough to check on paper).

#include "plot3d/core/numerics/XyzTable.h"
#include "plot3d/core/numerics/ColumnPicking.h"
#include "plot3d/core/numerics/FormulaGrid.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tabulo::plot3d;

namespace {

// x headers, y headers and the body row by row; NaN for a missing value.
XyzTable table(std::vector<double> x, std::vector<double> y, std::vector<double> body) {
    XyzTable t(int(x.size()), int(y.size()));
    for (int c = 1; c <= t.nx(); ++c)
        t.x(c) = x[std::size_t(c - 1)];
    for (int r = 1; r <= t.ny(); ++r)
        t.y(r) = y[std::size_t(r - 1)];
    t.body() = std::move(body);
    return t;
}

const double M = kMissing;

} // namespace

TEST(XyzTableSort, UnsortedHeadersAreSortedWithTheirRowsAndColumns) {
    // x 3, 1, 2 and y 20, 10: rows and columns move with their headers.
    XyzTable t = table({3, 1, 2}, {20, 10}, {23, 21, 22, 13, 11, M});
    EXPECT_FALSE(axesSorted(t));
    SortTableAxes(t);
    EXPECT_EQ(t, table({1, 2, 3}, {10, 20}, {11, M, 13, 21, 22, 23}));
    EXPECT_TRUE(axesSorted(t));
}

TEST(XyzTableSort, EqualNeighboursCountAsSorted) {
    EXPECT_TRUE(axesSorted(table({1, 1, 2}, {5, 5}, {1, 2, 3, 4, 5, 6})));
    EXPECT_FALSE(axesSorted(table({1, 2}, {5, 4}, {1, 2, 3, 4})));
}

TEST(XyzTableSort, QuickSortWithIndexFollowsTheClassicScheme) {
    // Traced by hand: pivot 1 (position 2); swaps (0, 4) and (1, 2); then
    // 0..1 swaps its two equal keys, 2..4 swaps (2, 3). Equal keys end in
    // the scheme's order, which decides where equal headers go.
    std::vector<double> keys{3, 2, 1, 2, 1};
    std::vector<int> index{0, 1, 2, 3, 4};
    QuickSortWithIndex(keys, index, 0, 4);
    EXPECT_EQ(keys, (std::vector<double>{1, 1, 2, 2, 3}));
    EXPECT_EQ(index, (std::vector<int>{2, 4, 3, 1, 0}));
}

// A header in which every pivot of the classic scheme is the largest key of
// its part: each partition splits off one column, so the plain scheme nests
// n levels deep (overflowing the stack) after n^2 / 2 comparisons.
std::vector<double> headerAgainstTheMiddlePivot(int n) {
    std::vector<double> keys(static_cast<std::size_t>(n), 0.0);
    std::vector<int> at(static_cast<std::size_t>(n)); // at[k]: the column at place k of the part
    for (int k = 0; k < n; ++k)
        at[std::size_t(k)] = k;
    for (int size = n; size >= 2; --size) {
        const int middle = (size - 1) / 2;
        keys[std::size_t(at[std::size_t(middle)])] = size;
        std::swap(at[std::size_t(middle)], at[std::size_t(size - 1)]); // the partition's one swap
    }
    keys[std::size_t(at[0])] = 1;
    return keys;
}

TEST(XyzTableSort, AnAdversarialHeaderIsSortedWithItsColumns) {
    const int n = 400000;
    const std::vector<double> x = headerAgainstTheMiddlePivot(n);
    // Traced by hand for five: the pivot at position 2 is the largest key;
    // swapped with the last, it leaves 2, 4, 1, 3, whose pivot at position 1
    // is again the largest, and so on.
    EXPECT_EQ(headerAgainstTheMiddlePivot(5), (std::vector<double>{2, 4, 5, 3, 1}));
    XyzTable t = table(x, {1}, x); // each column's z is its x
    SortTableAxes(t);
    for (int c = 1; c <= n; ++c) {
        ASSERT_EQ(t.x(c), c);
        ASSERT_EQ(t.z(c, 1), c);
    }
}

TEST(ColumnPicking, NearlyEqualValuesFormGroupsAgainstTheirPredecessor) {
    const struct {
        std::vector<double> values;
        std::vector<int> groups;
    } cases[] = {
        {{0, 0, 0.0005, 1}, {1, 1, 2, 3}},  {{100, 100.05}, {1, 1}}, {{100, 100.2}, {1, 2}},
        {{100.18, 100, 100.09}, {1, 1, 1}}, // each compared with its predecessor
        {{-5, 2, -5.004}, {1, 2, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groupValues(c.values), c.groups);
}

TEST(ColumnPicking, ScatteredRowsLeaveGapsAndALaterRowOverwrites) {
    const std::vector<PickedRow> rows{{2, 10, 1}, {1, 10, 2}, {1, 20, 3}, {1.0005, 20.01, 4}};
    const PickedTable picked = buildPickedTable(rows);
    const XyzTable& t = picked.table;
    ASSERT_EQ(t.nx(), 2);
    ASSERT_EQ(t.ny(), 2);
    // Headers ascend and hold the last row of their group.
    EXPECT_EQ(t.x(1), 1.0005);
    EXPECT_EQ(t.x(2), 2);
    EXPECT_EQ(t.y(1), 10);
    EXPECT_EQ(t.y(2), 20.01);
    EXPECT_EQ(t.z(1, 1), 2);
    EXPECT_EQ(t.z(2, 1), 1);
    EXPECT_EQ(t.z(1, 2), 4);
    EXPECT_TRUE(isMissing(t.z(2, 2)));
    // The third row went into the fourth's cell.
    EXPECT_EQ(picked.summary.merged, 1);
    EXPECT_TRUE(buildPickedTable({}).table.isEmpty());
}

// What the picking tells of the rows: how many merged into a later row, of
// those how many differ from it in X or Y, the largest gap between different
// values joined into one group (worked out by hand), and the points left.
TEST(ColumnPicking, TheSummaryCountsMergedRowsAndTheLargestGapJoined) {
    // A staircase of X values 0.05 % apart: each joins its predecessor's
    // group, so all ten are one group although the last lies 0.45 % from
    // the first; the largest step is the last, 100 * 1.0005^8 * 0.0005.
    std::vector<PickedRow> stairsOneY, stairsTwoY;
    double x = 100;
    for (int k = 0; k < 10; ++k) {
        stairsOneY.push_back({x, 5, double(k)});
        stairsTwoY.push_back({x, k % 2 == 0 ? 5.0 : 7.0, double(k)});
        x *= 1.0005;
    }
    const double lastStep = 0.05 * std::pow(1.0005, 8);
    const struct {
        const char* what;
        std::vector<PickedRow> rows;
        int merged, differing;
        double gapX, gapY;
        int points;
    } cases[] = {
        {"a full grid", {{1, 10, 1}, {2, 10, 2}, {1, 20, 3}, {2, 20, 4}}, 0, 0, 0, 0, 4},
        {"repeated rows", {{1, 10, 1}, {1, 10, 2}, {2, 10, 3}, {1, 10, 4}}, 2, 0, 0, 0, 2},
        {"a staircase on one Y", stairsOneY, 9, 9, lastStep, 0, 1},
        {"a staircase on two Ys", stairsTwoY, 8, 8, lastStep, 0, 2},
        {"0.2 % apart: not joined", {{100, 1, 1}, {100.2, 1, 2}}, 0, 0, 0, 0, 2},
        {"joined, not merged",
         {{100, 1, 1}, {100.05, 2, 2}, {-3, -4.002, 3}, {-2.9, -4, 4}},
         0,
         0,
         0.05,
         0.002,
         4},
        {"one same, one near", {{1, 1, 1}, {1, 1, 2}, {1.0005, 1.0005, 3}}, 2, 1, 0.0005, 0.0005, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PickingSummary s = buildPickedTable(c.rows).summary;
        EXPECT_EQ(s.rows, int(c.rows.size()));
        EXPECT_EQ(s.merged, c.merged);
        EXPECT_EQ(s.mergedDiffering, c.differing);
        EXPECT_NEAR(s.largestGapX, c.gapX, 1e-12);
        EXPECT_NEAR(s.largestGapY, c.gapY, 1e-12);
        EXPECT_EQ(s.points(), c.points);
    }
}

TEST(Ranges, SurfaceAndPointsAreUnited) {
    const XyzTable s = table({0, 1}, {0, 2}, {5, 6, M, 7});
    const XyzTable p = table({-1}, {3}, {10});
    const Ranges r = ComputeRanges(&s, &p);
    EXPECT_EQ(r.x.min, -1);
    EXPECT_EQ(r.x.max, 1);
    EXPECT_EQ(r.y.min, 0);
    EXPECT_EQ(r.y.max, 3);
    EXPECT_EQ(r.z.min, 5);
    EXPECT_EQ(r.z.max, 10);
    const Ranges none = ComputeRanges(nullptr, nullptr);
    EXPECT_EQ(none.x.min, 1e30);
    EXPECT_EQ(none.x.max, -1e30);
}

TEST(NormalizeTables, ValuesGoToTheCentredCubeAndPointsBeyondTheSurfaceDrop) {
    const XyzTable s = table({0, 10}, {0, 4}, {0, 1, 2, 4});
    // z 4.03 lies 0.0075 of the surface's z range above it (kept: the limit
    // is 0.01); 4.05 lies 0.0125 above and is dropped.
    const XyzTable p = table({5}, {2, 3}, {4.03, 4.05});
    Ranges r = ComputeRanges(&s, &p);
    const ViewTables v = NormalizeTables(&s, &p, r);
    EXPECT_DOUBLE_EQ(v.surface.x(1), -0.5);
    EXPECT_DOUBLE_EQ(v.surface.x(2), 0.5);
    EXPECT_DOUBLE_EQ(v.surface.z(2, 1), -0.25);
    EXPECT_DOUBLE_EQ(v.points.x(1), 0.0);
    EXPECT_DOUBLE_EQ(v.points.z(1, 1), 4.03 / 4 - 0.5);
    EXPECT_TRUE(isMissing(v.points.z(1, 2)));
    // The z range now is the surface's alone.
    EXPECT_EQ(r.z.max, 4);
}

TEST(NormalizeTables, AFlatAxisNormalisesToTheCentreNotToNaN) {
    // One row, one column, flat z: every range is 0.
    const XyzTable s = table({7}, {3}, {2});
    Ranges r = ComputeRanges(&s, nullptr);
    const ViewTables v = NormalizeTables(&s, nullptr, r);
    EXPECT_EQ(v.surface.x(1), 0.0);
    EXPECT_EQ(v.surface.y(1), 0.0);
    EXPECT_EQ(v.surface.z(1, 1), 0.0);

    XyzTable shape = table({1, 2}, {5}, {3, 3});
    const ShapeFrame f = NormalizeShapeTable(shape);
    EXPECT_EQ(shape.y(1), 0.0);
    EXPECT_EQ(shape.z(1, 1), 0.0);
    EXPECT_EQ(shape.x(2), 1.0);
    EXPECT_EQ(f.bottom, 5.0);
    EXPECT_EQ(f.height, 0.0);
}

TEST(NormalizeShapeTable, UnitCubeAndTheFrameOfTheRawTable) {
    XyzTable t = table({-2, 0, 8}, {1, 3}, {0, 5, M, 10, 20, 10});
    const ShapeFrame f = NormalizeShapeTable(t);
    EXPECT_DOUBLE_EQ(t.x(2), 0.2);
    EXPECT_DOUBLE_EQ(t.y(2), 1.0);
    EXPECT_DOUBLE_EQ(t.z(2, 1), 0.25);
    EXPECT_TRUE(isMissing(t.z(3, 1)));
    // 10 % of each range beyond each side: x -2..8 (range 10), y 1..3 (2).
    EXPECT_DOUBLE_EQ(f.left, -3);
    EXPECT_DOUBLE_EQ(f.right, 9);
    EXPECT_DOUBLE_EQ(f.bottom, 0.8);
    EXPECT_DOUBLE_EQ(f.top, 3.2);
    EXPECT_DOUBLE_EQ(f.width, 12);
    EXPECT_DOUBLE_EQ(f.height, 2.4);
    EXPECT_EQ(f.z.min, 0);
    EXPECT_EQ(f.z.max, 20);
}

TEST(LimitBezierDegree, ThePointsAllowDegreesBelowTheirSquareRoot) {
    const struct {
        int mode, points, degree;
    } cases[] = {{3, 37, 5}, {3, 36, 4}, {4, 26, 4}, {3, 25, 3}, {3, 17, 3}, {3, 10, 2},
                 {3, 9, 1},  {3, 5, 1},  {3, 4, 5},  {4, 0, 5},  {1, 3, 5},  {2, 100, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(LimitBezierDegree(c.mode, c.points), c.degree) << c.mode << " " << c.points;
}

TEST(FormulaGrid, TheViewerLeavesOutTheLowerXAndTheUpperYBound) {
    const FormulaGrid g = viewerFormulaGrid(GridFields{});
    ASSERT_EQ(g.x.size(), 40u);
    ASSERT_EQ(g.y.size(), 40u);
    EXPECT_DOUBLE_EQ(g.x.front(), -3.8);
    EXPECT_DOUBLE_EQ(g.x[1], -3.6);
    EXPECT_DOUBLE_EQ(g.x.back(), 4.0);
    EXPECT_DOUBLE_EQ(g.y.front(), 3.8);
    EXPECT_DOUBLE_EQ(g.y.back(), -4.0);
    EXPECT_EQ(g.x[19], 0.0); // x = 0 and y = 0 are grid points
    EXPECT_EQ(g.y[19], 0.0);
    // Bounds given the other way round change nothing.
    const FormulaGrid swapped = viewerFormulaGrid(GridFields{4, -4, 40, 4, -4, 40});
    EXPECT_EQ(swapped.x, g.x);
    EXPECT_EQ(swapped.y, g.y);
}

TEST(FormulaGrid, TheShapesWindowSamplesBothBoundsAscending) {
    const FormulaGrid g = shapeFormulaGrid(GridFields{-4, 4, 60, -4, 4, 60});
    ASSERT_EQ(g.x.size(), 60u);
    ASSERT_EQ(g.y.size(), 60u);
    EXPECT_EQ(g.x.front(), -4.0);
    EXPECT_DOUBLE_EQ(g.x.back(), 4.0);
    EXPECT_DOUBLE_EQ(g.x[1], -4.0 + 8.0 / 59.0);
    EXPECT_EQ(g.y.front(), -4.0);
    EXPECT_DOUBLE_EQ(g.y.back(), 4.0);
    const FormulaGrid swapped = shapeFormulaGrid(GridFields{4, -4, 60, 4, -4, 60});
    EXPECT_EQ(swapped.x, g.x);
    EXPECT_EQ(swapped.y, g.y);
}

TEST(FormulaGrid, SamplesFillTheTableRowByRowAndNonFiniteValuesAreMissing) {
    const FormulaGrid g{{1, 2}, {10, 20}};
    std::vector<double> xs, ys;
    gridArguments(g, xs, ys);
    EXPECT_EQ(xs, (std::vector<double>{1, 2, 1, 2}));
    EXPECT_EQ(ys, (std::vector<double>{10, 10, 20, 20}));
    const XyzTable t = gridTable(g, {11, INFINITY, NAN, 22});
    EXPECT_EQ(t, table({1, 2}, {10, 20}, {11, M, M, 22}));
}
