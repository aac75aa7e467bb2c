#pragma once
// The implicit curve of the implicit-curve window: every plotted point
// spreads an influence r^2 / d^2 that falls with the square of the distance,
// the influences add up to a field, and the curve is where the field equals
// 1. The field is sampled on a regular grid over [-1, 1]^2 in normalised view
// coordinates (the view is the unit square) and the curve is found cell by
// cell by marching squares.

#include <vector>

namespace tabulo::plot2d {

// The grid densities the window offers; 0 until the user first picks one.
inline constexpr int kMaxIsoGridSize = 256;

struct IsoPoint {
    double x = 0.0;
    double y = 0.0;
};

struct IsoVertex {
    double x = 0.0;
    double y = 0.0;
    double value = 0.0;
};

struct IsoSegment {
    IsoPoint from;
    IsoPoint to;
};

// N cells per side: vertex (i, j) lies at (2i/N - 1, 2j/N - 1); cell (i, j)
// has the corners p0 = (i, j), p1 = (i + 1, j), p2 = (i, j + 1) and
// p3 = (i + 1, j + 1). With N = 0 the grid is the single vertex at 0/0 (not a
// number) and has no cell.
class IsoGrid {
public:
    // Lays out the vertices of `gridSize` cells per side (0 to 256); values 0.
    void build(int gridSize);
    int size() const { return m_size; }
    int cellCount() const { return m_size * m_size; }
    double coordinate(int i) const { return m_coordinates[i]; }
    const std::vector<double>& coordinates() const { return m_coordinates; }
    double value(int i, int j) const { return m_values[index(i, j)]; }
    void setValue(int i, int j, double v) { m_values[index(i, j)] = v; }
    IsoVertex vertex(int i, int j) const { return {m_coordinates[i], m_coordinates[j], value(i, j)}; }

private:
    friend void computeInfluenceField(IsoGrid&, const std::vector<IsoPoint>&, double);
    friend void applyInfluenceRadius(IsoGrid&, double);
    int index(int i, int j) const { return i * (m_size + 1) + j; }
    int m_size = 0;
    std::vector<double> m_coordinates;
    std::vector<double> m_values;
    // Per vertex the sum over the points of 1 / d^2: the field for any radius
    // r is r^2 times it, so a new radius needs no new sums.
    std::vector<double> m_inverseSquares;
};

// The influence radius for the Volume bar at `position` of `maximum`:
// 0.01 (1 + 17 position / (sqrt(fitCount) maximum)).
double isoRadius(int fitCount, int position, int maximum);

// Every vertex value := sum over the points of r^2 / ((x - xk)^2 + (y - yk)^2).
// A vertex on a point gets an infinite value. The rows of the grid are shared
// among the processor's threads.
void computeInfluenceField(IsoGrid& grid, const std::vector<IsoPoint>& points, double radius);
// The same field for another radius and the points of the last computation,
// at the cost of one product per vertex.
void applyInfluenceRadius(IsoGrid& grid, double radius);

// The point of the edge p1-p2 where the value is 1: p1 when |f1| = 1, else p2
// when |f2| = 1, else p1 when the values are equal, else linear
// interpolation. A result with x or y exactly 0, or not a number, is moved to
// the middle of the edge.
IsoPoint interpolateIsoPoint(const IsoVertex& p1, const IsoVertex& p2);

// The case of a cell: 1, 2, 4 and 8 for the corners p0 to p3 below 1 (an
// infinite or undefined value is not below 1).
int isoCellCase(double f0, double f1, double f2, double f3);

// The segment of cell (i, j); false for cases 0 and 15. The saddles 6 and 9
// join the crossings of the two edges at constant x.
bool isoCellSegment(const IsoGrid& grid, int i, int j, IsoSegment& segment);

// The segments of all cells, cell row i = 0 .. N - 1 and within it
// j = 0 .. N - 1.
std::vector<IsoSegment> contourSegments(const IsoGrid& grid);

} // namespace tabulo::plot2d
