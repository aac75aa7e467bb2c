// The grey areas of the contour drawing: the outlines of each level, as
// polygons, against the exact area of the ground above the level, found by
// integrating the known level lines of each surface across the table
// (the midpoint rule on 200 000 strips).

#include "plot3d/core/numerics/ContourAreas.h"
#include "plot3d/tests/fixtures/DiscArea.h"
#include "plot3d/tests/fixtures/Surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace tabulo::plot3d;

namespace {

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The length of the trough's ground above h at x (at the high levels two
// areas, one in each upper corner).
double troughAbove(double x, double h) {
    return 1 - clamp01(2 * h - 4 * (x - 0.5) * (x - 0.5));
}

// A cone with its top off the middle, normalised: z = 1 - r / R, R the
// distance to the farthest corner. The low levels run off three or four
// edges.
constexpr double kTopX = 0.34, kTopY = 0.41;
const double kConeR = std::hypot(1 - kTopX, 1 - kTopY);
double cone(double x, double y) {
    return 1 - std::hypot(x - kTopX, y - kTopY) / kConeR;
}

} // namespace

TEST(ContourAreas, EachLevelsAreasCoverTheGroundAboveIt) {
    // The area above h: the length of {y in [0, 1] : z(x, y) > h} at each
    // x, integrated over x.
    const auto above = [](std::function<double(double, double)> lengthAbove) {
        return [lengthAbove](double h) {
            return testfix::integrateOverX([&](double x) { return lengthAbove(x, h); });
        };
    };
    struct Case {
        const char* what;
        std::function<double(double, double)> z;
        std::function<double(double)> areaAbove;
        std::vector<int> areasPerLevel; // levels 1..4
        double tolerance;
    };
    const Case cases[] = {
        {"ramp up along x",
         [](double x, double) { return x; },
         above([](double x, double h) { return x > h ? 1.0 : 0.0; }),
         {1, 1, 1, 1},
         1e-9},
        // Two lines bound one area: the edge joins them.
        {"ridge",
         [](double x, double) { return 1 - std::fabs(2 * x - 1); },
         above([](double x, double h) { return 1 - std::fabs(2 * x - 1) > h ? 1.0 : 0.0; }),
         {1, 1, 1, 1},
         1e-9},
        // Two lines, two areas.
        {"valley",
         [](double x, double) { return std::fabs(2 * x - 1); },
         above([](double x, double h) { return std::fabs(2 * x - 1) > h ? 1.0 : 0.0; }),
         {2, 2, 2, 2},
         1e-9},
        {"trough", testfix::trough, above(troughAbove), {1, 1, 2, 2}, 2e-3},
        // The disc of radius (1 - h) R within the table.
        {"cone off the middle",
         cone,
         [](double h) { return testfix::discInUnitSquare(kTopX, kTopY, (1 - h) * kConeR); },
         {1, 1, 1, 1},
         2e-3},
    };
    constexpr int kLevels = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const XyzTable t = testfix::grid(81, 81, c.z);
        const LevelChains levels = SliceLevels(t, kLevels, false, 0);
        const std::vector<ContourArea> areas = contourAreas(t, levels);
        for (int k = 1; k < kLevels; ++k) {
            SCOPED_TRACE(k);
            double area = 0;
            int count = 0;
            for (const ContourArea& a : areas)
                if (a.level == k) {
                    area += enclosedArea(a.points);
                    ++count;
                }
            EXPECT_EQ(count, c.areasPerLevel[std::size_t(k - 1)]);
            const double h = levelHeight(k, kLevels);
            EXPECT_NEAR(area, c.areaAbove(h), c.tolerance);
        }
    }
}

TEST(ContourAreas, LinesThatCloseInsideAreTheirOwnAreasAsTheyStand) {
    const XyzTable hill = testfix::grid(41, 41, testfix::hill);
    const LevelChains levels = SliceLevels(hill, 8, false, 0);
    const std::vector<ContourArea> areas = contourAreas(hill, levels);
    ASSERT_EQ(areas.size(), levels.chains.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        EXPECT_EQ(areas[i].level, levels.chains[i].level);
        EXPECT_EQ(areas[i].points, levels.chains[i].points);
    }
}
