#pragma once
// Principal component analysis of a data block (PCA and TP decomposition)
// and its weighted form (omegaPCA).

#include "outside/latcore/core/Components.h"

#include <Eigen/Dense>

#include <vector>

namespace tabulo::latcore {

struct PcaOptions {
    int components = 1;
    bool standardize = false;
    ComponentOptions engine; // its `components` is set from the field above
};

struct PcaResult {
    Failure failure = Failure::BadInput;
    Eigen::MatrixXd scores;    // objects x components; NaN for an object without cells
    Eigen::MatrixXd loadings;  // columns x components; 0 for a column left out
    Eigen::VectorXd explained; // per k, cumulative fraction of the block's sum of squares
    Eigen::VectorXd mean, scale;
    std::vector<bool> used;
    Eigen::VectorXi cells; // per object: cells the object contributed
    bool ok() const { return failure == Failure::None; }
};

// x: objects x columns, NaN for a missing cell.
PcaResult computePca(const Eigen::MatrixXd& x, const PcaOptions& options);

struct WeightedPcaOptions {
    int components = 1;
    bool standardize = false;
    double width = 10;   // distance at which an object's weight has fallen to 1/2
    double exponent = 2; // steepness of the fall
    int maxCentreIterations = 1000;
    ComponentOptions engine;
};

struct WeightedPcaResult : PcaResult {
    Eigen::VectorXd weights; // per object, 0 for an object without cells
    Eigen::VectorXd centre;  // weighted centre of the (standardised) block, per column
    int centreIterations = 0;
};

struct OmegaWeights {
    bool settled = false; // the centre reached its fixed point
    int iterations = 0;
    Eigen::VectorXd weights; // per row of the block
    Eigen::VectorXd centre;  // per column
};

// The object weights of omegaPCA on a block whose rows each have at least one
// present cell (NaN for a missing one): w = 1 / (1 + (d / width)^exponent),
// d the distance of the row from the weighted centre (over its present
// cells, scaled up to all columns); centre and weights are iterated to their
// fixed point from the centre 0.
OmegaWeights omegaWeights(const Eigen::MatrixXd& z, double width, double exponent, int maxIterations);

// Object weights w = 1 / (1 + (d / width)^exponent), d the Euclidean distance
// of the object from the weighted centre in the (standardised) block space;
// weights and centre are iterated to their fixed point; then the weighted
// principal components about that centre, with the scores of every object.
WeightedPcaResult computeWeightedPca(const Eigen::MatrixXd& x, const WeightedPcaOptions& options);

} // namespace tabulo::latcore
