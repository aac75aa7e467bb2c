#pragma once
// Conjugated deviation analysis: the scores of the outside core for k latent
// variables, improved pass by pass. Each pass regresses the block columns on
// the current scores, turns every residual into the change of each score that
// alone would explain it (its conjugated deviation), moves the scores by the
// damped sum of those changes, and keeps the move only while the pooled
// residual variance (residual sum of squares over degrees of freedom) falls.

#include "latent/core/LatentRegressions.h"
#include "latent/core/LatentResults.h"
#include "latent/core/LatentSource.h"

#include <Eigen/Dense>

#include <functional>
#include <vector>

namespace tabulo::latent {

struct CdaRequest {
    int k = 1;
    int nlv = 1; // of the run, for the progress gauge
    BlockLetters block;
    bool standardize = true; // deviations of the standardised columns
    bool tTest = false;      // the regressions eliminate latent variables
    int maxIterations = 1;
    double damping = 0.01;
    double previous = 0; // the criterion of the run's regression just before
};

struct CdaOutcome {
    int iterations = 0;
    double criterion = 0; // of the scores returned
    // Objects x k: the mean absolute deviation of each score in the last
    // pass (its 15-digit text read back); NaN where no deviation reached it.
    Eigen::MatrixXd deviations;
};

// The pooled residual variance of a regression pass.
double cdaCriterion(const LatentFit& fit);

// Refines the first k columns of `scores` in place. `statistics` and `work`
// are the run's (the regressions keep the column statistics there and reuse
// the memory of `work`); `progress` receives the gauge after each regression.
CdaOutcome refineCdaScores(const LatentSource& source, LatentScores& scores, const CdaRequest& request,
                           std::vector<ColumnStatistics>& statistics, RegressionPass& work,
                           const std::function<void(int)>& progress = {});

} // namespace tabulo::latent
