#pragma once
// The regressions of every block column on the first k latent variables, in
// the run layer: picks the responses from the source (standardised when the
// output asks for it), keeps the columns' means and deviations as the run
// stores them, and turns the numerics' fits into the rows of the report.

#include "latent/core/LatentResults.h"
#include "latent/core/LatentSource.h"

#include <Eigen/Dense>

#include <vector>

namespace tabulo::latent {

// A column's mean and deviation as the run keeps them (15 significant
// digits); the standardisation check fills them, and a regression fills
// them where they are missing.
struct ColumnStatistics {
    bool known = false;
    double mean = 0, sd = 0;
};

struct RegressionRequest {
    int k = 1;
    BlockLetters block;
    bool standardisedOutput = false; // responses standardised by the column statistics
    bool tTest = false;              // eliminate latent variables by the t test
    bool withMatrices = true;        // the reconstruction and residual matrices
    // Only what the CDA refinement reads: the coefficients, the column
    // statistics and the sums of the criterion (no leverages, mean error of
    // prediction, worst-fitted cell or matrices).
    bool criterionOnly = false;
};

struct RegressionPass {
    LatentFit fit;
    // When asked for: objects x block columns (the data columns in
    // `columns`), NaN where nothing was fitted: the fitted values, and the
    // residuals as their E-form reads back (the covariances are computed
    // from the printed residuals).
    std::vector<int> columns;
    Eigen::MatrixXd reconstruction, residuals;
    ResidualPoint worst; // the largest absolute residual (exact values), if any is above 0

    // The standardised responses of the last regression (usable objects x
    // block columns) with what they were made from: the next regression on
    // the same objects and columns takes them as they are where a column's
    // mean and deviation are still the same.
    struct Responses {
        const LatentSource* source = nullptr;
        std::vector<int> rows, columns;
        std::vector<double> mean, sd; // per block column; NaN: not made yet
        Eigen::MatrixXd values;
    } responses;
};

// Fills `out` anew (its matrices' memory serves the next call).
void regressOnLatent(const LatentSource& source, const LatentScores& scores, const RegressionRequest& request,
                     std::vector<ColumnStatistics>& statistics, RegressionPass& out);

} // namespace tabulo::latent
