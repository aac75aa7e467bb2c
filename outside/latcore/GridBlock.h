#pragma once
// Between the modules' text grids and the latent-variable cores: picks the
// block columns by their drive-vector role and writes score grids back.

#include "shared/core/TextTable.h"

#include <Eigen/Dense>

#include <QStringList>

#include <vector>

namespace tabulo::latcore {

struct GridBlock {
    std::vector<int> columns; // data columns (1-based) in the block, ascending
    Eigen::MatrixXd values;   // objects x block columns; NaN for an empty or non-numeric cell
};

// Data columns j = 1..(XYmat columns - 1) whose role, cell (1, j) of XYrid,
// is one of `roles`; objects are the rows 1..(XYmat rows - 1).
GridBlock readBlock(const TextTable& XYmat, const TextTable& XYrid, const QStringList& roles);

// Fills `grid` anew: rows 0..n, columns 0..scores.cols(). Row 0 names the
// columns (prefix + k); in object row i, column 0 holds the number of cells
// the object contributed and columns 1.. the scores (15 significant digits),
// all empty for an object that took no part (NaN scores). Row 0 of column 0
// stays empty.
void writeScoreGrid(TextTable& grid, const Eigen::MatrixXd& scores, const Eigen::VectorXi& cells,
                    const QString& prefix);

// An empty grid of the read-back shape, for a core that failed.
void clearScoreGrid(TextTable& grid, int objects, int components);

} // namespace tabulo::latcore
