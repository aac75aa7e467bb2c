#pragma once
// The results of a factor-model fit, written when the optimiser closes after
// an admissible fit: the report "TempResult.txt" (fit statistics, observed and
// predicted elements of the basic matrix, the loadings tables) and the plot
// files "ModFac.plt" (the loadings as fitted and, for several free factors,
// after the marker-variable transformation and after the varimax rotation)
// and "ModFacOpt.plt" (observed, predicted and residual elements).

#include "nonlinear/optimiser/core/OptimiserSession.h"
#include "nonlinear/quillon/core/FactorModelling.h"

#include <QDateTime>
#include <QString>

namespace tabulo::nonlinear {

// The files written, by name in the results folder.
inline const QString kFactorReportFile = QStringLiteral("TempResult.txt");
inline const QString kFactorLoadingsPlotFile = QStringLiteral("ModFac.plt");
inline const QString kFactorFitPlotFile = QStringLiteral("ModFacOpt.plt");

struct FactorResultPaths {
    QString resultsFolder; // ends with "/"
    QString modelTextPath; // "RegFce.txt", copied into the report
    QString dataName;
    QDateTime now;
};

// Writes the three files. The fitted loadings (then, for several free factors,
// the rotated ones) replace the loadings grid, as the window shows them next.
// Returns the files written and the message of one that could not be.
WrittenResults writeFactorResults(FactorModelState& state, const FitOutcome& fit,
                                  const FactorResultPaths& paths);

} // namespace tabulo::nonlinear
