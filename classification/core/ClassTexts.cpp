#include "classification/core/ClassTexts.h"

namespace tabulo::classification {

namespace {

QString pick(const QStringList& names, int code) {
    return code >= 1 && code <= names.size() ? names[code - 1] : QString();
}

} // namespace

QStringList transformationNames() {
    return {QStringLiteral("None"), QStringLiteral("Standardiazation"), QStringLiteral("Subtracting of Mean"),
            QStringLiteral("Dividing by StDev")};
}

QString transformationName(int code) {
    return pick(transformationNames(), code);
}

QStringList metricMeasureNames() {
    return {QStringLiteral("Euclidean distance"), QStringLiteral("Hamminig distance"),
            QStringLiteral("Minkowski distance"), QStringLiteral("Mahalanobis distance"),
            QStringLiteral("Correlation coefficient")};
}

QStringList ordinalMeasureNames() {
    return metricMeasureNames().mid(0, 3);
}

QStringList nominalMeasureNames() {
    return {QStringLiteral("Sokal-Michener"), QStringLiteral("Russel-Rao"), QStringLiteral("Hamann")};
}

QString metricMeasureName(int code) {
    return pick(metricMeasureNames(), code);
}

QString nominalIndexName(int code) {
    const QString name = pick(nominalMeasureNames(), code);
    return name.isEmpty() ? name : name + QStringLiteral(" index");
}

QStringList methodLines() {
    QStringList lines{QStringLiteral("Nearest neighbour (Single linkage)"),
                      QStringLiteral("Furthest neighbour (Complete linkage)"),
                      QStringLiteral("Average linkage"), QStringLiteral("MacNaughton-Smith")};
    for (int k = 0; k < 6; ++k)
        lines << QString();
    return lines;
}

QString methodName(int index) {
    const QStringList lines = methodLines();
    return index >= 0 && index < lines.size() ? lines[index] : QString();
}

QString classErrorText(int code) {
    switch (code) {
    case ColumnsNotAgreeing:
        return QStringLiteral("Number of columns in Source matrix and Drive vector are not agreeing");
    case InversionFailed:
        return QStringLiteral("Error at inversion for Mahalanobis distance");
    case BadNominalSymbol:
        return QStringLiteral("Bad symbol for nominal data in Source matrix");
    case BadSimilarityFile:
        return QStringLiteral("Error at reading of Matrix of similarity");
    case OnlyMetricData:
        return QStringLiteral("Linear discrimination analysis is useable only for Metric data");
    case NoClassColumn:
        return QStringLiteral("No symbol 'c' in Drive vector");
    case SourceNotComplete:
        return QStringLiteral("Source matrix is not complete");
    case OneObjectInClass:
        return QStringLiteral("Only one object in class");
    }
    return QString();
}

} // namespace tabulo::classification
