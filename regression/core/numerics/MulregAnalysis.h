#pragma once
// One run of the regression window on numbers: the passes of backward
// elimination (with the collinearity of the regressors in the first pass),
// the statistics of the final model and its residual diagnostics. The run
// layer reads the picked cells into MulregInput once and formats the result.

#include "outside/kelvra/core/LeastSquares.h"
#include "regression/core/numerics/RegressionDiagnostics.h"

#include <Eigen/Core>

#include <vector>

namespace tabulo::regression {

enum class RegressionMode { Ordinary = 1, Weighted = 2, SelfConsistent = 3 };

// The code that ends the passes, without a message, when the last regressor
// has been eliminated.
inline constexpr int kNoRegressorLeft = 10;

struct MulregInput {
    Eigen::VectorXd y; // every object of the table; NaN for an empty cell
    Eigen::VectorXd w; // the weight column (weighted mode only), likewise
    Eigen::MatrixXd x; // objects x candidate regressors in column order, likewise
    // Whether two cells of a candidate column (objects and candidate numbered
    // from 0) read alike, so replicated settings are found as the user typed
    // them ("1.0" is not "1"); without it equal values are equal settings.
    SameCellText sameCellText;
};

struct MulregSettings {
    RegressionMode mode = RegressionMode::Ordinary;
    bool tTest = true;       // eliminate by the t test (else only a t of exactly 0 drops)
    bool diagnostics = true; // pure error, lack of fit and the autocorrelation test
};

struct CoefficientTable {
    std::vector<int> candidates; // the fitted regressors (candidate numbers from 0)
    double b0 = 0, sdB0 = 0;
    Eigen::VectorXd b, sdB;
    int df = 0;
    double q = 0; // t(0.975, df), shown under the table
};

struct MulregPass {
    // Multiple correlation coefficient of each regressor with the others
    // (first pass with two or more regressors), in candidate order.
    bool collinearityWritten = false;
    std::vector<int> collinearityCandidates;
    std::vector<double> collinearity;
    bool hasTable = false;
    CoefficientTable table;
    int dropped = -1; // candidate eliminated by this pass
};

struct MulregStatistics {
    int n = 0, p = 0, df = 0;
    double tss = 0; // sdY^2 (n - 1)
    double rss = 0;
    double r2 = 0;
    double f = 0, fCritical = 0;
    double meanT2 = 0;            // mean of t^2 over the regressors
    double multicollinearity = 0; // |(F/T - 1)/(F/T + 1)|
    double residualSd = 0;
    double aic = 0;
    bool mepValid = false;
    double mep = 0;
    PureError pureError;
    double wald = 0;
    bool lackOfFitTested = false; // pure error above 1e-10, dfPe >= 1 and dfLof >= 1
    int dfLof = 0;
    double fLof = 0, fLofCritical = 0;
    NormalityTest normality;
    double q = 0; // t(0.975, df): the "v" mark, the interval and the plot file
};

// Per object of the table; NaN for objects outside the final fit.
struct MulregObjects {
    std::vector<char> complete;
    Eigen::VectorXd yhat, e, h;
    Eigen::VectorXd eJK;    // externally studentised residual, NaN where it does not exist
    Eigen::VectorXd dffits; // sqrt(DF(k)), NaN where it does not exist
    Eigen::VectorXd dfk;    // DF(k)
    Eigen::VectorXd u;      // normal score of the residual
    // Extremes over the fitted objects.
    double yhatMin = 1e30, yhatMax = -1e30;
    double hMin = 1e30, hMax = -1e30;
    bool anyJackknife = false;
    double absJkMin = 1e30, absJkMax = -1e30;
    // One regressor: its smallest and largest value (with the fitted line there) and the band.
    double xMin = 1e30, xMax = -1e30;
    bool hasBand = false;
    ConfidenceBand band;
};

struct MulregResult {
    std::vector<MulregPass> passes;
    std::vector<int> errorsShown; // regression error codes, in the order shown
    // The first regression of a pass failed: the run ends at once.
    bool stoppedAtFirstRegression = false;
    int err = 0;                      // code that ended the passes; 0: the final model stands
    std::vector<int> finalCandidates; // regressors still marked at the end
    kelvra::RegressionResult fit;     // the final fit (err 0)
    Eigen::VectorXd weights;          // weighted modes: the weights of the final fit (fitted objects)
    int fits = 0;                     // least-squares fits made
    MulregStatistics stats;           // err 0
    MulregObjects objects;            // err 0
};

MulregResult analyseMulreg(const MulregInput& in, const MulregSettings& settings);

} // namespace tabulo::regression
