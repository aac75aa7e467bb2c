// The implicit curve and the density curves without Qt: the radius, the
// field, the edge point, the sixteen cell cases, the curve of a single point
// and the densities. Expected values are worked out by hand from the rules
// (stated per test) or, for the densities, computed once with numpy 1.24
// (the direct sums, no shortcut).

#include "plot2d/veldrin/core/numerics/ImplicitCurve.h"
#include "plot2d/veldrin/core/numerics/DensityCurves.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <random>
#include <utility>

using namespace tabulo::plot2d;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ImplicitRadius, ShrinksTowardsOneHundredthAsThePointsGrow) {
    // 0.01 (1 + 17 * 10 / (10 * 100)) and 0.01 (1 + 17 * 100 / (10 * 100)).
    EXPECT_NEAR(isoRadius(100, 10, 100), 0.0117, 1e-15);
    EXPECT_NEAR(isoRadius(100, 100, 100), 0.027, 1e-15);
    EXPECT_NEAR(isoRadius(1000000, 100, 100), 0.01017, 1e-15);
}

TEST(ImplicitField, SumsTheInfluenceOfEveryPoint) {
    IsoGrid g;
    g.build(4); // vertices at -1, -0.5, 0, 0.5, 1
    computeInfluenceField(g, {{0.0, 0.0}, {0.5, 0.5}}, 0.1);
    // (-1, -1): 0.01 / 2 + 0.01 / 4.5.
    EXPECT_NEAR(g.value(0, 0), 0.005 + 0.01 / 4.5, 1e-17);
    // (1, 0.5): 0.01 / 1.25 + 0.01 / 0.25.
    EXPECT_NEAR(g.value(4, 3), 0.008 + 0.04, 1e-17);
    // A vertex on a point is infinite.
    EXPECT_EQ(g.value(2, 2), kInf);
    EXPECT_EQ(g.value(3, 3), kInf);
}

TEST(ImplicitField, EveryRowOfALargeGridIsSummedOnce) {
    // Enough work for several threads: the rows at the borders of the blocks
    // against a direct sum in extended precision.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<IsoPoint> points(4000);
    for (IsoPoint& p : points)
        p = {unit(random), unit(random)};
    IsoGrid g;
    g.build(128);
    const double r = 0.013;
    computeInfluenceField(g, points, r);
    for (int i : {0, 1, 16, 17, 32, 33, 64, 65, 96, 97, 127, 128}) {
        for (int j = 0; j <= 128; j += 8) {
            long double sum = 0;
            for (const IsoPoint& p : points) {
                const long double dx = g.coordinate(i) - static_cast<long double>(p.x);
                const long double dy = g.coordinate(j) - static_cast<long double>(p.y);
                sum += static_cast<long double>(r) * r / (dx * dx + dy * dy);
            }
            EXPECT_NEAR(g.value(i, j), static_cast<double>(sum), 1e-12 * static_cast<double>(sum))
                << i << "," << j;
        }
    }
}

TEST(ImplicitEdge, ThePointWhereTheValueIsOne) {
    struct Case {
        const char* what;
        IsoVertex p1, p2;
        IsoPoint expected;
    };
    const Case cases[] = {
        {"interpolated", {0.25, 0.5, 0.5}, {0.5, 0.5, 2.0}, {0.25 + 0.25 / 3, 0.5}},
        {"first corner exactly 1", {0.25, 0.5, 1.0}, {0.5, 0.5, 3.0}, {0.25, 0.5}},
        {"first corner -1", {0.25, 0.5, -1.0}, {0.5, 0.5, 3.0}, {0.25, 0.5}},
        {"second corner exactly 1", {0.25, 0.5, 3.0}, {0.5, 0.5, 1.0}, {0.5, 0.5}},
        {"equal values take the first corner", {0.25, 0.5, 3.0}, {0.5, 0.5, 3.0}, {0.25, 0.5}},
        // The edge x = 0 of the grid (the view's left edge): its midpoint.
        {"on x = 0", {0.0, 0.25, 0.5}, {0.0, 0.5, 2.0}, {0.0, 0.375}},
        {"lands on y = 0", {0.25, -0.25, 0.0}, {0.25, 0.75, 4.0}, {0.25, 0.25}},
        {"from an infinite corner", {0.25, 0.5, kInf}, {0.5, 0.5, 0.5}, {0.375, 0.5}},
    };
    for (const Case& c : cases) {
        const IsoPoint p = interpolateIsoPoint(c.p1, c.p2);
        EXPECT_DOUBLE_EQ(p.x, c.expected.x) << c.what;
        EXPECT_DOUBLE_EQ(p.y, c.expected.y) << c.what;
    }
}

TEST(ImplicitCell, TheSixteenCases) {
    // Cell (0, 0) of a grid of 4: corners p0 (-1, -1), p1 (-0.5, -1),
    // p2 (-1, -0.5), p3 (-0.5, -0.5). A corner below 1 holds 0.5, the others
    // 2, so the crossing lies a third of the way from a low corner (two
    // thirds from a high one).
    enum Edge { None, E01, E02, E13, E23 };
    const std::pair<Edge, Edge> table[16] = {
        {None, None}, {E01, E02}, {E01, E13}, {E02, E13}, {E02, E23}, {E01, E23}, {E02, E13}, {E13, E23},
        {E13, E23},   {E02, E13}, {E01, E23}, {E02, E23}, {E02, E13}, {E01, E13}, {E01, E02}, {None, None},
    };
    const IsoPoint corner[4] = {{-1, -1}, {-0.5, -1}, {-1, -0.5}, {-0.5, -0.5}};
    for (int k = 0; k < 16; ++k) {
        IsoGrid g;
        g.build(4);
        double f[4];
        for (int c = 0; c < 4; ++c)
            f[c] = (k >> c) & 1 ? 0.5 : 2.0;
        g.setValue(0, 0, f[0]);
        g.setValue(1, 0, f[1]);
        g.setValue(0, 1, f[2]);
        g.setValue(1, 1, f[3]);
        EXPECT_EQ(isoCellCase(f[0], f[1], f[2], f[3]), k);
        const auto crossing = [&](Edge e) {
            const int a = e == E01 || e == E02 ? 0 : e == E13 ? 1 : 2;
            const int b = e == E01 ? 1 : e == E02 ? 2 : 3;
            const double t = f[a] < 1 ? 1.0 / 3 : 2.0 / 3;
            return IsoPoint{corner[a].x + t * (corner[b].x - corner[a].x),
                            corner[a].y + t * (corner[b].y - corner[a].y)};
        };
        IsoSegment s;
        const bool drawn = isoCellSegment(g, 0, 0, s);
        ASSERT_EQ(drawn, table[k].first != None) << "case " << k;
        if (!drawn) continue;
        const IsoPoint from = crossing(table[k].first), to = crossing(table[k].second);
        EXPECT_DOUBLE_EQ(s.from.x, from.x) << "case " << k;
        EXPECT_DOUBLE_EQ(s.from.y, from.y) << "case " << k;
        EXPECT_DOUBLE_EQ(s.to.x, to.x) << "case " << k;
        EXPECT_DOUBLE_EQ(s.to.y, to.y) << "case " << k;
    }
    // An infinite corner is not below 1.
    EXPECT_EQ(isoCellCase(kInf, 0.5, 0.5, 0.5), 14);
}

TEST(ImplicitCurve, ASinglePointGivesAClosedCircle) {
    const IsoPoint centre{0.3, 0.4};
    const double r = 0.02;
    IsoGrid g;
    g.build(256);
    computeInfluenceField(g, {centre}, r);
    const std::vector<IsoSegment> segments = contourSegments(g);
    ASSERT_GT(segments.size(), 12u);
    // The value r^2/d^2 is 1 at d = r. Along an edge of length h the linear
    // interpolation of r^2/d^2 misplaces the crossing by about 3h^2 / (8r);
    // allowed: h^2 / r.
    const double h = 2.0 / 256;
    const double tolerance = h * h / r;
    std::map<std::pair<double, double>, int> ends;
    for (const IsoSegment& s : segments) {
        for (const IsoPoint& p : {s.from, s.to}) {
            EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), r, tolerance);
            ++ends[{p.x, p.y}];
        }
    }
    // Closed: neighbouring cells compute their common edge's point alike, so
    // every end is shared by exactly two segments.
    for (const auto& [at, uses] : ends)
        EXPECT_EQ(uses, 2) << at.first << "," << at.second;
}

TEST(ImplicitCurve, AGridOfZeroCellsDrawsNothing) {
    IsoGrid g;
    g.build(0);
    EXPECT_EQ(g.cellCount(), 0);
    EXPECT_TRUE(std::isnan(g.coordinate(0)));
    computeInfluenceField(g, {{0.5, 0.5}}, 0.02);
    EXPECT_TRUE(contourSegments(g).empty());
}

TEST(DensityCurves, SumsOfExponentialKernels) {
    // numpy: s_k = sum(exp(-30 |p - x_k| / 10)), x_k = k / 100, for the
    // points 1, 2, 2.5, 7 and -3 (outside the view).
    const DensitySamples s = densitySamples({7.0, 1.0, -3.0, 2.5, 2.0}, 0.0, 10.0, 30.0, 1001);
    ASSERT_EQ(s.density.size(), 1001u);
    const std::pair<int, double> expected[] = {{0, 0.05294231547702084}, {100, 1.0609022243484392},
                                               {200, 1.272917840320935}, {250, 1.2342405959017924},
                                               {700, 1.00000169209148},  {1000, 0.00012341001290735762}};
    for (const auto& [k, v] : expected)
        EXPECT_NEAR(s.density[k], v, 1e-12 * v) << k;
    EXPECT_DOUBLE_EQ(s.position[250], 2.5);
    const std::vector<double> t = densityRatios(s, 1001);
    EXPECT_NEAR(t[200], 1.0, 1e-15);
    EXPECT_NEAR(t[700], 0.7855979863078627, 1e-12);
    EXPECT_NEAR(t[1000], 9.695049358114332e-05, 1e-16);
    EXPECT_EQ(densityRatios(s, 1000).size(), 1000u);
}

TEST(DensityCurves, ASinglePointPeaksAtItsNearestSample) {
    // The peak at the sample nearest to 3.004 (k = 300, 0.004 away), falling
    // by exp(-c * (further distance) / range) from there.
    const DensitySamples s = densitySamples({3.004}, 0.0, 10.0, 500.0, 1001);
    const std::vector<double> t = densityRatios(s, 1001);
    ASSERT_EQ(t.size(), 1001u);
    EXPECT_DOUBLE_EQ(t[300], 1.0);
    EXPECT_NEAR(t[310], std::exp(-500.0 * (0.096 - 0.004) / 10.0), 1e-13);
    EXPECT_NEAR(t[290], std::exp(-500.0 * (0.104 - 0.004) / 10.0), 1e-13);
}

TEST(DensityCurves, NoCurveWithoutAPositiveFiniteMaximum) {
    EXPECT_TRUE(densityRatios(densitySamples({}, 0.0, 10.0, 30.0, 1001), 1001).empty());
    // Every kernel underflows: far outside the view with a sharp kernel.
    EXPECT_TRUE(densityRatios(densitySamples({1e6}, 0.0, 10.0, 500.0, 1001), 1001).empty());
    // Values that are not numbers take no part.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(densityRatios(densitySamples({nan, kInf}, 0.0, 10.0, 30.0, 1001), 1001).empty());
    // A zero range gives no finite kernel.
    EXPECT_TRUE(densityRatios(densitySamples({1.0}, 1.0, 0.0, 30.0, 1001), 1001).empty());
}

} // namespace
