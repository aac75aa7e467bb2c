#pragma once
// The grey areas of the contour drawing. A level line that closes inside the
// table bounds its area by itself. The lines of a level that run off the
// table do not: the area above the level is bounded by them and by pieces of
// the table's edge. Each such line is followed by the edge around the side
// where the surface lies above the level, up to the next line's end, and on
// along that line, until the area closes; so the areas of a level cover where
// the surface lies above it, and each grey fills the ground between its
// levels.

#include "plot3d/core/numerics/LevelSlicing.h"
#include "plot3d/core/numerics/XyzTable.h"

#include <vector>

namespace tabulo::plot3d {

struct ContourArea {
    int level = 0;                  // 1..L - 1
    std::vector<PlanePoint> points; // the outline in table units; the first point is its first chain's first
};

// The areas of the level chains of `table` (as SliceLevels cut them), in
// the order of the chains that open them: a chain that closes inside the
// table is an area as it stands; chains from edge to edge are joined with
// the other edge chains of their level along the edge, each joined chain
// taking no area of its own.
std::vector<ContourArea> contourAreas(const XyzTable& table, const LevelChains& levels);

} // namespace tabulo::plot3d
