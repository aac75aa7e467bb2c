#pragma once
// The cases the optimiser fits, read once from the opener's model data grid
// (column 0 labels, one column the observed value Y, optionally explanatory
// columns) and its role grid (row c: the role of model-data column c, "Y" or
// "X").

#include "shared/core/TextTable.h"
#include "shared/userfn/UserFunctionHost.h"

#include <Eigen/Core>
#include <QString>
#include <vector>

namespace tabulo::nonlinear {

struct CaseData {
    int rad = 0;                        // cases taken
    Eigen::VectorXd y;                  // Y of each case (case r at r - 1)
    std::vector<int> xIndex;            // the model-data row of each case
    std::vector<std::vector<double>> x; // one row per explanatory column, a value per case
    int yColumn = 0;                    // the model-data column of Y (0 when none)
    int arrayLength = 0;                // length of the model's case arrays, index 0 included
    QString error;                      // a cell that is not a number
    bool ok() const { return error.isEmpty(); }
};

// Rows w = 1.. of the model data grid are taken unless a cell of a column in
// the role "X" or "Y" is blank (its first 10 characters). X row g comes from
// the column that entry g of `explanatoryColumns` names (g from 1; an entry
// outside the grid stands for the g-th column in the role "X"). The case
// arrays get `arrayLength` entries, at least rad + 1.
CaseData readCaseData(const TextTable& modelData, const TextTable& modelRoles,
                      const std::vector<int>& explanatoryColumns, int arrayLength);

// What the model procedure receives: the arrays as the caller holds them,
// index 0 unused.
userfn::ModelData toModelData(const CaseData& cases);

} // namespace tabulo::nonlinear
