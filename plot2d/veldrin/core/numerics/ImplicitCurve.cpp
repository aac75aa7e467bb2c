/*
 * Samples a sum of inverse-square influences on a square grid and traces where it passes 1. The
 * expensive part, the sum of 1 / d^2 per vertex, is kept apart from the radius, so a new radius
 * costs one scaling pass. Tracing then reads the scaled values cell by cell: the corners give a
 * case, the case names two edges, and interpolation places a point on each. The grid must be built
 * before the field is summed, and summed before it is traced.
 */
#include "plot2d/veldrin/core/numerics/ImplicitCurve.h"

#include "plot2d/veldrin/core/numerics/ParallelRows.h"

#include <algorithm>
#include <cmath>

namespace tabulo::plot2d {

void IsoGrid::build(int gridSize) {
    m_size = std::clamp(gridSize, 0, kMaxIsoGridSize);
    m_coordinates.resize(static_cast<std::size_t>(m_size) + 1);
    // N = 0 divides 0 by 0: the one vertex is not a number, as the grid says.
    const double n = m_size;
    for (int i = 0; i <= m_size; ++i)
        m_coordinates[i] = 2.0 * i / n - 1.0;
    m_values.assign(static_cast<std::size_t>(m_size + 1) * (m_size + 1), 0.0);
    // Zeroed sums keep the two arrays the same length, which the scaling loop relies on, and give
    // a field of 0 until points are summed.
    m_inverseSquares.assign(m_values.size(), 0.0);
}

double isoRadius(int fitCount, int position, int maximum) {
    // Five points with the bar at 10 of 100 give 0.01 * (1 + 170 / 223.6), about 0.0176; position
    // 0 gives 0.01 for any positive count.
    return 0.01 * (1.0 + 17.0 * position / (std::sqrt(static_cast<double>(fitCount)) * maximum));
}

void computeInfluenceField(IsoGrid& grid, const std::vector<IsoPoint>& points, double radius) {
    const int n = grid.size();
    const double* ys = grid.m_coordinates.data();
    // Each row is summed point by point over all of its vertices: the inner
    // loop runs over independent vertices, so it vectorises without
    // reordering any vertex's sum.
    parallelRows(n + 1, static_cast<long long>(n + 1) * static_cast<long long>(points.size() + 1),
                 [&](int first, int last) {
                     // Each block writes only the sums of its own rows and reads the shared
                     // coordinates and points, so the threads need no lock.
                     for (int i = first; i < last; ++i) {
                         double* acc = grid.m_inverseSquares.data() + grid.index(i, 0);
                         std::fill(acc, acc + n + 1, 0.0);
                         const double x = grid.m_coordinates[i];
                         for (const IsoPoint& p : points) {
                             const double dx = x - p.x;
                             const double dx2 = dx * dx;
                             const double py = p.y;
#pragma omp simd
                             for (int j = 0; j <= n; ++j) {
                                 const double dy = ys[j] - py;
                                 acc[j] += 1.0 / (dx2 + dy * dy);
                             }
                         }
                     }
                 });
    applyInfluenceRadius(grid, radius);
}

void applyInfluenceRadius(IsoGrid& grid, double radius) {
    const double r2 = radius * radius;
    const std::size_t count = grid.m_values.size();
    const double* sums = grid.m_inverseSquares.data();
    double* values = grid.m_values.data();
#pragma omp simd
    for (std::size_t k = 0; k < count; ++k)
        values[k] = r2 * sums[k];
}

IsoPoint interpolateIsoPoint(const IsoVertex& p1, const IsoVertex& p2) {
    IsoPoint r;
    if (std::fabs(p1.value) == 1.0) {
        r = {p1.x, p1.y};
    } else if (std::fabs(p2.value) == 1.0) {
        // An infinite p2 does not stop here: it makes t 0 below, which puts the crossing on p1. An
        // infinite p1 makes t not a number, and the middle of the edge is taken.
        r = {p2.x, p2.y};
    } else if (p1.value == p2.value) {
        r = {p1.x, p1.y};
    } else {
        // Values 0.5 and 3 give t = 0.5 / 2.5 = 0.2, a fifth of the way from p1 to p2.
        const double t = (1.0 - p1.value) / (p2.value - p1.value);
        r = {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
    }
    if (r.x == 0.0 || r.y == 0.0 || std::isnan(r.x) || std::isnan(r.y))
        r = {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    return r;
}

int isoCellCase(double f0, double f1, double f2, double f3) {
    // Corners 0.4, 2, 0.9 and 3 give 1 | 4 = 5, the case whose segment joins edges p0-p1 and
    // p2-p3.
    return (f0 < 1.0 ? 1 : 0) | (f1 < 1.0 ? 2 : 0) | (f2 < 1.0 ? 4 : 0) | (f3 < 1.0 ? 8 : 0);
}

bool isoCellSegment(const IsoGrid& grid, int i, int j, IsoSegment& segment) {
    const IsoVertex p0 = grid.vertex(i, j);
    const IsoVertex p1 = grid.vertex(i + 1, j);
    const IsoVertex p2 = grid.vertex(i, j + 1);
    const IsoVertex p3 = grid.vertex(i + 1, j + 1);
    enum Edge { E01, E02, E13, E23 };
    const auto at = [&](Edge e) {
        switch (e) {
        case E01:
            return interpolateIsoPoint(p0, p1);
        case E02:
            return interpolateIsoPoint(p0, p2);
        case E13:
            return interpolateIsoPoint(p1, p3);
        case E23:
            break;
        }
        return interpolateIsoPoint(p2, p3);
    };
    // Both tables are indexed by the case. Cases k and 15 - k cross the same edges, since swapping
    // inside and outside leaves the curve in place. Entries 0 and 15 are fillers, as those cells
    // return before the lookup.
    static constexpr Edge kFrom[16] = {E01, E01, E01, E02, E02, E01, E02, E13,
                                       E13, E02, E01, E02, E02, E01, E01, E01};
    static constexpr Edge kTo[16] = {E01, E02, E13, E13, E23, E23, E13, E23,
                                     E23, E13, E23, E23, E13, E13, E02, E01};
    const int k = isoCellCase(p0.value, p1.value, p2.value, p3.value);
    if (k == 0 || k == 15) return false;
    segment = {at(kFrom[k]), at(kTo[k])};
    return true;
}

std::vector<IsoSegment> contourSegments(const IsoGrid& grid) {
    std::vector<IsoSegment> segments;
    const int n = grid.size();
    IsoSegment s;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (isoCellSegment(grid, i, j, s)) segments.push_back(s);
    return segments;
}

} // namespace tabulo::plot2d
