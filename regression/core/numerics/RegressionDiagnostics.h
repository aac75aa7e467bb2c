#pragma once
// Diagnostics of a fitted regression model: pure error from replicated
// regressor settings, the lag-one autocorrelation of the residuals, the
// leverages, the chi-square test of normality of the residuals, the normal
// scores of a probability plot and the confidence band of a straight line.

#include "outside/kelvra/core/LeastSquares.h"

#include <Eigen/Core>

#include <functional>
#include <vector>

namespace tabulo::regression {

// Whether the cells of two objects (rows) in one regressor column read alike.
using SameCellText = std::function<bool(int row, int otherRow, int column)>;

// Group numbers 0..g-1 of the rows of `x`: rows with equal values in every
// column share a group, unless `sameText` (when given) tells their cells
// apart ("1.0" and "1" are different settings). Groups are numbered in the
// order of their first row.
std::vector<int> identicalRowGroups(const Eigen::MatrixXd& x, const SameCellText& sameText = {});

struct PureError {
    double ssPe = 0; // sum of squares of y about the mean of its group
    int dfPe = 0;    // objects - groups
};
PureError PureErrorFromReplicates(const Eigen::VectorXd& y, const std::vector<int>& groups);

// Wald's statistic W = m r^2 / (1 - r^2) of the lag-one autocorrelation
// r = sum e(i) e(i-1) / sum e(i-1)^2 of the residuals in object order.
double ResidualAutocorrelationTest(const Eigen::VectorXd& residuals);

// Leverages of the ordinary fit: 1/n + z' (Z'Z)^-1 z with z the regressors
// centred by the fit's means (rinv of the fit, in units of the deviations).
Eigen::VectorXd ComputeLeverages(const Eigen::MatrixXd& x, const kelvra::RegressionResult& fit);
// Leverages of a weighted fit: w x' (X'WX)^-1 x with the intercept column in
// x; they sum to the number of regressors + 1.
Eigen::VectorXd ComputeWeightedLeverages(const Eigen::MatrixXd& x, const kelvra::RegressionResult& fit,
                                         const Eigen::VectorXd& weights);

struct NormalityTest {
    enum Outcome { TooFewResiduals, NotPossible, Done };
    Outcome outcome = TooFewResiduals;
    int degreesOfFreedom = 0; // classes - 3
    double chi2 = 0;
    double critical = 0;          // 95 % quantile of chi-square
    std::vector<int> classCounts; // the values in each class, from the left
    bool rejected() const { return std::abs(chi2) >= critical; }
};
// Chi-square test of the standardised residuals against the normal
// distribution: 2 (k div 2) + 1 classes over the shorter half-range about the
// median, k = int(5 log10 N), classes added from the left until every value is
// counted. Fewer than 4 residuals: TooFewResiduals. A zero deviation or class
// width, values that are not finite, fewer than 4 classes or more than
// N + 2 g of them: NotPossible.
NormalityTest NormalityChi2Test(const Eigen::VectorXd& residuals);

// Normal scores of the residuals: u = Phi^-1((3i - 1)/(3n + 1)), i the
// position from the smallest (equal residuals share the lowest position).
Eigen::VectorXd normalScores(const Eigen::VectorXd& residuals);

// Working-Hotelling 95 % band of a straight line y = b0 + b1 x: 501 points from
// xMin to xMax, half-width sqrt(((x - meanX)^2 / sxx + 1/n) 2 F(0.95; 2, df) rss / df).
struct ConfidenceBand {
    Eigen::VectorXd x, upper, lower;
};
ConfidenceBand confidenceBand(double b0, double b1, double meanX, double sxx, int n, double rss, int df,
                              double xMin, double xMax);

} // namespace tabulo::regression
