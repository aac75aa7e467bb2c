#pragma once
// The outside windows of the regression windows' result buttons (results
// viewer, printing, the 2D plot window) and their error boxes. One set of
// functions, so tests can record the calls.

#include "regression/core/RegressionErrors.h"

#include <QString>

#include <functional>
#include <vector>

namespace tabulo::regression {

struct RegressionWindowServices {
    std::function<void(const QString& helpFile, const QString& progDir, const QString& fileName)> showReport;
    std::function<void(const QString& helpFile, const QString& progDir, const QString& fileName)> printReport;
    // The plot window sets the row and column of the point inspected last.
    std::function<void(const QString& helpFile, const QString& progDir, const QString& fileName,
                       const QString& resultsDir, const QString& presentDir, int& pointRow, int& pointCol,
                       bool canPrint)>
        ploty;
};

// Reportview and Corvane.
RegressionWindowServices defaultRegressionWindowServices();

// The error box of a regression error code; nothing for a code without text.
void ShowRegressionError(int code);
// The error boxes of a run, in order.
void showRunMessages(const std::vector<RunMessage>& messages);

} // namespace tabulo::regression
