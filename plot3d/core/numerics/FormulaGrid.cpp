/*
 * Builds the sample coordinates of a formula's grid, spreads them into one x and y per cell, and
 * puts the computed values back into a table. Values match cells by order alone, so gridArguments
 * and gridTable need the same grid.
 */
#include "plot3d/core/numerics/FormulaGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tabulo::plot3d {

FormulaGrid viewerFormulaGrid(const GridFields& f) {
    double xb = f.xBegin, xe = f.xEnd, yb = f.yBegin, ye = f.yEnd;
    if (xb > xe) std::swap(xb, xe);
    // Reversed against the x test, so dy is never positive: -4 to 4 in 40 divisions gives dy =
    // -0.2, y running from 3.8 to -4.
    if (yb < ye) std::swap(yb, ye);
    const int nx = std::max(f.xDivisions, 0), ny = std::max(f.yDivisions, 0);
    FormulaGrid g;
    if (nx == 0 || ny == 0) return g;
    const double dx = (xe - xb) / nx;
    const double dy = (ye - yb) / ny;
    for (int c = 1; c <= nx; ++c)
        g.x.push_back(xb + c * dx);
    for (int r = 1; r <= ny; ++r)
        g.y.push_back(yb + r * dy);
    return g;
}

FormulaGrid shapeFormulaGrid(const GridFields& f) {
    double xb = f.xBegin, xe = f.xEnd;
    if (xb > xe) std::swap(xb, xe);
    const double yMin = std::min(f.yBegin, f.yEnd), yMax = std::max(f.yBegin, f.yEnd);
    const int nx = f.xDivisions, ny = f.yDivisions;
    FormulaGrid g;
    // Keeps the divisors nx - 1 and ny - 1 above zero.
    if (nx < 2 || ny < 2) return g;
    const double dx = (xe - xb) / (nx - 1);
    for (int c = 1; c <= nx; ++c)
        g.x.push_back(xb + (c - 1) * dx);
    for (int r = 1; r <= ny; ++r)
        g.y.push_back(yMin + (r - 1) * (yMax - yMin) / (ny - 1));
    return g;
}

void gridArguments(const FormulaGrid& grid, std::vector<double>& xs, std::vector<double>& ys) {
    const std::size_t n = grid.x.size() * grid.y.size();
    xs.resize(n);
    ys.resize(n);
    std::size_t k = 0;
    // x varies fastest: column c of row r lands at (r - 1) * nx + (c - 1).
    for (double y : grid.y)
        for (double x : grid.x) {
            xs[k] = x;
            ys[k] = y;
            ++k;
        }
}

XyzTable gridTable(const FormulaGrid& grid, const std::vector<double>& z) {
    XyzTable table(int(grid.x.size()), int(grid.y.size()));
    for (int c = 1; c <= table.nx(); ++c)
        table.x(c) = grid.x[std::size_t(c - 1)];
    for (int r = 1; r <= table.ny(); ++r)
        table.y(r) = grid.y[std::size_t(r - 1)];
    std::vector<double>& body = table.body();
    // Stops at the shorter length; surplus values are ignored.
    for (std::size_t k = 0; k < body.size() && k < z.size(); ++k)
        body[k] = std::isfinite(z[k]) ? z[k] : kMissing;
    return table;
}

} // namespace tabulo::plot3d
