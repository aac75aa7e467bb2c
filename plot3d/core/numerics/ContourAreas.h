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
    bool alongEdge = false;         // joined along the table's edge: the surface inside lies above the level
};

// The areas of the level chains of `table` (as SliceLevels cut them), in
// the order of the chains that open them: a chain that closes inside the
// table is an area as it stands; chains from edge to edge are joined with
// the other edge chains of their level along the edge, each joined chain
// taking no area of its own.
std::vector<ContourArea> contourAreas(const XyzTable& table, const LevelChains& levels);

// The area an outline encloses (the shoelace formula), its points closed
// from the last back to the first.
double enclosedArea(const std::vector<PlanePoint>& outline);

// How the areas are painted so that each band of ground (band k lies between
// level k and level k + 1, band 0 below level 1) shows in its own grey:
// first the whole table in the band of the ground outside every area, then
// the areas from the largest to the smallest (an area inside another comes
// after it), each in the band of the ground just inside its outline.
struct AreaFill {
    std::size_t area = 0; // index into the areas
    int band = 0;
};
struct ContourFill {
    int outsideBand = 0;
    std::vector<AreaFill> areas; // in painting order
};

// The ground outside every area is that of the table's lowest edge cell (no
// area reaches it). An area joined along the edge holds the ground above its
// level; an area that closes inside the table lies on the other side of its
// level than the ground around it, which is the inside of the smallest
// larger area around it, or the ground outside every area.
ContourFill contourFill(const XyzTable& table, int plateCount, const std::vector<ContourArea>& areas);

} // namespace tabulo::plot3d
