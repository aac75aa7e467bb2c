#include "plot3d/core/numerics/ColumnPicking.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tabulo::plot3d {

std::vector<int> groupValues(const std::vector<double>& values) {
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    // Any ascending order gives the same groups: equal values share one.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return values[std::size_t(a)] < values[std::size_t(b)]; });
    std::vector<int> group(values.size(), 0);
    int current = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const double v = values[std::size_t(order[k])];
        bool joins = false;
        if (k > 0) {
            const double p = values[std::size_t(order[k - 1])];
            joins = v == p || std::fabs((p - v) / p) < 0.001;
        }
        if (!joins) ++current;
        group[std::size_t(order[k])] = current;
    }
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
    const std::vector<int> gx = groupValues(xs);
    const std::vector<int> gy = groupValues(ys);
    const int nx = gx.empty() ? 0 : *std::max_element(gx.begin(), gx.end());
    const int ny = gy.empty() ? 0 : *std::max_element(gy.begin(), gy.end());
    PickedTable out{XyzTable(nx, ny), 0};
    XyzTable& table = out.table;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        table.x(gx[k]) = rows[k].x;
        table.y(gy[k]) = rows[k].y;
        if (!isMissing(table.z(gx[k], gy[k]))) ++out.mergedRows;
        table.z(gx[k], gy[k]) = rows[k].z;
    }
    return out;
}

} // namespace tabulo::plot3d
