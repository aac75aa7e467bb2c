#pragma once
// The results of a mapping fit, written when the optimiser closes after an
// admissible fit: the report "TempResult.txt" (the model source, the settings,
// the centred coordinates of the map, the fit statistics and every pair's
// observed and predicted distance), the plot of observed, predicted and
// residual distances "NoLinMapOpt.plt" and the map "NoLinMap.plt".

#include "nonlinear/dunmere/core/MappingData.h"
#include "nonlinear/optimiser/core/OptimiserSession.h"

#include <QDateTime>
#include <QString>

namespace tabulo::nonlinear {

// The files written, by name in the results folder.
inline const QString kMappingReportFile = QStringLiteral("TempResult.txt");
inline const QString kMappingFitPlotFile = QStringLiteral("NoLinMapOpt.plt");
inline const QString kMappingMapFile = QStringLiteral("NoLinMap.plt");

struct MappingResultPaths {
    QString resultsFolder; // ends with "/"
    QString modelTextPath; // "RegFce.txt", copied into the report
    QString sourcePath;    // the source-matrix path
    QDateTime now;
};

// Writes the three files; the centred coordinates (FormatNumber10 texts)
// replace rows 1..N of the transformed grid: column 0 the object's name,
// columns 1 and 2 its coordinates. Returns the files written and the message
// of one that could not be.
WrittenResults writeMappingResults(MapState& state, const FitOutcome& fit, const MappingResultPaths& paths);

} // namespace tabulo::nonlinear
