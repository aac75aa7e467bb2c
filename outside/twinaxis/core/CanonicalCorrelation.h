#pragma once
// Canonical correlation between two blocks of complete data.

#include <Eigen/Dense>

namespace tabulo::twinaxis {

enum class CcaFailure {
    None,
    BadInput,   // missing or non-finite cells, no columns, no components asked
    TooFewData, // more pairs than the smaller block has columns
    Collinear,  // a block whose centred columns are linearly dependent (too few objects included)
};

struct CcaResult {
    CcaFailure failure = CcaFailure::BadInput;
    Eigen::VectorXd correlations;                 // canonical correlations, descending
    Eigen::MatrixXd xScores;                      // canonical variates of X, unit variance (divisor n - 1)
    Eigen::MatrixXd yScores;                      // those of Y
    Eigen::MatrixXd xCoefficients, yCoefficients; // variates = centred block times these
    bool ok() const { return failure == CcaFailure::None; }
};

// Works through QR decompositions of the centred blocks and the singular
// value decomposition of Qx'Qy. Signs: the correlations of the X columns with
// each X variate have their largest absolute value positive, and each pair
// of variates correlates positively.
CcaResult computeCca(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y, int components);

} // namespace tabulo::twinaxis
