#pragma once
// The grids on which a formula z = f(x, y) is sampled. The viewer leaves out
// the lower x bound and the upper y bound (x ascends from xb + dx to xe, y
// descends from yb - dy to ye); the shapes window samples both bounds of both
// axes, both ascending. Bounds given the other way round are exchanged first.

#include "plot3d/core/numerics/XyzTable.h"

#include <vector>

namespace tabulo::plot3d {

struct GridFields {
    double xBegin = -4, xEnd = 4;
    int xDivisions = 40;
    double yBegin = -4, yEnd = 4;
    int yDivisions = 40;
};

struct FormulaGrid {
    std::vector<double> x; // header row
    std::vector<double> y; // header column
};

// nx = xDivisions columns x_c = xb + c (xe - xb) / nx and ny rows
// y_r = yb + r (ye - yb) / ny, with xb <= xe and yb >= ye. Counts from 1.
FormulaGrid viewerFormulaGrid(const GridFields& fields);
// nx columns x_c = xb + (c - 1) (xe - xb) / (nx - 1) and ny rows
// y_r = ymin + (r - 1) (ymax - ymin) / (ny - 1). Counts from 2.
FormulaGrid shapeFormulaGrid(const GridFields& fields);

// The arguments of every body cell in table order (row 1 first).
void gridArguments(const FormulaGrid& grid, std::vector<double>& xs, std::vector<double>& ys);

// The table of the grid with the sampled values (in the order of
// gridArguments); a value that is not finite is missing.
XyzTable gridTable(const FormulaGrid& grid, const std::vector<double>& z);

} // namespace tabulo::plot3d
