#pragma once
// The picked columns of a data matrix read once into numbers for a run, and
// the checks that come before any file is touched.

#include "regression/core/RegressionPicks.h"
#include "shared/core/TextTable.h"

#include <Eigen/Core>
#include <QString>

#include <optional>
#include <vector>

namespace tabulo::regression {

struct PickedColumns {
    Eigen::VectorXd y;         // every object; NaN for an empty cell
    Eigen::VectorXd w;         // the "W" column when there is one
    Eigen::MatrixXd x;         // the "X" columns in column order
    std::vector<int> xColumns; // their data column numbers
    int yColumn = 0, wColumn = 0;
    Eigen::MatrixXi xTextIds; // equal numbers for equal cell texts (with `textIds`)
};

// Reads the "Y", "W" and "X" columns of `xymat`. A non-empty cell that is not
// a number stops the read with the message "Column " + name + "    Row " + i +
// " " + text + " is not a number" in `error`.
std::optional<PickedColumns> readPickedColumns(const TextTable& xymat, const std::vector<ColumnRole>& roles,
                                               QString* error);

// Creates the results folder when it is missing; "Cannot write to " + folder
// when it cannot be written.
std::optional<QString> resultsFolderProblem(const QString& resultsPath);

// "<short date> <time>", as the report heads print them.
QString runDateTime();

} // namespace tabulo::regression
