#pragma once
// The three fitting methods of the optimiser dialog on a model callback: a
// Monte Carlo search, a Nelder-Mead simplex search with restarts and a
// Levenberg-Marquardt method with a line search. Each starts from the
// dialog's parameters and ends with the result the dialog shows (or with no
// result). Plain C++ and Eigen: the random source and the progress display are
// the caller's. Every method treats a point whose S is not finite (NaN, an
// infinity) as not admissible.

#include "nonlinear/optimiser/core/numerics/OptimisationModel.h"

#include <Eigen/Core>
#include <functional>
#include <vector>

namespace tabulo::nonlinear {

struct MethodControl {
    // Uniform in [0, 1); the Monte Carlo search draws one number per parameter
    // and trial.
    std::function<double()> random;
    // Called with the iteration number 1..N at the start of each iteration.
    std::function<void(int iteration)> progress;
};

enum class MethodEnd {
    Result,            // the method shows its result
    EvaluationFailed,  // the model could not be run; no result
    HessNotAdmissible, // Levenberg-Marquardt met a point that is not admissible; no result
    HessSingular,      // the damped normal matrix could not be inverted in 10 tries; no result
    // Levenberg-Marquardt: the model has no finite value on either side of a
    // parameter (MethodResult::parameter), also at the smallest step; no result
    NoFiniteDifference,
    // Monte Carlo, simplex: not one admissible point was found; no result
    NothingAdmissible,
};

// How the simplex came to be rebuilt around one of its vertices.
enum class SimplexRestart {
    Stalled,           // the worst value did not improve over two iterations
    FailedContraction, // the contracted point was worse than the worst vertex
    NotAdmissible,     // a trial point of the step was not admissible
};

struct MethodResult {
    MethodEnd end = MethodEnd::Result;
    Eigen::VectorXd p; // the result's parameters, with its S and NK
    double s = 0.0;
    bool nk = true;
    long long evaluations = 0;
    // The scale c at the end (Monte Carlo, simplex) or lambda (Levenberg-Marquardt).
    double finalScale = 0.0;
    // NoFiniteDifference: the parameter's number (1..n).
    int parameter = 0;
    // Simplex: each restart with the iteration it happened in.
    std::vector<std::pair<int, SimplexRestart>> restarts;
    // Levenberg-Marquardt: the trial points of each iteration's line search and
    // the evaluations of each normal matrix.
    std::vector<int> lineSearchPoints;
    std::vector<long long> normalMatrixEvaluations;
};

// The Monte Carlo search: around the best point so far, each parameter is
// multiplied by (r - 0.5) c + 1; an improvement shrinks c by 0.98, a point
// that is not admissible by `inadmissibleFactor`. A start that is not
// admissible is bettered by any admissible point.
MethodResult MonteCarloSearch(OptimisationModel& model, const Eigen::VectorXd& start, double c,
                              int iterations, double inadmissibleFactor, const MethodControl& control);

// The simplex search with scale c (relative to each parameter).
MethodResult SimplexSearch(OptimisationModel& model, const Eigen::VectorXd& start, double c, int iterations,
                           const MethodControl& control);

// Levenberg-Marquardt with damping lambda.
MethodResult LevenbergMarquardt(OptimisationModel& model, const Eigen::VectorXd& start, double lambda,
                                int iterations, const MethodControl& control);

// The vertices (rows) of the regular simplex of edge c around `centre`,
// relative to each coordinate: the unit simplex with centroid 0 and edge 1,
// vertex v at coordinate j scaled as centre[j] (c v[j] + 1).
Eigen::MatrixXd BuildRegularSimplex(const Eigen::VectorXd& centre, double c);

struct NormalMatrix {
    bool evaluated = true;  // false: an evaluation failed
    bool admissible = true; // the admissibility at the point itself
    // The number (1..n) of a parameter on neither side of which the model has
    // finite values, also at the smallest step; 0 when every column was formed.
    int withoutDifference = 0;
    Eigen::MatrixXd h; // J'J
    Eigen::VectorXd g; // 2 J'(f - Y), the gradient of S
    long long evaluations = 0;
};

// The normal matrix at p from central differences: one evaluation at p, then
// for each parameter s two at p +- h_s e_s with h_s = 0.01 |p_s| (0.01 when
// p_s is 0): J_s = (f+ - f-) / (2 h_s). 2n + 1 evaluations; nothing more
// when p is not admissible (also when its S is not finite). Near the edge of
// the region where the model is finite, a side whose values are not all
// finite is left out: the one-sided difference of the other side, and where
// neither side is finite, the same with the step halved (two evaluations
// each time, up to 20 times).
NormalMatrix ComputeNormalMatrix(OptimisationModel& model, const Eigen::VectorXd& p);

// What the normal matrix's computation keeps from one call to the next: the
// batches of points and their model values are large with many cases, and
// fresh memory at every iteration of a fit costs more than the copies.
struct NormalMatrixWork {
    Eigen::MatrixXd points;
    std::vector<Evaluation> values;
    Evaluation at;
};
NormalMatrix ComputeNormalMatrix(OptimisationModel& model, const Eigen::VectorXd& p, NormalMatrixWork& work);

} // namespace tabulo::nonlinear
