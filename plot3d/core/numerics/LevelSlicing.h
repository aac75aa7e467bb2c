#pragma once
// The level lines of the shapes window: the drawn table (all three
// coordinates in [0, 1]) cut at L - 1 equidistant heights h = 1/L, 2/L, ...
// (accumulated by addition). The crossings of a level are found on the grid
// lines of the table (columns first, then rows), joined into chains by a walk
// to the nearest free crossing, chains of 5 points or fewer dropped, the rest
// smoothed and, for the oblique drawings, projected onto plates. A line that
// runs off the table is traced through the grid from edge to edge instead:
// the walk would leave it in pieces and jump from its end across the table.

#include "plot3d/core/numerics/XyzTable.h"

#include <vector>

namespace tabulo::plot3d {

struct PlanePoint {
    double x = 0;
    double y = 0;
    bool operator==(const PlanePoint&) const = default;
};

// The rectangle of a table, in its own units.
struct TableEdges {
    double left = 0, right = 0, bottom = 0, top = 0;
    bool holds(const PlanePoint& p) const {
        return p.x == left || p.x == right || p.y == bottom || p.y == top;
    }
};

// The edges of a table with ascending axes.
TableEdges edgesOf(const XyzTable& table);

// The height of level k of L: 1/L added k times, as the slicing adds it.
double levelHeight(int k, int plateCount);

struct LevelChain {
    int level = 0;                     // 1..L - 1
    std::vector<PlanePoint> points;    // in table units
    std::vector<PlanePoint> projected; // on the plates, scaled to [0, 1]; empty without projection
};

// A chain whose both ends lie on the table's edge: a line that runs off the
// table, not one that closes inside it.
inline bool runsEdgeToEdge(const LevelChain& chain, const TableEdges& edges) {
    return chain.points.size() >= 2 && edges.holds(chain.points.front()) && edges.holds(chain.points.back());
}

struct LevelChains {
    int plateCount = 0; // L
    std::vector<LevelChain> chains;
};

// Where the grid lines of `table` cross height h: the column pass (c = 1..nx
// down the rows), then the row pass (r = 1..ny along the columns), each
// crossing placed by linear interpolation, or midway when the two heights
// differ by 1e-20 or less. A row whose first value lies exactly on the level
// counts its first pair as a crossing.
std::vector<PlanePoint> levelCrossings(const XyzTable& table, double h);

// The crossings of a level (as levelCrossings finds them, in its order) and
// where they lie: for each grid line between two neighbouring cells, the
// index of its crossing, or -1.
struct LevelCrossingGrid {
    std::vector<PlanePoint> points;
    std::vector<int> vertical;   // (c, r)-(c, r + 1) at (r - 1) nx + (c - 1)
    std::vector<int> horizontal; // (c, r)-(c + 1, r) at (r - 1) (nx - 1) + (c - 1)
};
LevelCrossingGrid levelCrossingGrid(const XyzTable& table, double h);

// The level lines that run off the table, each traced through the grid
// cells it crosses from one edge to the other, as the indices of their
// crossings in order. A line starts at its end of lower index; lines follow
// in the order of their starts. A saddle cell (four crossings) pairs them
// around the two corners on the other side of the level than the mean of its
// corners.
std::vector<std::vector<int>> edgeLines(const XyzTable& table, double h, const LevelCrossingGrid& grid);

// The chains of one level: the lines that run off the table, traced, then
// the walk (chainCrossings) over the crossings left, which close inside it.
// A table whose lines all close inside gives the walk's chains alone.
std::vector<std::vector<PlanePoint>> levelChains(const XyzTable& table, double h);

// The walk that joins the crossings of one level: each chain starts at the
// lowest free point and goes on to the free point nearest (|dx| + |dy|) to the
// current one, other than the current and the previous point, the lowest index
// winning a tie; it ends closed (the start appended) when the start is that
// point, or when no free point is left. The start is not part of the chain
// until it closes it and stays free for later chains. Every chain found is
// returned, in order; no distance limit applies.
std::vector<std::vector<PlanePoint>> chainCrossings(const std::vector<PlanePoint>& crossings);

// Three passes of the moving mean of three over each chain's inner points,
// in place (a point already moved in a pass feeds the next); ends stay.
void smoothChain(std::vector<PlanePoint>& chain);

// Keeps the chains of more than 5 points of level `level`, smoothed, after
// those already in `out`.
void addLevelChains(LevelChains& out, int level, std::vector<std::vector<PlanePoint>> chains);

// The plates: X = x, Y = (level - 1)/L + y sin(angle), then both scaled to
// [0, 1] over all points (a zero extent puts the points on the middle line).
void projectOnPlates(LevelChains& chains, double viewAngle);

// The whole slicing of L = plateCount levels (levelChains); plateCount below
// 3 gives no chains. Chains of more than 5 points remain, smoothed; `project`
// adds the plate projection at `viewAngle` (radians).
LevelChains SliceLevels(const XyzTable& table, int plateCount, bool project, double viewAngle);

} // namespace tabulo::plot3d
