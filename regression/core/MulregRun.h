#pragma once
// The "Run" of the regression window: the input checks, the passes of
// elimination and the statistics (numerics), the report "TempResult.txt" and
// the plot file "regrese.plt" in the results folder.

#include "regression/core/RegressionErrors.h"
#include "regression/core/RegressionPicks.h"
#include "regression/core/numerics/MulregAnalysis.h"
#include "shared/core/TextTable.h"

#include <QString>

#include <vector>

namespace tabulo::regression {

inline const QString kReportFile = QStringLiteral("TempResult.txt");
inline const QString kPlotFile = QStringLiteral("regrese.plt");

struct MulregRunRequest {
    RegressionMode mode = RegressionMode::Ordinary;
    bool diagnostics = true; // "Regression Diagnostics"
    bool residuals = true;   // "Calculation of Residuals"
    bool tTest = true;       // "t-Test"
    QString resultsPath;     // ends with "/"
    QString sourceFile;
};

struct MulregRunOutcome {
    bool started = false;     // the input passed its checks and the report was written
    bool plotWritten = false; // "regrese.plt" of this run exists
    // The first regression of a pass failed: the run ended there.
    bool stoppedAtFirstRegression = false;
    std::vector<RunMessage> messages; // error boxes, in order
    int err = 0;                      // the code that ended the passes
    int objects = 0, regressors = 0, passes = 0, fits = 0, finalRegressors = 0;
};

MulregRunOutcome runMulreg(const TextTable& xymat, const std::vector<ColumnRole>& roles,
                           const MulregRunRequest& request);

} // namespace tabulo::regression
