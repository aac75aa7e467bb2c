#include "regression/ui/RegressionWindowServices.h"

#include "outside/reportview/Reportview.h"
#include "plot2d/corvane/Ploty.h"
#include "shared/core/UiServices.h"

namespace tabulo::regression {

RegressionWindowServices defaultRegressionWindowServices() {
    RegressionWindowServices s;
    s.showReport = [](const QString& help, const QString& progDir, const QString& file) {
        reportview::showReport(help, progDir, file);
    };
    s.printReport = [](const QString& help, const QString& progDir, const QString& file) {
        reportview::printReport(help, progDir, file);
    };
    s.ploty = [](const QString& help, const QString& progDir, const QString& file, const QString& resultsDir,
                 const QString& presentDir, int& row, int& col, bool canPrint) {
        QString shown;
        plot2d::ploty(shown, help, progDir, file, resultsDir, presentDir, row, col, false, canPrint);
    };
    return s;
}

void ShowRegressionError(int code) {
    const QString text = regressionErrorText(code);
    if (!text.isEmpty()) showError(text);
}

void showRunMessages(const std::vector<RunMessage>& messages) {
    for (const RunMessage& m : messages) {
        if (m.code)
            ShowRegressionError(m.code);
        else
            showError(m.text);
    }
}

} // namespace tabulo::regression
