#pragma once
// The points table built from three picked columns of a data matrix: the
// kept rows' X values fall into groups of nearly equal values, so do the Y
// values, and each kept row puts its Z into the cell of its X and Y groups.

#include "plot3d/core/numerics/XyzTable.h"

#include <vector>

namespace tabulo::plot3d {

// The group (1, 2, ...) of every value. Walking the values in ascending
// order, the first opens group 1; each next value p -> v joins its
// predecessor's group when v == p or |(p - v) / p| < 0.001, otherwise it opens
// the next group. So 100, 100.09, 100.18 form one group.
std::vector<int> groupValues(const std::vector<double>& values);

struct PickedRow {
    double x = 0, y = 0, z = 0;
};

struct PickedTable {
    XyzTable table;
    int mergedRows = 0; // rows whose cell a later row with the same X and Y group took
};

// The points table of the kept rows (in data order): as many columns as X
// groups and rows as Y groups, both ascending; a header holds the value of
// the last row of its group, a cell the Z of the last row that falls into it,
// and a cell that no row reaches stays missing.
PickedTable buildPickedTable(const std::vector<PickedRow>& rows);

} // namespace tabulo::plot3d
