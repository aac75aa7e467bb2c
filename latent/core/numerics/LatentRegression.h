#pragma once
// The regressions of a block column on the first k latent variables, as pure
// functions on numbers: leverages of the objects in the score space, the
// least-squares fit with the optional t-test elimination, the mean error of
// prediction and the residual covariances. Plain C++ and Eigen: no Qt.
//
// `scores` holds the usable objects only (one row each) and the first k
// latent variables; a response vector has one entry per usable object, NaN
// where the column has no value.

#include "outside/kelvra/core/LeastSquares.h"

#include <Eigen/Dense>

#include <optional>

namespace tabulo::latent {

// Leverage of every usable object: 1/u + z' R⁺ z, z the object's scores
// standardised over the u usable objects (a score without spread counts 0),
// R the cross products of the standardised scores (not divided by u - 1),
// inverted, or pseudo-inverted when singular.
Eigen::VectorXd leverages(const Eigen::MatrixXd& scores);

struct ColumnFit {
    bool valid = false; // a fit with at least one latent variable
    double b0 = 0;
    Eigen::VectorXd b; // per latent variable; NaN for one the t test eliminated
    double meanY = 0, sdY = 0;
    double tss = 0, rss = 0;
    int df = 0;
    // The mean and deviation of the response of the first fit that reached
    // the t test (the run keeps them as the column's statistics).
    bool tTestStatistics = false;
    double tTestMean = 0, tTestSd = 0;
};

// Least squares of y on the scores with an intercept, over the objects that
// have a value. With `tTest`, while the weakest remaining latent variable
// (smallest |b / sd(b)|, the first of equals) is not above Student's 0.975
// quantile for the fit's degrees of freedom, it is dropped and the fit
// repeated; a fit left without latent variables is not valid.
ColumnFit fitColumn(const Eigen::VectorXd& y, const Eigen::MatrixXd& scores, bool tTest);

// The same for many columns on one set of scores (kept by reference): the
// scores of all objects are factorised once, and a column with a value for
// every object is fitted on that factorisation (with the same result as
// fitColumn).
class ScoreRegression {
public:
    explicit ScoreRegression(const Eigen::MatrixXd& scores);
    ColumnFit fit(const Eigen::VectorXd& y, bool tTest) const;

private:
    const Eigen::MatrixXd& m_scores;
    kelvra::LeastSquaresDesign m_all;
};

// b0 + the coefficients of the remaining latent variables times the scores,
// per usable object.
Eigen::VectorXd fittedValues(const ColumnFit& fit, const Eigen::MatrixXd& scores);

// Mean error of prediction of one column: the mean over the objects with a
// value of (e / (1 - h))², h the leverage as the report prints it. No value
// (nullopt) when an object's leverage reaches 1 or no object has a value.
std::optional<double> meanErrorOfPrediction(const Eigen::VectorXd& residuals,
                                            const Eigen::VectorXd& leverage);

// Covariances of residual columns (objects x columns, NaN where missing):
// c_ab = sum over objects with both residuals of e_a·e_b / (objects - 1).
// Cells with |c| <= 0.1, the diagonal and pairs without a common object are
// NaN (the report leaves them blank).
Eigen::MatrixXd residualCovariances(const Eigen::MatrixXd& residuals);

} // namespace tabulo::latent
