#pragma once
// The report's fit statistics and the plot file of a fit's observed, predicted and residual values that the
// factor-modelling ("ModFacOpt.plt") and non-linear-mapping ("NoLinMapOpt.plt")
// windows write when the optimiser closes: three columns over the rows of the
// model data grid, then the lines drawn over them (the diagonal of predicted
// against observed values; the zero line, a stem per case and the lines at
// plus and minus the residual standard deviation in the residual plot).

#include "nonlinear/optimiser/core/OptimiserSession.h"

#include <QString>
#include <QStringList>

namespace tabulo::nonlinear {

struct FitPlotText {
    QString title;         // line 1
    QString observedName;  // the column names, 20 characters (the third may
    QString predictedName; // carry more behind them)
    QString residualName;
    QStringList observed; // per model-data row: its value line ("...#")
    QStringList rowNames; // per model-data row: its name line
};

// The file's lines; a model-data row without a case gets blank values.
QStringList fitPlotLines(const FitPlotText& text, const FitOutcome& fit, double stDev);

// The fit's lines of both reports: an empty line, the residual sum of squares
// with its degrees of freedom, the residual standard deviation, an empty
// line and the Akaike criterion; the caller adds its line of the rabat
// 100 (1 - RSS/TSS).
struct FitStatistics {
    int df = 0;
    double stDev = 0.0;
    double rabat = 0.0;
    QStringList lines;
};
FitStatistics fitStatistics(const FitOutcome& fit);

// A plot value or entry: right-aligned in 10 characters, then "#".
QString plotEntry(const QString& text);
// The value line of a row without a value.
inline const QString kBlankPlotValue = QStringLiteral("          #");

} // namespace tabulo::nonlinear
