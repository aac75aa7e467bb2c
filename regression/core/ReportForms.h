#pragma once
// Number forms and lines shared by the regression reports ("TempResult.txt"
// of the regression window and of the best-subset search).

#include <Eigen/Core>
#include <QString>
#include <QStringList>

#include <vector>

namespace tabulo::regression {

inline const QString kStars(77, QLatin1Char('*'));

inline QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

// E-form (ReportE) with one leading blank when the value counts as not
// negative: above 0 (`zeroCounts` false) or at least 0 (true).
QString signedE(double x, bool zeroCounts);
// A column name cut to 20 characters and padded to 20.
QString name20(const QString& name);
// An integer right-aligned in `width`.
QString intIn(long long v, int width);

// A coordinate of the regression line and its band in the plot file:
// exponent form with nine significant digits, right-aligned in 20.
QString bandNumber(double x);

// One row of a coefficient table: the column number, its name, b and sd(b).
struct CoefficientRow {
    int column = 0;
    QString name;
    double b = 0, sdB = 0;
};

// "    0  Intercept            " + the intercept and its deviation, then one
// line per regressor with |t| and the partial correlation |t|/sqrt(t^2 + df).
// A regressor's b and sd(b) count as negative below 0, or, with
// `tinyNegativeAsZero` (the best-subset report), only at -1e-50 or less.
QStringList coefficientLines(double b0, double sdB0, const std::vector<CoefficientRow>& rows, int df,
                             bool tinyNegativeAsZero);

// The line "t(DF) = q" right-aligned under the coefficient table.
QString tQuantileLine(int df, double q);

} // namespace tabulo::regression
