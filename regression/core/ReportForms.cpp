/*
 * Builds the fixed-width number fields and table rows of the regression reports. Numbers that
 * count as not negative get a blank in front, in the place of a minus sign, so that columns line
 * up; where zero falls depends on the caller.
 */
#include "regression/core/ReportForms.h"

#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

#include <cmath>

namespace tabulo::regression {

QString signedE(double x, bool zeroCounts) {
    const bool notNegative = zeroCounts ? x >= 0 : x > 0;
    return notNegative ? QLatin1Char(' ') + ReportE(x) : ReportE(x);
}

QString name20(const QString& name) {
    return padRightTo(name, 20);
}

QString bandNumber(double x) {
    // left(20) holds the field to its width even if the number came out longer.
    return padLeftTo(FloatToStrF(x, FloatFormat::Exponent, 9, 2), 20).left(20);
}

QString intIn(long long v, int width) {
    return padLeftTo(QString::number(v), width);
}

QStringList coefficientLines(double b0, double sdB0, const std::vector<CoefficientRow>& rows, int df,
                             bool tinyNegativeAsZero) {
    // The intercept's fields get their blank only above 0.
    auto field = [tinyNegativeAsZero](double x) {
        // With the flag set, a rounding remnant such as -1e-60 also gets the blank.
        const bool notNegative = tinyNegativeAsZero ? x > -1e-50 : x >= 0;
        return notNegative ? QLatin1Char(' ') + ReportE(x) : ReportE(x);
    };
    QStringList out;
    out << QStringLiteral("    0  Intercept            ") + signedE(b0, false) + QStringLiteral("  ") +
               signedE(sdB0, false);
    for (const CoefficientRow& r : rows) {
        const double t = r.b / r.sdB;
        // The last figure is the size of the partial correlation: t = 3 with df = 16 gives 3 / 5 =
        // 0.600.
        out << intIn(r.column, 5) + QStringLiteral("  ") + name20(r.name) + QLatin1Char(' ') + field(r.b) +
                   QStringLiteral("  ") + field(r.sdB) + QLatin1Char(' ') + StrWD(std::abs(t), 8, 3) +
                   blanks(3) + StrWD(std::abs(t) / std::sqrt(t * t + df), 5, 3);
    }
    return out;
}

QString tQuantileLine(int df, double q) {
    // One blank fewer for each further digit of df keeps the equals sign in place: 47 + 1 and 46 +
    // 2 both make 48.
    const int lead = df < 10 ? 47 : df < 100 ? 46 : df < 1000 ? 45 : df < 10000 ? 44 : 43;
    return blanks(lead) + QStringLiteral("t(") + QString::number(df) + QStringLiteral(") =") + StrWD(q, 6, 3);
}

} // namespace tabulo::regression
