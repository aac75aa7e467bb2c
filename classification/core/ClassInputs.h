#pragma once
// What the classification window takes from its data matrix and drive
// vector: the role of every data column, the column types present, the
// class column, and the checks the drive-vector step makes on the cells.

#include "classification/core/numerics/Dissimilarity.h"
#include "shared/core/TextTable.h"

#include <QChar>
#include <vector>

namespace tabulo::classification {

struct ColumnRoles {
    std::vector<QChar> roles; // per data column (index j - 1); "-" beyond a short drive vector
    bool hasMetric = false;   // "x" or "y"
    bool hasOrdinal = false;  // "o"
    bool hasNominal = false;  // "b"
    int classColumn = 0;      // the last "c" column (1-based), 0 when none

    int dataColumns() const { return static_cast<int>(roles.size()); }
    QChar role(int column) const { return roles[size_t(column - 1)]; }
    // How many of the three types are present (the weight positions).
    int typeCount() const { return int(hasMetric) + int(hasOrdinal) + int(hasNominal); }
    // The type of every data column for the dissimilarity measures.
    std::vector<ColumnType> types() const;
};

// The roles of the `dataColumns` columns from cell (1, j) of the drive table.
ColumnRoles columnRoles(const TextTable& drive, int dataColumns);

// Objects and data columns of a data matrix (names excluded).
inline int objectCount(const TextTable& data) {
    return std::max(data.rowCount() - 1, 0);
}
inline int dataColumnCount(const TextTable& data) {
    return std::max(data.colCount() - 1, 0);
}

// Every cell of a "b" column is exactly "0" or "1".
bool nominalCellsValid(const TextTable& data, const ColumnRoles& roles);
// Every cell of an "x" or "y" column is non-empty.
bool metricCellsComplete(const TextTable& data, const ColumnRoles& roles);

// Reads the cells of `columns` (1-based data columns, in this order) into the
// matching columns of `values` (objects x data columns, 0-based; the other
// columns stay as they are). A cell that is no number stops the read: its
// conversion error is returned.
QString readColumns(const TextTable& data, const std::vector<int>& columns, Eigen::MatrixXd& values);

} // namespace tabulo::classification
