#pragma once
// The fixed texts of the classification window: the names of the
// transformations, measures and methods as the lists, reports and files
// show them, and the module's error messages by code.

#include <QString>
#include <QStringList>

namespace tabulo::classification {

// "None", "Standardiazation", "Subtracting of Mean", "Dividing by StDev"
// for codes 1..4; "" otherwise.
QString transformationName(int code);
QStringList transformationNames();
// The five metric measures (codes 1..5) as the scale list offers them.
QStringList metricMeasureNames();
// The three ordinal measures (the first three metric ones).
QStringList ordinalMeasureNames();
// The nominal indices as the scale list offers them ("Sokal-Michener", ...).
QStringList nominalMeasureNames();
// The names in reports and files: metric and ordinal as offered, the
// nominal ones with " index" ("Sokal-Michener index").
QString metricMeasureName(int code);
QString nominalIndexName(int code);

// The method list: four methods and six empty lines.
QStringList methodLines();
QString methodName(int index);
inline constexpr int kMethodCount = 4;

// ShowClassError: the text of an error code ("" for a code without text).
enum ClassError {
    ColumnsNotAgreeing = 6,
    InversionFailed = 10,
    BadNominalSymbol = 11,
    BadSimilarityFile = 12,
    OnlyMetricData = 13,
    NoClassColumn = 14,
    SourceNotComplete = 16,
    OneObjectInClass = 17,
};
QString classErrorText(int code);

} // namespace tabulo::classification
