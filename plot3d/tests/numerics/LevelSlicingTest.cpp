// Level slicing and chaining of the shapes window. Expected values are worked
// out by hand from the walk's rules; the bucketed walk is compared with a
// plain transcription of those rules that looks at every point.

#include "plot3d/core/numerics/LevelSlicing.h"
#include "plot3d/tests/fixtures/Surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace tabulo::plot3d;

namespace {

XyzTable tableOf(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& z) {
    XyzTable t(int(xs.size()), int(ys.size()));
    for (int c = 1; c <= t.nx(); ++c)
        t.x(c) = xs[std::size_t(c - 1)];
    for (int r = 1; r <= t.ny(); ++r)
        t.y(r) = ys[std::size_t(r - 1)];
    t.body() = z;
    return t;
}

// A cone with its top in the middle, normalised to [0, 1].
XyzTable cone(int n, bool pit = false) {
    XyzTable t(n, n);
    for (int i = 1; i <= n; ++i) {
        t.x(i) = double(i - 1) / (n - 1);
        t.y(i) = double(i - 1) / (n - 1);
    }
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) {
            const double d = std::hypot(t.x(c) - 0.5, t.y(r) - 0.5) / std::sqrt(0.5);
            t.z(c, r) = pit ? d : 1 - d;
        }
    return t;
}

// The walk as the rules state it: every free point looked at each step.
std::vector<std::vector<PlanePoint>> plainWalk(const std::vector<PlanePoint>& p) {
    const int n = int(p.size());
    std::vector<char> free(std::size_t(n), 1);
    std::vector<std::vector<PlanePoint>> chains;
    for (int i = 0; i < n; ++i) {
        if (!free[std::size_t(i)]) continue;
        std::vector<PlanePoint> chain;
        int cur = i, prev = i;
        for (;;) {
            int best = -1;
            double bestD = 1e30;
            for (int j = 0; j < n; ++j) {
                if (!free[std::size_t(j)] || j == cur || j == prev) continue;
                const double d = std::fabs(p[std::size_t(cur)].x - p[std::size_t(j)].x) +
                                 std::fabs(p[std::size_t(cur)].y - p[std::size_t(j)].y);
                if (d < bestD) {
                    bestD = d;
                    best = j;
                }
            }
            if (best < 0) break;
            chain.push_back(p[std::size_t(best)]);
            if (best == i) break;
            free[std::size_t(best)] = 0;
            prev = cur;
            cur = best;
        }
        if (!chain.empty()) chains.push_back(chain);
    }
    return chains;
}

} // namespace

TEST(LevelCrossings, ColumnsFirstThenRowsByLinearInterpolation) {
    // 2 x 2: z rises along x in row 1 and along y in column 1.
    const XyzTable t = tableOf({0, 1}, {0, 1}, {0, 0.8, 0.4, 0.4});
    const std::vector<PlanePoint> at = levelCrossings(t, 0.2);
    // Column 1: 0 -> 0.4 crosses at y = 0.5; column 2: 0.8 -> 0.4 stays
    // above. Row 1: 0 -> 0.8 crosses at x = 0.25; row 2 stays above.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], (PlanePoint{0, 0.5}));
    EXPECT_EQ(at[1], (PlanePoint{0.25, 0}));
}

TEST(LevelCrossings, ARowStartingExactlyOnTheLevelCrossesAtItsFirstX) {
    // 0.25 is a level of L = 4 (added up exactly). The first pair of the row
    // counts; the same row started just above the level does not.
    EXPECT_EQ(levelCrossings(tableOf({0, 1}, {0}, {0.25, 0.9}), 0.25), (std::vector<PlanePoint>{{0, 0}}));
    EXPECT_TRUE(levelCrossings(tableOf({0, 1}, {0}, {0.2500001, 0.9}), 0.25).empty());
}

TEST(ChainCrossings, SmallWalks) {
    struct Case {
        const char* what;
        std::vector<PlanePoint> points;
        std::vector<std::vector<PlanePoint>> chains;
    };
    const Case cases[] = {
        // Ties go to the lowest index; the walk closes with its start.
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}}},
        // The start can close a chain at its third point.
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, {{{1, 0}, {0, 1}, {0, 0}}}},
        // Two points never close: the start is the previous point.
        {"pair", {{0, 0}, {1, 0}}, {{{1, 0}}}},
        // No distance limit: the walk goes on to a far group of points.
        {"far hill", {{0, 0}, {1, 0}, {10, 0}, {11, 0}}, {{{1, 0}, {10, 0}, {11, 0}, {0, 0}}}},
        {"single", {{0, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chainCrossings(c.points), c.chains);
    }
}

TEST(ChainCrossings, TheBucketedWalkVisitsWhatTheRulesVisit) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> lattice(0, 30);
    std::uniform_real_distribution<double> real(0, 1);
    for (const bool onLattice : {true, false}) {
        SCOPED_TRACE(onLattice ? "lattice with many ties" : "scattered");
        std::vector<PlanePoint> p(600);
        for (PlanePoint& q : p)
            q = onLattice ? PlanePoint{lattice(random) / 30.0, lattice(random) / 30.0}
                          : PlanePoint{real(random), real(random)};
        EXPECT_EQ(chainCrossings(p), plainWalk(p));
    }
    // Real crossings: every level of a noisy table.
    XyzTable noise(40, 30);
    for (int c = 1; c <= 40; ++c)
        noise.x(c) = (c - 1) / 39.0;
    for (int r = 1; r <= 30; ++r)
        noise.y(r) = (r - 1) / 29.0;
    for (double& v : noise.body())
        v = real(random);
    for (double h : {0.2, 0.5, 0.8}) {
        const std::vector<PlanePoint> crossings = levelCrossings(noise, h);
        EXPECT_EQ(chainCrossings(crossings), plainWalk(crossings));
    }
}

TEST(LevelChains, ALineThatRunsOffTheTableIsTracedFromEdgeToEdge) {
    // The level lines of z = (y + 4 (x - 1/2)^2) / 2 are arches: over the
    // bottom edge at 0.21, from the left edge to the top and from the right
    // edge to the top at 0.79. The walk leaves such lines in pieces and
    // jumps from their ends.
    const XyzTable trough = testfix::grid(41, 41, testfix::trough);
    const TableEdges edges = edgesOf(trough);
    struct Case {
        double h;
        std::vector<PlanePoint> ends; // of each line, in order
    };
    const double foot = 0.5 - std::sqrt(0.42) / 2, top = 0.5 - std::sqrt(0.58) / 2;
    const Case cases[] = {
        {0.21, {{foot, 0}, {1 - foot, 0}}},
        {0.79, {{0, 0.58}, {top, 1}, {1, 0.58}, {1 - top, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        const std::vector<PlanePoint> crossings = levelCrossings(trough, c.h);
        const std::vector<std::vector<PlanePoint>> lines = levelChains(trough, c.h);
        ASSERT_EQ(lines.size() * 2, c.ends.size());
        std::size_t points = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::vector<PlanePoint>& line = lines[i];
            points += line.size();
            EXPECT_TRUE(edges.holds(line.front()));
            EXPECT_TRUE(edges.holds(line.back()));
            EXPECT_NEAR(line.front().x, c.ends[2 * i].x, 2e-3);
            EXPECT_NEAR(line.front().y, c.ends[2 * i].y, 2e-3);
            EXPECT_NEAR(line.back().x, c.ends[2 * i + 1].x, 2e-3);
            EXPECT_NEAR(line.back().y, c.ends[2 * i + 1].y, 2e-3);
            // Cell by cell: no step longer than a cell's two sides.
            for (std::size_t j = 1; j < line.size(); ++j)
                EXPECT_LE(std::fabs(line[j].x - line[j - 1].x) + std::fabs(line[j].y - line[j - 1].y),
                          2.0 / 40 + 1e-12);
        }
        // Every crossing on a line, once.
        EXPECT_EQ(points, crossings.size());
    }

    // Lines that close inside the table are the walk's chains.
    const XyzTable hill = cone(21);
    for (double h : {0.3, 0.5, 0.7})
        EXPECT_EQ(levelChains(hill, h), chainCrossings(levelCrossings(hill, h)));
}

TEST(LevelChains, ASaddleCellPairsItsCrossingsAroundTheCornersAcrossFromItsMean) {
    // One cell with corners 1 (bottom left), 0 (bottom right), 1 (top right)
    // and 0 (top left), mean 0.5. At 0.25 the mean lies above the level: the
    // lines go around the two low corners; at 0.75 around the two high ones.
    const XyzTable saddle = tableOf({0, 1}, {0, 1}, {1, 0, 0, 1});
    using Lines = std::vector<std::vector<PlanePoint>>;
    EXPECT_EQ(levelChains(saddle, 0.25), (Lines{{{0, 0.75}, {0.25, 1}}, {{1, 0.25}, {0.75, 0}}}));
    EXPECT_EQ(levelChains(saddle, 0.75), (Lines{{{0, 0.25}, {0.25, 0}}, {{1, 0.75}, {0.75, 1}}}));
}

TEST(SliceLevels, LevelsAt1OverLChainsOfMoreThanFivePointsSmoothed) {
    // L = 3 cuts a cone at 1/3 and 2/3 only.
    const LevelChains three = SliceLevels(cone(21), 3, false, 0);
    ASSERT_FALSE(three.chains.empty());
    for (const LevelChain& chain : three.chains) {
        EXPECT_TRUE(chain.level == 1 || chain.level == 2);
        EXPECT_TRUE(chain.projected.empty());
    }
    EXPECT_EQ(SliceLevels(cone(21), 2, false, 0).chains.size(), 0u);

    LevelChains kept;
    std::vector<PlanePoint> five(5), six(6);
    for (int i = 0; i < 6; ++i)
        six[std::size_t(i)] = {double(i), i == 2 ? 3.0 : 0.0};
    addLevelChains(kept, 4, {five, six});
    ASSERT_EQ(kept.chains.size(), 1u);
    EXPECT_EQ(kept.chains[0].level, 4);
    EXPECT_EQ(kept.chains[0].points.size(), 6u);
}

TEST(SliceLevels, SmoothingMovesInnerPointsInPlaceAndKeepsTheEnds) {
    // x = 0, 3, 0, 0 by hand: pass 1 gives 1, 1/3 (the moved 1 feeds the
    // next point), pass 2 4/9, 7/27, pass 3 19/81, 40/243.
    std::vector<PlanePoint> chain{{0, 5}, {3, 5}, {0, 5}, {0, 5}};
    smoothChain(chain);
    EXPECT_EQ(chain[0].x, 0);
    EXPECT_NEAR(chain[1].x, 19.0 / 81, 1e-15);
    EXPECT_NEAR(chain[2].x, 40.0 / 243, 1e-15);
    EXPECT_EQ(chain[3].x, 0);
    for (const PlanePoint& p : chain)
        EXPECT_NEAR(p.y, 5, 1e-15);
}

TEST(SliceLevels, FlatTablesGiveNoChains) {
    // Normalised, a flat table lies at 0, below every level.
    XyzTable flat = cone(9);
    for (double& v : flat.body())
        v = 3.5;
    NormalizeShapeTable(flat);
    EXPECT_TRUE(SliceLevels(flat, 20, true, 0.5).chains.empty());
}

TEST(SliceLevels, PlatesLiftEachLevelAndScaleToTheUnitSquare) {
    const LevelChains plates = SliceLevels(cone(21), 4, true, 0.5);
    ASSERT_FALSE(plates.chains.empty());
    double yMin = 1, yMax = 0, xMin = 1, xMax = 0;
    for (const LevelChain& c : plates.chains) {
        ASSERT_EQ(c.projected.size(), c.points.size());
        for (const PlanePoint& q : c.projected) {
            xMin = std::min(xMin, q.x);
            xMax = std::max(xMax, q.x);
            yMin = std::min(yMin, q.y);
            yMax = std::max(yMax, q.y);
        }
    }
    EXPECT_DOUBLE_EQ(xMin, 0);
    EXPECT_DOUBLE_EQ(xMax, 1);
    EXPECT_DOUBLE_EQ(yMin, 0);
    EXPECT_DOUBLE_EQ(yMax, 1);
    // One x and, at angle 0, one height: both extents are zero.
    LevelChains line;
    line.plateCount = 4;
    line.chains.push_back({2, {{0.3, 0.1}, {0.3, 0.9}}, {}});
    projectOnPlates(line, 0);
    for (const PlanePoint& q : line.chains[0].projected)
        EXPECT_EQ(q, (PlanePoint{0.5, 0.5}));
}
