#pragma once
// PLS2 by NIPALS between an X block and a Y block.

#include "outside/latcore/core/Components.h"

#include <Eigen/Dense>

#include <vector>

namespace tabulo::latcore {

struct PlsOptions {
    int components = 1;
    bool standardize = false;
    Route route = Route::Automatic;
    int maxIterations = 10000;
    double tolerance = 1e-10;
};

struct PlsResult {
    Failure failure = Failure::BadInput;
    Eigen::MatrixXd xScores;   // t, objects x components; NaN where the object has no X cell
    Eigen::MatrixXd yScores;   // u, NaN where the object has no Y cell
    Eigen::MatrixXd xWeights;  // w, unit vectors, X columns x components (0 for a column left out)
    Eigen::MatrixXd xLoadings; // p = X't / t't
    Eigen::MatrixXd yLoadings; // c = Y't / t't
    Eigen::VectorXi xCells, yCells;
    std::vector<bool> xUsed, yUsed;
    bool ok() const { return failure == Failure::None; }
};

// x, y: objects x columns, NaN for a missing cell, the same objects in both.
// Both blocks are centred (and scaled when standardising). Per component:
// w from X'u, t = X w, c = Y't / t't, u = Y c / c'c until t settles; then
// p = X't / t't and the blocks are deflated by t p' and t c'. On complete
// data w is the leading left singular vector of X'Y, which is what the
// iterations converge to. Signs: the largest absolute element of p is positive.
PlsResult computePls2(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y, const PlsOptions& options);

} // namespace tabulo::latcore
