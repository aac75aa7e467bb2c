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
// the next group. So 100, 100.09, 100.18 form one group. `largestGapJoined`,
// when given, receives the largest v - p of two different values so joined
// (0 when only equal values share a group).
std::vector<int> groupValues(const std::vector<double>& values, double* largestGapJoined = nullptr);

struct PickedRow {
    double x = 0, y = 0, z = 0;
};

// What became of the kept rows.
struct PickingSummary {
    int rows = 0;            // kept rows: X, Y and Z present
    int leftOut = 0;         // data rows left out for an empty X, Y or Z cell
    int merged = 0;          // kept rows whose cell a later row took
    int mergedDiffering = 0; // of those, rows whose X or Y differs from that later row's
    double largestGapX = 0;  // the largest gap between different X values joined into one group
    double largestGapY = 0;  // the same for Y
    int points() const { return rows - merged; }
};

struct PickedTable {
    XyzTable table;
    PickingSummary summary; // `leftOut` is the caller's to fill
};

// The points table of the kept rows (in data order): as many columns as X
// groups and rows as Y groups, both ascending; a header holds the value of
// the last row of its group, a cell the Z of the last row that falls into it,
// and a cell that no row reaches stays missing.
PickedTable buildPickedTable(const std::vector<PickedRow>& rows);

} // namespace tabulo::plot3d
