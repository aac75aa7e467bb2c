#pragma once
// The pattern model: latent variables given by pattern columns rather than
// extracted from the data. Every pattern column becomes one score vector; the
// analysed columns are fitted on the scores one latent variable after the
// other, so the sums of squares of the first j latent variables come out of
// one pass.

#include <Eigen/Dense>

#include <vector>

namespace tabulo::latcore {

struct PatternModelOptions {
    bool standardize = false; // analysed columns divided by their standard deviation
    double width = 0.5;       // weight function of the weighted patterns (omegaPCA's)
    double exponent = 0.5;
    int maxCentreIterations = 1000;
};

enum class PatternFailure {
    None,
    NoColumns,     // no analysed or no pattern column
    BadWeighting,  // a weighted pattern with width <= 0 or exponent < 0
    TooFewObjects, // fewer than K + 2 objects take part
    Vanished,      // a latent variable without variance of its own
    NoConvergence, // the weights did not settle
};

struct PatternModelResult {
    PatternFailure failure = PatternFailure::NoColumns;
    // Per object: the number of analysed values of an object that takes part
    // (one analysed value and one pattern value at least), else 0.
    Eigen::VectorXi counts;
    Eigen::MatrixXd scores;  // objects x K; NaN where missing or for an object that takes no part
    Eigen::VectorXd weights; // per object (1 without weighted patterns, 0 for one that takes no part)
    // Per analysed column: fitted when it has more than K + 1 values and a
    // sum of squares; otherwise its rows are NaN and it has no residuals.
    std::vector<bool> fitted;
    Eigen::MatrixXd rss;          // columns x K: residual sum of squares with the first j latent variables
    Eigen::MatrixXd coefficients; // columns x K, in working units
    Eigen::VectorXi df;           // values - K - 1
    Eigen::VectorXd tss;          // sum of squares of the working values
    Eigen::MatrixXd residuals;    // objects x columns, observed minus fitted in data units; NaN where none
    bool ok() const { return failure == PatternFailure::None; }
};

// analysed: objects x analysed columns; patterns: objects x K; NaN for a
// missing cell. weighted[j] marks pattern j as a weighted one: its score is
// w_i (p_ij - the weighted mean of p_j), w_i the omegaPCA weight of object i
// in the working values (the analysed columns centred, and standardised on
// request). The score vectors are centred, orthogonalised in column order
// (Gram-Schmidt, sums over the objects having both values) and scaled to unit
// standard deviation.
PatternModelResult computePatternModel(const Eigen::MatrixXd& analysed, const Eigen::MatrixXd& patterns,
                                       const std::vector<bool>& weighted, const PatternModelOptions& options);

} // namespace tabulo::latcore
