#pragma once
// Factor analysis of the marked columns: their correlation matrix, factors
// extracted by iterated principal axes and their varimax rotation. Plain C++
// and Eigen, no Qt. Where the window keeps a value as text and reads it back
// (15 significant digits), the value returned is the one read back.

#include <Eigen/Core>

#include <functional>

namespace tabulo::latent {

// Called as a sign of life while the work goes on (many times per second).
using FactorInfo = std::function<void()>;

// The correlations of the columns of `x` (objects x m, NaN for a missing
// cell) in packed upper-triangular storage (see packedIndex of the shared
// Jacobi routine). Pairwise: the cross products of a pair run over the
// objects where both cells are present, each mean over all values of its
// column. A pair with a column without spread over those objects correlates
// 0; so has a column without spread on its diagonal. One `info` per column.
Eigen::VectorXd buildCorrelationMatrix(const Eigen::MatrixXd& x, const FactorInfo& info = {});

struct FactorExtraction {
    // False when the eigen decomposition could not be done (a correlation that
    // is not a finite number); the rest is then not filled.
    bool ok = true;
    int passes = 0;              // passes of the communality iteration
    Eigen::VectorXd eigenvalues; // m, descending, negative ones as 0
    Eigen::MatrixXd loadings;    // m x k
    Eigen::VectorXd communality; // m, sum of the squared loadings, at most 1
};

// k factors by iterated principal axes from the packed correlation matrix of
// m columns: the diagonal starts at the correlations' own and is replaced by
// the communalities of k factors until their sum settles (change per column
// below 1e-15, at most 5001 passes); a communality above 1 scales the first
// k eigenvalues by 1/sqrt(largest) for that pass (Heywood case), and final
// loadings with a communality above 1 are scaled back to 1. The eigen
// decomposition of each pass stops after a sweep cap, so no matrix hangs it.
FactorExtraction extractFactors(const Eigen::VectorXd& correlation, int m, int k,
                                const FactorInfo& info = {});

struct FactorRotation {
    int cycles = 0;
    bool capped = false; // stopped by the cycle cap, not by the criterion
};

// Kaiser's normalised varimax (VARMX, EPS 0.00116, stop when the criterion
// changes by less than 1e-10) of `loadings` (m x k) in place, each row
// normalised by `rootCommunality` (as the window keeps it, four decimals).
// A row whose root reads 0 stays out of the rotation and keeps its loadings;
// a pair whose angle is not finite is not turned; at most 1000 cycles.
FactorRotation rotateFactors(Eigen::MatrixXd& loadings, const Eigen::VectorXd& rootCommunality);

} // namespace tabulo::latent
