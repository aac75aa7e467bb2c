/*
 * Turns scattered rows into a grid by grouping the X and Y values separately and using the group
 * numbers as column and row. Rows are then placed in data order, so a later row overwrites an
 * earlier one in the same cell, and the summary records how often that happened.
 */
#include "plot3d/core/numerics/ColumnPicking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace tabulo::plot3d {

std::vector<int> groupValues(const std::vector<double>& values, double* largestGapJoined) {
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    // Any ascending order gives the same groups: equal values share one.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return values[std::size_t(a)] < values[std::size_t(b)]; });
    std::vector<int> group(values.size(), 0);
    int current = 0;
    double largest = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const double v = values[std::size_t(order[k])];
        bool joins = false;
        if (k > 0) {
            const double p = values[std::size_t(order[k - 1])];
            // The equality test also covers two zeros, where the quotient would be NaN and the
            // comparison false. A step from 0 to any other value divides by zero and opens a new
            // group.
            joins = v == p || std::fabs((p - v) / p) < 0.001;
            if (joins) largest = std::max(largest, v - p);
        }
        if (!joins) ++current;
        group[std::size_t(order[k])] = current;
    }
    if (largestGapJoined) *largestGapJoined = largest;
    return group;
}

PickedTable buildPickedTable(const std::vector<PickedRow>& rows) {
    std::vector<double> xs, ys;
    xs.reserve(rows.size());
    ys.reserve(rows.size());
    for (const PickedRow& row : rows) {
        xs.push_back(row.x);
        ys.push_back(row.y);
    }
    PickedTable out;
    PickingSummary& s = out.summary;
    s.rows = int(rows.size());
    const std::vector<int> gx = groupValues(xs, &s.largestGapX);
    const std::vector<int> gy = groupValues(ys, &s.largestGapY);
    // Groups are numbered from 1 without gaps, so the highest number is also their count.
    const int nx = gx.empty() ? 0 : *std::max_element(gx.begin(), gx.end());
    const int ny = gy.empty() ? 0 : *std::max_element(gy.begin(), gy.end());
    out.table = XyzTable(nx, ny);
    XyzTable& table = out.table;
    // The row whose Z each filled cell holds so far.
    std::unordered_map<std::int64_t, std::size_t> holder;
    holder.reserve(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        table.x(gx[k]) = rows[k].x;
        table.y(gy[k]) = rows[k].y;
        // Since gx runs from 1 to nx, the factor nx + 1 keeps the keys distinct: with nx = 3,
        // column 2 of row 1 gives 6 and column 1 of row 2 gives 9. An occupied cell keeps its old
        // row index here, so the displaced row can still be compared.
        const auto [cell, first] = holder.try_emplace(std::int64_t(gy[k]) * (nx + 1) + gx[k], k);
        if (!first) {
            ++s.merged;
            const PickedRow& taken = rows[cell->second];
            if (taken.x != rows[k].x || taken.y != rows[k].y) ++s.mergedDiffering;
            cell->second = k;
        }
        table.z(gx[k], gy[k]) = rows[k].z;
    }
    return out;
}

} // namespace tabulo::plot3d
