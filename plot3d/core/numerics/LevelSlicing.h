#pragma once
// The level lines of the shapes window: the drawn table (all three
// coordinates in [0, 1]) cut at L - 1 equidistant heights h = 1/L, 2/L, ...
// (accumulated by addition). The crossings of a level are found on the grid
// lines of the table (columns first, then rows), joined into chains by a walk
// to the nearest free crossing, chains of 5 points or fewer dropped, the rest
// smoothed and, for the oblique drawings, projected onto plates.

#include "plot3d/core/numerics/XyzTable.h"

#include <vector>

namespace tabulo::plot3d {

struct PlanePoint {
    double x = 0;
    double y = 0;
    bool operator==(const PlanePoint&) const = default;
};

struct LevelChain {
    int level = 0;                     // 1..L - 1
    std::vector<PlanePoint> points;    // in table units
    std::vector<PlanePoint> projected; // on the plates, scaled to [0, 1]; empty without projection
};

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

// The whole slicing of L = plateCount levels; plateCount below 3 gives no
// chains. Chains of more than 5 points remain, smoothed; `project` adds the
// plate projection at `viewAngle` (radians).
LevelChains SliceLevels(const XyzTable& table, int plateCount, bool project, double viewAngle);

} // namespace tabulo::plot3d
