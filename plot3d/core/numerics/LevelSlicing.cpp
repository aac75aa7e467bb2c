#include "plot3d/core/numerics/LevelSlicing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tabulo::plot3d {

namespace {

// +1 above the level, -1 on or below it.
double side(double z, double h) {
    return z - h > 0 ? 1.0 : -1.0;
}

// Where the level h lies between (a, za) and (b, zb); midway on a flat step.
double between(double a, double b, double za, double zb, double h) {
    if (std::fabs(zb - za) <= 1e-20) return (a + b) / 2;
    return a + (h - za) / (zb - za) * (b - a);
}

} // namespace

LevelCrossingGrid levelCrossingGrid(const XyzTable& t, double h) {
    LevelCrossingGrid g;
    std::vector<PlanePoint>& out = g.points;
    const int nx = t.nx(), ny = t.ny();
    if (nx < 1 || ny < 1) return g;
    g.vertical.assign(std::size_t(nx) * std::size_t(ny - 1), -1);
    g.horizontal.assign(std::size_t(nx - 1) * std::size_t(ny), -1);
    for (int c = 1; c <= nx; ++c) {
        double s = side(t.z(c, 1), h);
        for (int r = 2; r <= ny; ++r) {
            const double u = side(t.z(c, r), h);
            if (s * u < 0) {
                g.vertical[std::size_t(r - 2) * std::size_t(nx) + std::size_t(c - 1)] = int(out.size());
                out.push_back({t.x(c), between(t.y(r - 1), t.y(r), t.z(c, r - 1), t.z(c, r), h)});
            }
            s = u;
        }
    }
    for (int r = 1; r <= ny; ++r) {
        // A first value exactly on the level has no sign (0/0): its first
        // pair counts as a crossing.
        const double d = t.z(1, r) - h;
        double s = d / std::fabs(d);
        for (int c = 2; c <= nx; ++c) {
            const double u = side(t.z(c, r), h);
            if (!(s * u >= 0)) {
                g.horizontal[std::size_t(r - 1) * std::size_t(nx - 1) + std::size_t(c - 2)] = int(out.size());
                out.push_back({between(t.x(c - 1), t.x(c), t.z(c - 1, r), t.z(c, r), h), t.y(r)});
            }
            s = u;
        }
    }
    return g;
}

std::vector<PlanePoint> levelCrossings(const XyzTable& t, double h) {
    return levelCrossingGrid(t, h).points;
}

TableEdges edgesOf(const XyzTable& t) {
    if (t.isEmpty()) return {};
    return {t.x(1), t.x(t.nx()), t.y(1), t.y(t.ny())};
}

double levelHeight(int k, int plateCount) {
    double h = 0;
    for (int i = 1; i <= k; ++i)
        h += 1.0 / plateCount;
    return h;
}

namespace {

// A walk from cell to cell of the table along one level line.
class LineTracer {
public:
    LineTracer(const XyzTable& t, double h, const LevelCrossingGrid& g) : t(t), h(h), g(g) {}

    // The sides of a cell, counter-clockwise from its bottom.
    enum Side { Bottom, Right, Top, Left };

    // The crossing on side `s` of cell (c, r) (its corner (c, r) at the
    // bottom left): its index when the level passes between the side's two
    // corners, else -1.
    int crossing(int c, int r, Side s) const {
        const auto [c1, r1, c2, r2] = corners(c, r, s);
        if (side(t.z(c1, r1), h) == side(t.z(c2, r2), h)) return -1;
        return s == Bottom || s == Top
                   ? g.horizontal[std::size_t(r1 - 1) * std::size_t(t.nx() - 1) + std::size_t(c1 - 1)]
                   : g.vertical[std::size_t(r1 - 1) * std::size_t(t.nx()) + std::size_t(c1 - 1)];
    }

    // The side by which the line that came in through `in` leaves the cell;
    // -1 when it does not (a cell the level does not cross twice).
    int exit(int c, int r, Side in) const {
        int crossed = 0;
        int other = -1;
        for (int s = Bottom; s <= Left; ++s)
            if (crossing(c, r, Side(s)) >= 0) {
                ++crossed;
                if (s != in) other = s;
            }
        if (crossing(c, r, in) < 0) return -1;
        if (crossed == 2) return other;
        if (crossed != 4) return -1;
        // A saddle: the lines go around the two corners that lie on the
        // other side of the level than the mean of the four.
        const double mean = (t.z(c, r) + t.z(c + 1, r) + t.z(c + 1, r + 1) + t.z(c, r + 1)) / 4;
        const bool aroundBottomRight = side(mean, h) == side(t.z(c, r), h);
        static constexpr Side cutBottomRight[] = {Right, Bottom, Left, Top};
        static constexpr Side cutBottomLeft[] = {Left, Top, Right, Bottom};
        return aroundBottomRight ? cutBottomRight[in] : cutBottomLeft[in];
    }

private:
    struct Corners {
        int c1, r1, c2, r2;
    };
    static Corners corners(int c, int r, Side s) {
        switch (s) {
        case Bottom:
            return {c, r, c + 1, r};
        case Right:
            return {c + 1, r, c + 1, r + 1};
        case Top:
            return {c, r + 1, c + 1, r + 1};
        case Left:
            break;
        }
        return {c, r, c, r + 1};
    }

    const XyzTable& t;
    const double h;
    const LevelCrossingGrid& g;
};

} // namespace

std::vector<std::vector<int>> edgeLines(const XyzTable& t, double h, const LevelCrossingGrid& g) {
    std::vector<std::vector<int>> lines;
    const int nx = t.nx(), ny = t.ny();
    if (nx < 2 || ny < 2) return lines;
    using Side = LineTracer::Side;
    const LineTracer tracer(t, h, g);
    // The crossings on the edge, each with the cell inside it and its side.
    struct EdgeStart {
        int index, c, r;
        Side side;
    };
    std::vector<EdgeStart> starts;
    const auto addStart = [&](int c, int r, Side s) {
        const int index = tracer.crossing(c, r, s);
        if (index >= 0) starts.push_back({index, c, r, s});
    };
    for (int c = 1; c < nx; ++c) {
        addStart(c, 1, Side::Bottom);
        addStart(c, ny - 1, Side::Top);
    }
    for (int r = 1; r < ny; ++r) {
        addStart(1, r, Side::Left);
        addStart(nx - 1, r, Side::Right);
    }
    std::sort(starts.begin(), starts.end(),
              [](const EdgeStart& a, const EdgeStart& b) { return a.index < b.index; });

    std::vector<std::uint8_t> used(g.points.size(), 0);
    const std::size_t cells = std::size_t(nx - 1) * std::size_t(ny - 1);
    for (const EdgeStart& start : starts) {
        if (used[std::size_t(start.index)]) continue;
        std::vector<int> line{start.index};
        used[std::size_t(start.index)] = 1;
        int c = start.c, r = start.r;
        Side in = start.side;
        // A cell is passed at most twice (a saddle), so the walk ends.
        for (std::size_t step = 0; step <= 2 * cells; ++step) {
            const int out = tracer.exit(c, r, in);
            if (out < 0) break;
            const int index = tracer.crossing(c, r, Side(out));
            line.push_back(index);
            used[std::size_t(index)] = 1;
            switch (Side(out)) {
            case Side::Bottom:
                --r;
                in = Side::Top;
                break;
            case Side::Top:
                ++r;
                in = Side::Bottom;
                break;
            case Side::Left:
                --c;
                in = Side::Right;
                break;
            case Side::Right:
                ++c;
                in = Side::Left;
                break;
            }
            if (c < 1 || c >= nx || r < 1 || r >= ny) break; // out through the edge
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::vector<PlanePoint>> levelChains(const XyzTable& t, double h) {
    const LevelCrossingGrid grid = levelCrossingGrid(t, h);
    std::vector<std::vector<PlanePoint>> chains;
    std::vector<std::uint8_t> traced(grid.points.size(), 0);
    for (const std::vector<int>& line : edgeLines(t, h, grid)) {
        std::vector<PlanePoint> points;
        points.reserve(line.size());
        for (int index : line) {
            points.push_back(grid.points[std::size_t(index)]);
            traced[std::size_t(index)] = 1;
        }
        chains.push_back(std::move(points));
    }
    std::vector<PlanePoint> rest;
    rest.reserve(grid.points.size());
    for (std::size_t i = 0; i < grid.points.size(); ++i)
        if (!traced[i]) rest.push_back(grid.points[i]);
    for (std::vector<PlanePoint>& chain : chainCrossings(rest))
        chains.push_back(std::move(chain));
    return chains;
}

namespace {

// The free crossings of a level in square buckets, so that the nearest one is
// found by looking at the buckets around a point, ring by ring, instead of at
// every crossing: time and memory stay linear in the crossings.
class FreeCrossings {
public:
    explicit FreeCrossings(const std::vector<PlanePoint>& points) : m_points(points) {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const PlanePoint& p : points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        const int perSide = std::max(1, int(std::sqrt(double(points.size()) / 2.0)));
        m_x0 = x0;
        m_y0 = y0;
        m_cell = std::max(x1 - x0, y1 - y0) / perSide;
        if (!(m_cell > 0)) m_cell = 1;
        m_nx = std::min(perSide, int((x1 - x0) / m_cell)) + 1;
        m_ny = std::min(perSide, int((y1 - y0) / m_cell)) + 1;
        m_buckets.resize(std::size_t(m_nx) * std::size_t(m_ny));
        m_slot.reserve(points.size());
        m_free.assign(points.size(), 1);
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::vector<int>& b = m_buckets[bucketOf(points[i])];
            m_slot.push_back(int(b.size()));
            b.push_back(int(i));
        }
        m_freeCount = int(points.size());
    }

    bool isFree(int i) const { return m_free[std::size_t(i)] != 0; }

    void take(int i) {
        m_free[std::size_t(i)] = 0;
        --m_freeCount;
        std::vector<int>& b = m_buckets[bucketOf(m_points[std::size_t(i)])];
        const int slot = m_slot[std::size_t(i)];
        const int last = b.back();
        b[std::size_t(slot)] = last;
        m_slot[std::size_t(last)] = slot;
        b.pop_back();
    }

    // The free point nearest to `current`, other than `current` and
    // `previous`; the lowest index among equally near ones; -1 when none.
    int nearest(int current, int previous) const {
        int excludedFree = isFree(current) ? 1 : 0;
        if (previous != current && isFree(previous)) ++excludedFree;
        if (m_freeCount - excludedFree <= 0) return -1;
        const PlanePoint p = m_points[std::size_t(current)];
        const int ci = cellX(p.x), cj = cellY(p.y);
        int best = -1;
        double bestD = 0;
        const int maxRing = std::max(m_nx, m_ny);
        for (int k = 0; k <= maxRing; ++k) {
            forRing(ci, cj, k, [&](const std::vector<int>& bucket) {
                for (int j : bucket) {
                    if (j == current || j == previous) continue;
                    const PlanePoint q = m_points[std::size_t(j)];
                    const double d = std::fabs(p.x - q.x) + std::fabs(p.y - q.y);
                    if (!(d < 1e30)) continue;
                    if (best < 0 || d < bestD || (d == bestD && j < best)) {
                        best = j;
                        bestD = d;
                    }
                }
            });
            // Whatever lies beyond ring k is at least k cells away; a tie at
            // exactly that distance could still have a lower index.
            if (best >= 0 && bestD < k * m_cell) break;
        }
        return best;
    }

private:
    int cellX(double x) const { return std::clamp(int((x - m_x0) / m_cell), 0, m_nx - 1); }
    int cellY(double y) const { return std::clamp(int((y - m_y0) / m_cell), 0, m_ny - 1); }
    std::size_t bucketOf(const PlanePoint& p) const {
        return std::size_t(cellY(p.y)) * std::size_t(m_nx) + std::size_t(cellX(p.x));
    }

    template <typename Visit> void forRing(int ci, int cj, int k, Visit&& visit) const {
        const auto cellAt = [&](int i, int j) {
            if (i >= 0 && i < m_nx && j >= 0 && j < m_ny)
                visit(m_buckets[std::size_t(j) * std::size_t(m_nx) + std::size_t(i)]);
        };
        if (k == 0) {
            cellAt(ci, cj);
            return;
        }
        for (int i = ci - k; i <= ci + k; ++i) {
            cellAt(i, cj - k);
            cellAt(i, cj + k);
        }
        for (int j = cj - k + 1; j <= cj + k - 1; ++j) {
            cellAt(ci - k, j);
            cellAt(ci + k, j);
        }
    }

    const std::vector<PlanePoint>& m_points;
    double m_x0 = 0, m_y0 = 0, m_cell = 1;
    int m_nx = 1, m_ny = 1;
    std::vector<std::vector<int>> m_buckets;
    std::vector<int> m_slot;
    std::vector<std::uint8_t> m_free;
    int m_freeCount = 0;
};

} // namespace

std::vector<std::vector<PlanePoint>> chainCrossings(const std::vector<PlanePoint>& crossings) {
    std::vector<std::vector<PlanePoint>> chains;
    if (crossings.empty()) return chains;
    FreeCrossings free(crossings);
    for (int i = 0; i < int(crossings.size()); ++i) {
        if (!free.isFree(i)) continue;
        std::vector<PlanePoint> chain;
        int current = i, previous = i;
        for (;;) {
            const int next = free.nearest(current, previous);
            if (next < 0) break;
            chain.push_back(crossings[std::size_t(next)]);
            if (next == i) break; // closed: the start ends the chain and stays free
            free.take(next);
            previous = current;
            current = next;
        }
        if (!chain.empty()) chains.push_back(std::move(chain));
    }
    return chains;
}

void smoothChain(std::vector<PlanePoint>& chain) {
    const std::size_t n = chain.size();
    if (n < 3) return;
    for (int pass = 0; pass < 3; ++pass)
        for (std::size_t i = 1; i + 1 < n; ++i) {
            chain[i].x = (chain[i - 1].x + chain[i].x + chain[i + 1].x) / 3;
            chain[i].y = (chain[i - 1].y + chain[i].y + chain[i + 1].y) / 3;
        }
}

void addLevelChains(LevelChains& out, int level, std::vector<std::vector<PlanePoint>> chains) {
    for (std::vector<PlanePoint>& points : chains) {
        if (points.size() <= 5) continue;
        smoothChain(points);
        out.chains.push_back({level, std::move(points), {}});
    }
}

namespace {

// (v - min) / (max - min), or the middle when the extent is zero.
double unitPosition(double v, double min, double max) {
    return max > min ? (v - min) / (max - min) : 0.5;
}

} // namespace

void projectOnPlates(LevelChains& result, double viewAngle) {
    const double sine = std::sin(viewAngle);
    const double L = result.plateCount;
    double xMin = 1e30, xMax = -1e30, yMin = 1e30, yMax = -1e30;
    for (LevelChain& chain : result.chains) {
        chain.projected.clear();
        chain.projected.reserve(chain.points.size());
        for (const PlanePoint& p : chain.points) {
            const PlanePoint q{p.x, (chain.level - 1) / L + p.y * sine};
            xMin = std::min(xMin, q.x);
            xMax = std::max(xMax, q.x);
            yMin = std::min(yMin, q.y);
            yMax = std::max(yMax, q.y);
            chain.projected.push_back(q);
        }
    }
    for (LevelChain& chain : result.chains)
        for (PlanePoint& q : chain.projected)
            q = {unitPosition(q.x, xMin, xMax), unitPosition(q.y, yMin, yMax)};
}

LevelChains SliceLevels(const XyzTable& table, int plateCount, bool project, double viewAngle) {
    LevelChains result;
    result.plateCount = plateCount;
    if (plateCount < 3) return result;
    for (int k = 1; k <= plateCount - 1; ++k)
        addLevelChains(result, k, levelChains(table, levelHeight(k, plateCount)));
    if (project) projectOnPlates(result, viewAngle);
    return result;
}

} // namespace tabulo::plot3d
