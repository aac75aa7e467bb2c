#pragma once
// The regressions of a pattern-model run: every analysed column on the first
// k latent variables, unstandardised (pass 0) and standardised (pass 1), or,
// when a pattern column has missing cells, the sums that the model itself
// found. The results are the column statistics the report prints.

#include "latent/core/LatentSource.h"

#include <Eigen/Dense>

#include <vector>

namespace tabulo::patternix {

// What the model found, as the run reads it back: numbers of 15 significant
// digits, NaN where the model left a cell empty.
struct PatternTables {
    int k = 0;              // latent variables K
    Eigen::MatrixXd scores; // objects x K
    Eigen::VectorXi counts; // analysed values per object, 0 for an object without scores
    // By data column (index c - 1): the residual sums of squares with the
    // first j latent variables (c x j), degrees of freedom, total sum of
    // squares and the coefficients.
    Eigen::MatrixXd rss, coefficients;
    Eigen::VectorXd df, tss;
    Eigen::MatrixXd residuals; // objects x data columns
    bool hasScores(int i) const { return counts[i - 1] > 0; }
};

// One column of the column statistics table.
struct PatternColumn {
    bool fitted = false;              // a regression constant (or the model's sums) to print
    bool fromModel = false;           // the model's sums: no constant and no MS to print
    std::vector<double> coefficients; // index 0 the constant, 1..K; NaN when empty
    bool statisticsKnown = false;     // mean and standard deviation (15 digits)
    double mean = 0, sd = 0;
    int count = 0; // non-empty cells of the column
    double residualSd = 0, r = 0, r2 = 0, ms = 0;
};

// The sums of a regression pass.
struct PassTotals {
    double tss = 0, rss = 0;
    int df = 0;
    int sourcePoints = 0;
    bool tssOk = true;
};

struct PatternPassRequest {
    int k = 1;
    bool standardised = false; // pass 1: responses standardised by the column statistics
    bool tTest = false;
    bool missingPattern = false; // the model's sums instead of regressions
    std::vector<int> analysed;   // data columns, ascending
};

// `columns` is the column statistics table by data column (index c).
PassTotals regressOnPatterns(const latent::LatentSource& source, const PatternTables& tables,
                             const PatternPassRequest& request, std::vector<PatternColumn>& columns);

} // namespace tabulo::patternix
