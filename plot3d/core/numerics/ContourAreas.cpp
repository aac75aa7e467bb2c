#include "plot3d/core/numerics/ContourAreas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace tabulo::plot3d {

namespace {

// Positions along the table's edge, counted counter-clockwise from the
// corner (left, bottom), and the heights of the table's cells on the edge.
class EdgeRing {
public:
    explicit EdgeRing(const XyzTable& t) : m_edges(edgesOf(t)) {
        m_width = m_edges.right - m_edges.left;
        m_height = m_edges.top - m_edges.bottom;
        m_perimeter = 2 * (m_width + m_height);
        m_corners = {{{0, {m_edges.left, m_edges.bottom}},
                      {m_width, {m_edges.right, m_edges.bottom}},
                      {m_width + m_height, {m_edges.right, m_edges.top}},
                      {2 * m_width + m_height, {m_edges.left, m_edges.top}}}};
        const int nx = t.nx(), ny = t.ny();
        for (int c = 1; c <= nx; ++c)
            m_cells.push_back({t.x(c) - m_edges.left, t.z(c, 1)});
        for (int r = 2; r <= ny; ++r)
            m_cells.push_back({m_width + t.y(r) - m_edges.bottom, t.z(nx, r)});
        for (int c = nx - 1; c >= 1; --c)
            m_cells.push_back({m_width + m_height + m_edges.right - t.x(c), t.z(c, ny)});
        for (int r = ny - 1; r >= 2; --r)
            m_cells.push_back({2 * m_width + m_height + m_edges.top - t.y(r), t.z(1, r)});
    }

    // A table too thin to have an inside has no edge to follow.
    bool usable() const { return m_width > 0 && m_height > 0; }
    const TableEdges& edges() const { return m_edges; }

    double position(const PlanePoint& p) const {
        if (p.y == m_edges.bottom) return p.x - m_edges.left;
        if (p.x == m_edges.right) return m_width + p.y - m_edges.bottom;
        if (p.y == m_edges.top) return m_width + m_height + m_edges.right - p.x;
        return 2 * m_width + m_height + m_edges.top - p.y;
    }

    // +1 when the surface lies above h just counter-clockwise of `position`
    // (at the next cell along the edge), -1 when it lies above h the other way.
    int upward(double position, double h) const {
        const auto next = std::upper_bound(m_cells.begin(), m_cells.end(), position,
                                           [](double p, const Cell& cell) { return p < cell.position; });
        const Cell& cell = next == m_cells.end() ? m_cells.front() : *next;
        return cell.z > h ? 1 : -1;
    }

    // How far `to` lies from `from` going the way `direction` (+1
    // counter-clockwise), in [0, perimeter).
    double distance(double from, double to, int direction) const {
        const double d = direction > 0 ? to - from : from - to;
        return d < 0 ? d + m_perimeter : d;
    }

    // The corners passed going `length` from `from` the way `direction`, in
    // the order they are passed.
    void appendCorners(double from, double length, int direction, std::vector<PlanePoint>& out) const {
        double passedUpTo = 0;
        for (;;) {
            const PlanePoint* nextCorner = nullptr;
            double nearest = length;
            for (const auto& [at, corner] : m_corners) {
                const double d = distance(from, at, direction);
                if (d > passedUpTo && d < nearest) {
                    nearest = d;
                    nextCorner = &corner;
                }
            }
            if (!nextCorner) return;
            out.push_back(*nextCorner);
            passedUpTo = nearest;
        }
    }

private:
    struct Cell {
        double position;
        double z;
    };
    TableEdges m_edges;
    double m_width = 0, m_height = 0, m_perimeter = 0;
    std::array<std::pair<double, PlanePoint>, 4> m_corners;
    std::vector<Cell> m_cells; // by position
};

// An end of an edge-to-edge chain.
struct ChainEnd {
    std::size_t chain;
    bool back;
    double position;
};

} // namespace

std::vector<ContourArea> contourAreas(const XyzTable& table, const LevelChains& levels) {
    const std::vector<LevelChain>& chains = levels.chains;
    std::vector<ContourArea> areas;
    if (table.nx() < 2 || table.ny() < 2) {
        for (const LevelChain& chain : chains)
            areas.push_back({chain.level, chain.points, false});
        return areas;
    }
    const EdgeRing ring(table);
    std::vector<char> joined(chains.size(), 0);
    std::size_t levelStart = 0;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        const LevelChain& first = chains[i];
        if (i == 0 || chains[i - 1].level != first.level) levelStart = i;
        if (joined[i]) continue;
        if (!ring.usable() || !runsEdgeToEdge(first, ring.edges())) {
            areas.push_back({first.level, first.points, false});
            continue;
        }
        std::vector<ChainEnd> ends;
        for (std::size_t j = levelStart; j < chains.size() && chains[j].level == first.level; ++j)
            if (runsEdgeToEdge(chains[j], ring.edges())) {
                ends.push_back({j, false, ring.position(chains[j].points.front())});
                ends.push_back({j, true, ring.position(chains[j].points.back())});
            }

        const double h = levelHeight(first.level, levels.plateCount);
        ContourArea area{first.level, first.points, true};
        joined[i] = 1;
        ChainEnd at{i, true, ring.position(first.points.back())};
        // Each step joins a chain; a level whose ends do not pair up (a line
        // lost to the walk) closes its area at the first chain met twice.
        for (std::size_t step = 0; step < ends.size(); ++step) {
            const int direction = ring.upward(at.position, h);
            const ChainEnd* next = nullptr;
            double nearest = std::numeric_limits<double>::infinity();
            for (const ChainEnd& end : ends) {
                if (end.chain == at.chain && end.back == at.back) continue;
                const double d = ring.distance(at.position, end.position, direction);
                if (d < nearest) {
                    nearest = d;
                    next = &end;
                }
            }
            if (!next) break;
            ring.appendCorners(at.position, nearest, direction, area.points);
            if (joined[next->chain]) break; // the first chain's start: closed
            joined[next->chain] = 1;
            const std::vector<PlanePoint>& points = chains[next->chain].points;
            if (next->back)
                area.points.insert(area.points.end(), points.rbegin(), points.rend());
            else
                area.points.insert(area.points.end(), points.begin(), points.end());
            at = {next->chain, !next->back, ring.position(next->back ? points.front() : points.back())};
        }
        areas.push_back(std::move(area));
    }
    return areas;
}

double enclosedArea(const std::vector<PlanePoint>& p) {
    double twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const PlanePoint& a = p[i];
        const PlanePoint& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

namespace {

// How many of the levels 1..L - 1 lie below z.
int levelBand(double z, int plateCount) {
    int band = 0;
    for (int k = 1; k < plateCount; ++k)
        if (z > levelHeight(k, plateCount)) ++band;
    return band;
}

double lowestOnEdge(const XyzTable& t) {
    double low = std::numeric_limits<double>::infinity();
    for (int c = 1; c <= t.nx(); ++c)
        low = std::min({low, t.z(c, 1), t.z(c, t.ny())});
    for (int r = 1; r <= t.ny(); ++r)
        low = std::min({low, t.z(1, r), t.z(t.nx(), r)});
    return low;
}

// Inside by the odd-even rule, as the canvas fills.
bool holds(const std::vector<PlanePoint>& polygon, const PlanePoint& p) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const PlanePoint& a = polygon[i];
        const PlanePoint& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Whether `inner`, a line that closes inside the table, lies within
// `outer`: most of three points spread along it do (a smoothed line may
// graze its neighbour).
bool encloses(const std::vector<PlanePoint>& outer, const std::vector<PlanePoint>& inner) {
    const std::size_t n = inner.size();
    int inside = 0;
    for (const std::size_t i : {std::size_t(0), n / 3, 2 * n / 3})
        inside += holds(outer, inner[i]) ? 1 : 0;
    return inside >= 2;
}

} // namespace

ContourFill contourFill(const XyzTable& table, int plateCount, const std::vector<ContourArea>& areas) {
    ContourFill fill;
    if (table.nx() < 1 || table.ny() < 1) return fill;
    fill.outsideBand = levelBand(lowestOnEdge(table), plateCount);
    std::vector<double> size(areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i)
        size[i] = enclosedArea(areas[i].points);
    std::vector<std::size_t> order(areas.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return size[a] > size[b]; });
    for (const std::size_t i : order) {
        const ContourArea& area = areas[i];
        if (area.points.empty()) continue;
        int band = area.level;
        if (!area.alongEdge) {
            int around = fill.outsideBand;
            for (auto larger = fill.areas.rbegin(); larger != fill.areas.rend(); ++larger)
                if (encloses(areas[larger->area].points, area.points)) {
                    around = larger->band;
                    break;
                }
            band = around < area.level ? area.level : area.level - 1;
        }
        fill.areas.push_back({i, band});
    }
    return fill;
}

} // namespace tabulo::plot3d
