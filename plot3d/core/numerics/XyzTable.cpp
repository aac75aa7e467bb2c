#include "plot3d/core/numerics/XyzTable.h"

#include <algorithm>
#include <bit>
#include <tuple>
#include <utility>

namespace tabulo::plot3d {

XyzTable::XyzTable(int nx, int ny)
    : m_nx(nx > 0 ? nx : 0), m_ny(ny > 0 ? ny : 0), m_x(std::size_t(m_nx), kMissing),
      m_y(std::size_t(m_ny), kMissing), m_z(std::size_t(m_nx) * std::size_t(m_ny), kMissing) {}

int XyzTable::presentCount() const {
    int n = 0;
    for (double v : m_z)
        if (!isMissing(v)) ++n;
    return n;
}

namespace {

bool sameValues(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (isMissing(a[i]) && isMissing(b[i])))) return false;
    return true;
}

bool ascending(const std::vector<double>& v) {
    for (std::size_t i = 1; i < v.size(); ++i)
        if (v[i - 1] > v[i]) return false;
    return true;
}

// The order of the header values: positions 0-based after QuickSortWithIndex.
std::vector<int> sortedOrder(const std::vector<double>& header) {
    std::vector<double> keys = header;
    std::vector<int> index(header.size());
    for (std::size_t i = 0; i < index.size(); ++i)
        index[i] = int(i);
    if (!keys.empty()) QuickSortWithIndex(keys, index, 0, int(keys.size()) - 1);
    return index;
}

} // namespace

bool XyzTable::operator==(const XyzTable& other) const {
    return m_nx == other.m_nx && m_ny == other.m_ny && sameValues(m_x, other.m_x) &&
           sameValues(m_y, other.m_y) && sameValues(m_z, other.m_z);
}

bool axesSorted(const XyzTable& table) {
    return ascending(table.xs()) && ascending(table.ys());
}

namespace {

// keys[first..last] by a stable sort, `index` carried along.
void stableSortPart(std::vector<double>& keys, std::vector<int>& index, int first, int last) {
    std::vector<std::pair<double, int>> part;
    part.reserve(std::size_t(last - first + 1));
    for (int k = first; k <= last; ++k)
        part.emplace_back(keys[std::size_t(k)], index[std::size_t(k)]);
    std::stable_sort(part.begin(), part.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int k = first; k <= last; ++k)
        std::tie(keys[std::size_t(k)], index[std::size_t(k)]) = part[std::size_t(k - first)];
}

// One level of the classic scheme per step. The two parts of a partition
// are disjoint, so sorting the smaller one first (by recursion) and the
// larger one next (by the loop) gives the classic result with a stack of
// log n levels.
void quickSortPart(std::vector<double>& keys, std::vector<int>& index, int first, int last, int depthLeft) {
    while (first < last) {
        if (depthLeft-- == 0) {
            stableSortPart(keys, index, first, last);
            return;
        }
        int i = first;
        int j = last;
        const double pivot = keys[std::size_t((first + last) / 2)];
        do {
            while (keys[std::size_t(i)] < pivot)
                ++i;
            while (pivot < keys[std::size_t(j)])
                --j;
            if (i <= j) {
                std::swap(keys[std::size_t(i)], keys[std::size_t(j)]);
                std::swap(index[std::size_t(i)], index[std::size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - first < last - i) {
            if (first < j) quickSortPart(keys, index, first, j, depthLeft);
            first = i;
        } else {
            if (i < last) quickSortPart(keys, index, i, last, depthLeft);
            last = j;
        }
    }
}

} // namespace

void QuickSortWithIndex(std::vector<double>& keys, std::vector<int>& index, int first, int last) {
    if (first >= last) return;
    // Twice the depth of a balanced sort, as introsort allows.
    const int depth = 2 * int(std::bit_width(unsigned(last - first + 1)));
    quickSortPart(keys, index, first, last, depth);
}

void SortTableAxes(XyzTable& table) {
    const std::vector<int> rows = sortedOrder(table.ys());
    const std::vector<int> cols = sortedOrder(table.xs());
    XyzTable sorted(table.nx(), table.ny());
    for (int r = 1; r <= table.ny(); ++r)
        sorted.y(r) = table.y(rows[std::size_t(r - 1)] + 1);
    for (int c = 1; c <= table.nx(); ++c)
        sorted.x(c) = table.x(cols[std::size_t(c - 1)] + 1);
    for (int r = 1; r <= table.ny(); ++r)
        for (int c = 1; c <= table.nx(); ++c)
            sorted.z(c, r) = table.z(cols[std::size_t(c - 1)] + 1, rows[std::size_t(r - 1)] + 1);
    table = std::move(sorted);
}

AxisRange headerRange(const std::vector<double>& header) {
    AxisRange a;
    for (double v : header)
        a.take(v);
    return a;
}

AxisRange bodyRange(const XyzTable& table) {
    AxisRange a;
    for (double v : table.body())
        a.take(v);
    return a;
}

namespace {

void unite(AxisRange& into, const AxisRange& other) {
    if (other.min < into.min) into.min = other.min;
    if (other.max > into.max) into.max = other.max;
}

} // namespace

Ranges ComputeRanges(const XyzTable* surface, const XyzTable* points) {
    Ranges r;
    for (const XyzTable* t : {surface, points}) {
        if (!t) continue;
        unite(r.x, headerRange(t->xs()));
        unite(r.y, headerRange(t->ys()));
        unite(r.z, bodyRange(*t));
    }
    return r;
}

double centredCoordinate(double v, const AxisRange& axis) {
    const double range = axis.range();
    if (range == 0) return 0.0;
    return (v - axis.min) / range - 0.5;
}

namespace {

// Values further than 0.01 of a range outside the cube are not drawn.
constexpr double kCubeLimit = 0.51;

double inCube(double v, const AxisRange& axis) {
    if (isMissing(v)) return kMissing;
    const double n = centredCoordinate(v, axis);
    return std::fabs(n) < kCubeLimit ? n : kMissing;
}

XyzTable centred(const XyzTable& t, const Ranges& ranges) {
    XyzTable out(t.nx(), t.ny());
    for (int c = 1; c <= t.nx(); ++c)
        out.x(c) = inCube(t.x(c), ranges.x);
    for (int r = 1; r <= t.ny(); ++r)
        out.y(r) = inCube(t.y(r), ranges.y);
    for (std::size_t i = 0; i < t.body().size(); ++i)
        out.body()[i] = inCube(t.body()[i], ranges.z);
    return out;
}

} // namespace

ViewTables NormalizeTables(const XyzTable* surface, const XyzTable* points, Ranges& ranges) {
    ViewTables view;
    if (surface) {
        ranges.z = bodyRange(*surface);
        view.surface = centred(*surface, ranges);
    }
    if (points) view.points = centred(*points, ranges);
    return view;
}

int LimitBezierDegree(int mode, int pointCount) {
    if (mode != 3 && mode != 4) return 5;
    for (int d = 5; d >= 1; --d)
        if (pointCount > (d + 1) * (d + 1)) return d;
    return 5;
}

namespace {

double unitCoordinate(double v, const AxisRange& axis) {
    if (isMissing(v)) return kMissing;
    const double range = axis.range();
    return range == 0 ? 0.0 : (v - axis.min) / range;
}

} // namespace

ShapeFrame NormalizeShapeTable(XyzTable& table) {
    ShapeFrame f;
    f.x = headerRange(table.xs());
    f.y = headerRange(table.ys());
    f.z = bodyRange(table);
    for (int c = 1; c <= table.nx(); ++c)
        table.x(c) = unitCoordinate(table.x(c), f.x);
    for (int r = 1; r <= table.ny(); ++r)
        table.y(r) = unitCoordinate(table.y(r), f.y);
    for (double& v : table.body())
        v = unitCoordinate(v, f.z);
    const double marginX = 0.1 * std::fabs(f.x.range());
    const double marginY = 0.1 * std::fabs(f.y.range());
    f.left = f.x.min - marginX;
    f.right = f.x.max + marginX;
    f.bottom = f.y.min - marginY;
    f.top = f.y.max + marginY;
    f.width = std::fabs(f.right - f.left);
    f.height = std::fabs(f.top - f.bottom);
    return f;
}

} // namespace tabulo::plot3d
