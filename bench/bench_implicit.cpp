// bench_implicit GRID POINTS: the implicit curve of POINTS random points
// (seeded, uniform over the view) on a grid of GRID cells per side, with the
// radius of the Volume bar at its minimum. Prints field_s= (the influence
// field), contour_s= (the marching squares), segments= and, last, points=.

#include "plot2d/veldrin/core/numerics/ImplicitCurve.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace tabulo::plot2d;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_implicit GRID POINTS\n");
        return 2;
    }
    const int grid = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    if (grid < 1 || grid > kMaxIsoGridSize || count < 1) {
        std::fprintf(stderr, "GRID must be 1 to %d and POINTS positive\n", kMaxIsoGridSize);
        return 2;
    }
    std::mt19937_64 random(20240305);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<IsoPoint> points(count);
    for (IsoPoint& p : points)
        p = {unit(random), unit(random)};

    using Clock = std::chrono::steady_clock;
    IsoGrid g;
    g.build(grid);
    const auto t0 = Clock::now();
    computeInfluenceField(g, points, isoRadius(count, 10, 100));
    const auto t1 = Clock::now();
    const std::vector<IsoSegment> segments = contourSegments(g);
    const auto t2 = Clock::now();

    const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
    std::printf("field_s=%.6f\n", seconds(t1 - t0));
    std::printf("contour_s=%.6f\n", seconds(t2 - t1));
    std::printf("segments=%zu\n", segments.size());
    std::printf("points=%d\n", count);
    return 0;
}
