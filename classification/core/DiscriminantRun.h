#pragma once
// The discrimination "Run" of the classification window: the checks of the
// drive vector and of the class and metric cells, the rule on the data
// matrix as loaded, and its report "TempResult.txt".

#include "classification/core/Calculation.h"
#include "classification/core/ClassInputs.h"
#include "classification/core/numerics/Discriminant.h"
#include "classification/core/numerics/Gauges.h"
#include "shared/core/TextTable.h"

#include <QDateTime>
#include <QString>

namespace tabulo::classification {

struct DiscriminantInput {
    QString resultsPath; // ends with "/"
    QString sourceFile;
    QString driveFile;
    QDateTime now; // the date and time of the report
};

struct DiscriminantOutcome {
    ClassMessage error;
    // The class cells were checked and those of the objects to classify set
    // to "0" (they stay so also when the rule fails afterwards).
    bool classCellsSet = false;
    DiscriminantResult result;
};

// Runs the rule on `data` (the metric columns "x" and "y", the class column
// of `roles`) and writes the report. Every class and metric cell is checked
// before any is changed; an empty class cell (after its blanks are removed)
// becomes "0".
DiscriminantOutcome runDiscriminant(TextTable& data, const ColumnRoles& roles, const DiscriminantInput& input,
                                    const GaugeFeed& gauges = {});

// The report of a finished rule (replaced whole or not at all); "" or the
// error of the write.
QString writeDiscriminantReport(const QString& path, const DiscriminantInput& input, const TextTable& data,
                                const DiscriminantResult& result);

} // namespace tabulo::classification
