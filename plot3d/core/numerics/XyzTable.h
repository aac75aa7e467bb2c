#pragma once
// The xyz table of the 3D windows as numbers: a header row of x values, a
// header column of y values and a body z = f(x, y). Cells are addressed as the
// text tables of the package address them, counting from 1: x(c) for
// c = 1..nx, y(r) for r = 1..ny, z(c, r). A missing value is NaN; values that
// enter a table are finite, so NaN never stands for anything else.
//
// Here too: the sortedness test and the axis sort, the ranges, the
// normalisations of the viewer (the centred unit cube) and of the shapes
// window ([0, 1] with a data frame), and the Bezier degree the points allow.

#include <cmath>
#include <limits>
#include <vector>

namespace tabulo::plot3d {

inline constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
inline bool isMissing(double v) {
    return std::isnan(v);
}

class XyzTable {
public:
    XyzTable() = default;
    // nx columns and ny rows, every value missing.
    XyzTable(int nx, int ny);

    int nx() const { return m_nx; }
    int ny() const { return m_ny; }
    bool isEmpty() const { return m_nx == 0 || m_ny == 0; }

    double x(int c) const { return m_x[std::size_t(c - 1)]; }
    double& x(int c) { return m_x[std::size_t(c - 1)]; }
    double y(int r) const { return m_y[std::size_t(r - 1)]; }
    double& y(int r) { return m_y[std::size_t(r - 1)]; }
    double z(int c, int r) const { return m_z[index(c, r)]; }
    double& z(int c, int r) { return m_z[index(c, r)]; }

    // The body row by row (row 1 first), nx values a row.
    const std::vector<double>& body() const { return m_z; }
    std::vector<double>& body() { return m_z; }
    const std::vector<double>& xs() const { return m_x; }
    const std::vector<double>& ys() const { return m_y; }

    // Body cells that hold a value.
    int presentCount() const;

    // Equal sizes and values; missing equals missing.
    bool operator==(const XyzTable& other) const;

private:
    std::size_t index(int c, int r) const {
        return std::size_t(r - 1) * std::size_t(m_nx) + std::size_t(c - 1);
    }
    int m_nx = 0;
    int m_ny = 0;
    std::vector<double> m_x, m_y, m_z;
};

// False when some y(r - 1) > y(r) or some x(c - 1) > x(c); equal neighbours
// count as sorted.
bool axesSorted(const XyzTable& table);

// The classic recursive quicksort on keys[first..last], carrying `index`
// along: the pivot is the key at (first + last) / 2; i runs up from first
// while keys[i] < pivot, j down from last while pivot < keys[j]; i <= j swaps
// both entries and steps on; the parts first..j and i..last follow when they
// hold more than one element. Its order of equal keys is the package's.
// A part nested deeper than a balanced sort ever goes (keys that make each
// pivot the largest or smallest of its part would take n / 2 levels and n^2
// comparisons) is finished by a stable sort, so any keys sort in n log n.
void QuickSortWithIndex(std::vector<double>& keys, std::vector<int>& index, int first, int last);

// Rows in ascending y, then columns in ascending x, whole rows and columns
// with their header values (QuickSortWithIndex on the headers).
void SortTableAxes(XyzTable& table);

// A search for extremes starts from these.
struct AxisRange {
    double min = 1e30;
    double max = -1e30;
    double range() const { return max - min; }
    void take(double v) {
        if (isMissing(v)) return;
        if (v < min) min = v;
        if (v > max) max = v;
    }
};

struct Ranges {
    AxisRange x, y, z;
};

AxisRange headerRange(const std::vector<double>& header);
AxisRange bodyRange(const XyzTable& table);

// x over the header rows, y over the header columns and z over the bodies of
// the tables given (null for a table not shown), united.
Ranges ComputeRanges(const XyzTable* surface, const XyzTable* points);

// (v - min) / range - 0.5; a flat axis (range 0) puts every value at 0.
double centredCoordinate(double v, const AxisRange& axis);

struct ViewTables {
    XyzTable surface; // empty when no surface is shown
    XyzTable points;  // empty when no points are shown
};

// The display tables of the viewer: every value mapped by centredCoordinate
// into the cube [-0.5, 0.5]^3; a value beyond 0.51 is left missing. With a
// surface, the z extremes are first searched again over the surface alone
// and kept in `ranges` (the points then follow the surface's z scale).
ViewTables NormalizeTables(const XyzTable* surface, const XyzTable* points, Ranges& ranges);

// The highest Bezier degree: 5 in the interpolation modes (1, 2); in the
// approximation modes the largest d <= 5 with pointCount > (d + 1)^2, and 5
// when there are 4 points or fewer.
int LimitBezierDegree(int mode, int pointCount);

// The shapes window's frame around its data, in the units of the table as
// read: 10 % of each range beyond each side.
struct ShapeFrame {
    AxisRange x, y, z; // the raw extremes
    double left = 0, right = 0, bottom = 0, top = 0;
    double width = 0, height = 0;
};

// Maps every header and body value of the table to [0, 1] by its axis's
// extremes (a flat axis maps to 0) and returns the raw extremes and the frame.
ShapeFrame NormalizeShapeTable(XyzTable& table);

} // namespace tabulo::plot3d
