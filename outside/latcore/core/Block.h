#pragma once
// A block of data columns prepared for the latent-variable cores: missing
// cells are NaN, columns are centred by the mean of their present cells and,
// on request, scaled to unit standard deviation (divisor count - 1).

#include <Eigen/Dense>

#include <cmath>
#include <limits>
#include <vector>

namespace tabulo::latcore {

// A result cell that has no value.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A component whose variance is below this fraction of the block's total is
// taken as no component at all (it is rounding noise).
inline constexpr double kZeroVariance = 1e-12;

inline bool isMissing(double v) {
    return std::isnan(v);
}

struct PreparedBlock {
    Eigen::MatrixXd data;         // objects x columns, centred (and scaled); NaN where missing
    Eigen::VectorXd mean;         // per column, over its present cells
    Eigen::VectorXd scale;        // per column: the standard deviation when standardised, else 1
    std::vector<bool> used;       // a column without values, or one that cannot be standardised, is left out
    Eigen::VectorXi cells;        // per object: present cells in the used columns
    std::vector<int> activeRows;  // objects with at least one present cell, ascending
    std::vector<int> usedColumns; // ascending
    bool completeOnActive = true; // every active object has every used cell
};

// Columns with no present cell are left out; with standardisation also those
// with fewer than 2 cells or a standard deviation below 1e-35. Without
// `withData` only the statistics are taken and `data` stays empty.
PreparedBlock prepareBlock(const Eigen::MatrixXd& raw, bool standardize, bool withData = true);

// Fills `data` of a block whose statistics are taken.
void fillBlockData(const Eigen::MatrixXd& raw, PreparedBlock& b);

// A large complete block is worked through in chunks of this many rows (or
// columns) when `across` cells make up one row (column): the centred copy of
// the whole block is never built.
Eigen::Index chunkLength(Eigen::Index across);

// The rows from `first` on of the used columns of a complete block, centred
// (and scaled) as the block's statistics say, as many as `out` has; the same
// for the used columns from `first` on.
void preparedRows(const Eigen::MatrixXd& raw, const PreparedBlock& b, Eigen::Index first,
                  Eigen::Ref<Eigen::MatrixXd> out);
void preparedColumns(const Eigen::MatrixXd& raw, const PreparedBlock& b, Eigen::Index first,
                     Eigen::Ref<Eigen::MatrixXd> out);

// The active rows and used columns of a prepared block as one matrix.
Eigen::MatrixXd compactBlock(const PreparedBlock& block);

// Flips the sign of loading column k (and of the matching score column) so
// that its element of largest absolute value is positive.
void normaliseSign(Eigen::Ref<Eigen::VectorXd> loading, Eigen::Ref<Eigen::VectorXd> scores);

} // namespace tabulo::latcore
