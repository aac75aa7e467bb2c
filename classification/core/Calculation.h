#pragma once
// "Calculate" of the classification window: the cells and weights are read
// and checked once, the dissimilarity matrix is computed into new storage
// and replaces the old one only when it is complete, together with the
// settings it was made with (which the report, the classification matrix and
// the similarity file then name).

#include "classification/core/ClassInputs.h"
#include "classification/core/DissimilarityStore.h"
#include "classification/core/numerics/Gauges.h"
#include "shared/core/TextTable.h"

#include <QString>

#include <array>

namespace tabulo::classification {

// The choices of the window when Calculate is pressed.
struct MeasureChoices {
    int transformation = 0; // 0 none offered, 1..4
    int metricMeasure = 0;  // 1..5
    int ordinalMeasure = 0; // 1..3
    int nominalMeasure = 0; // 1..3
    int minkowskiExponent = 0;
    QString exponentText;               // as typed
    std::array<QString, 3> weightTexts; // by position among the present types
};

// What a dissimilarity matrix was made with.
struct DissimilaritySettings {
    QString sourceFile;
    QString driveFile;
    bool hasMetric = false, hasOrdinal = false, hasNominal = false;
    int transformation = 0;
    int metricMeasure = 0, ordinalMeasure = 0, nominalMeasure = 0;
    double metricWeight = 0.0, ordinalWeight = 0.0, nominalWeight = 0.0;
    std::array<QString, 3> weightTexts; // as shown, by position
    QString exponentText;

    int typeCount() const { return int(hasMetric) + int(hasOrdinal) + int(hasNominal); }
};

// An error a run hands back: the text the window shows in an error box and,
// for the module's own messages, their code.
struct ClassMessage {
    int code = 0;
    QString text;

    bool isError() const { return !text.isEmpty(); }
    static ClassMessage of(int code);
    static ClassMessage plain(const QString& text) { return {0, text}; }
};

struct CalculationOutcome {
    ClassMessage error;
    DissimilaritySettings settings;
};

// The value a 6-digit exponent text of x reads back as (the inverse of the
// Mahalanobis distance and the discriminant rule are kept so).
double sixDigitValue(double x);

// Computes D for `data` under `roles` and `choices`. On success `d` holds the
// new matrix; on any error `d` is unchanged and the message says why.
CalculationOutcome calculateDissimilarity(const TextTable& data, const ColumnRoles& roles,
                                          const MeasureChoices& choices, const QString& sourceFile,
                                          const QString& driveFile, DissimilarityStore& d,
                                          const GaugeFeed& gauges = {});

} // namespace tabulo::classification
