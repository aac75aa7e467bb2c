#pragma once
// Principal components of one prepared block: the engine behind PCA,
// omegaPCA and the TP decomposition.

#include "outside/latcore/core/Block.h"

#include <Eigen/Dense>

namespace tabulo::latcore {

// How components are found. Automatic takes the direct decomposition when no
// cell is missing and NIPALS otherwise; both give the same components.
enum class Route { Automatic, Nipals, Direct };

enum class Failure {
    None,
    BadInput,      // no components asked, no data, bad weights or options
    TooFewData,    // more components than objects - 1 or than columns
    ZeroVariance,  // a component with (numerically) no variance left
    NoConvergence, // NIPALS did not settle within its iteration bound
};

struct ComponentOptions {
    int components = 1;
    Route route = Route::Automatic;
    int maxIterations = 10000; // per component (NIPALS)
    double tolerance = 1e-10;  // relative change of the scores that ends the NIPALS iterations
};

struct Components {
    Failure failure = Failure::None;
    Eigen::MatrixXd scores;   // rows x components: t = x p with unit loadings
    Eigen::MatrixXd loadings; // columns x components, orthonormal for complete data
    Eigen::VectorXd
        explained; // per k: fraction of the sum of squares of the present cells reproduced by k components
    bool ok() const { return failure == Failure::None; }
};

// Components of `x` (already centred; NaN for a missing cell; every row has
// at least one present cell), each row weighted by `weights` (all 1 for plain
// principal components). Missing cells are skipped in the NIPALS sums. Each
// loading vector is signed so that its largest absolute element is positive.
Components extractComponents(const Eigen::MatrixXd& x, const Eigen::VectorXd& weights,
                             const ComponentOptions& options);

// Whether a complete block of this size is decomposed through its cross
// product (else through its singular value decomposition).
bool takesCrossProduct(Eigen::Index rows, Eigen::Index cols);

// The same components of a complete block given by its raw values and the
// statistics that centre (and scale) them (every object active, every used
// cell present), without a prepared copy of the whole block: the cross
// product and the scores are summed chunk by chunk. For the blocks that
// `takesCrossProduct`; explained fractions as for complete data.
Components extractComponentsOfCompleteBlock(const Eigen::MatrixXd& raw, const PreparedBlock& block,
                                            const ComponentOptions& options);

} // namespace tabulo::latcore
