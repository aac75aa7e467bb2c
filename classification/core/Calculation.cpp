#include "classification/core/Calculation.h"

#include "classification/core/ClassTexts.h"
#include "classification/core/numerics/Dissimilarity.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"

#include <Eigen/Core>

#include <cmath>
#include <limits>

namespace tabulo::classification {

ClassMessage ClassMessage::of(int code) {
    return {code, classErrorText(code)};
}

double sixDigitValue(double x) {
    return parseNumber(FloatToStrF(x, FloatFormat::Exponent, 6, 2))
        .value_or(std::numeric_limits<double>::quiet_NaN());
}

CalculationOutcome calculateDissimilarity(const TextTable& data, const ColumnRoles& roles,
                                          const MeasureChoices& choices, const QString& sourceFile,
                                          const QString& driveFile, DissimilarityStore& d,
                                          const GaugeFeed& gauges) {
    CalculationOutcome out;
    DissimilaritySettings& s = out.settings;
    s.sourceFile = sourceFile;
    s.driveFile = driveFile;
    s.hasMetric = roles.hasMetric;
    s.hasOrdinal = roles.hasOrdinal;
    s.hasNominal = roles.hasNominal;
    s.transformation = choices.transformation;
    s.metricMeasure = roles.hasMetric ? choices.metricMeasure : 0;
    s.ordinalMeasure = roles.hasOrdinal ? choices.ordinalMeasure : 0;
    s.nominalMeasure = roles.hasNominal ? choices.nominalMeasure : 0;
    s.weightTexts = choices.weightTexts;
    s.exponentText = choices.exponentText;

    // The weights by position among the present types; absent types weigh 0.
    int position = 0;
    for (auto [present, weight] :
         {std::pair{roles.hasMetric, &s.metricWeight}, std::pair{roles.hasOrdinal, &s.ordinalWeight},
          std::pair{roles.hasNominal, &s.nominalWeight}}) {
        if (!present) continue;
        const QString& text = choices.weightTexts[size_t(position++)];
        const std::optional<double> w = parseNumber(text);
        if (!w) {
            out.error = ClassMessage::plain(conversionErrorText(text));
            return out;
        }
        *weight = *w;
    }

    const int n = objectCount(data);
    const int m = roles.dataColumns();
    std::vector<int> metric, ordinal, nominal;
    for (int j = 1; j <= m; ++j) {
        const QChar role = roles.role(j);
        if (role == QLatin1Char('x') || role == QLatin1Char('y')) metric.push_back(j);
        if (role == QLatin1Char('o')) ordinal.push_back(j);
        if (role == QLatin1Char('b')) nominal.push_back(j);
    }
    Eigen::MatrixXd values = Eigen::MatrixXd::Constant(n, m, std::numeric_limits<double>::quiet_NaN());
    for (const std::vector<int>* columns : {&metric, &ordinal, &nominal}) {
        const QString error = readColumns(data, *columns, values);
        if (!error.isEmpty()) {
            out.error = ClassMessage::plain(error);
            return out;
        }
    }

    DissimilarityStore fresh;
    if (!fresh.allocate(n)) {
        out.error = ClassMessage::plain(QStringLiteral("Not enough memory for the matrix of similarity of ") +
                                        QString::number(n) + QStringLiteral(" objects"));
        return out;
    }
    DissimilarityOptions o;
    o.transformation = s.hasMetric ? s.transformation : NotChosen;
    o.metricMeasure = s.metricMeasure;
    o.ordinalMeasure = s.ordinalMeasure;
    o.nominalMeasure = s.nominalMeasure;
    o.minkowskiExponent = choices.minkowskiExponent;
    o.metricWeight = s.metricWeight;
    o.ordinalWeight = s.ordinalWeight;
    o.nominalWeight = s.nominalWeight;
    o.inverseRoundTrip = &sixDigitValue;
    const DissimilarityResult r = computeDissimilarity(values, roles.types(), o, fresh.view(), gauges);
    switch (r.error) {
    case DissimilarityError::None:
        break;
    case DissimilarityError::ZeroStdDev:
        out.error = ClassMessage::plain(QStringLiteral("Standard deviation of column ") +
                                        data.cell(r.column + 1, 0).trimmed() + QStringLiteral(" is zero"));
        return out;
    case DissimilarityError::SingularCovariance:
        out.error = ClassMessage::of(InversionFailed);
        return out;
    }
    d.swap(fresh);
    return out;
}

} // namespace tabulo::classification
