/*
 * Computes the summary figures of a fit and lays out its plot as a flat list of lines.
 * fitPlotLines() writes three columns over the grid rows, finding each row's case through xIndex,
 * then the row names, then the drawn lines as pairs of X and Y blocks whose points match by
 * position. The residual deviation is handed in by the caller; fitStatistics() yields such a
 * value.
 */
#include "nonlinear/optimiser/core/FitPlotFile.h"

#include "shared/core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace tabulo::nonlinear {

FitStatistics fitStatistics(const FitOutcome& fit) {
    const auto e5 = [](double x) { return FloatToStrF(x, FloatFormat::Exponent, 5, 2); };
    FitStatistics out;
    const CaseData& cases = *fit.cases;
    // With 12 cases, 3 parameters and s = 36, df is 9 and the deviation sqrt(36 / 9) = 2.
    out.df = cases.rad - fit.parameters;
    out.stDev = std::sqrt(fit.s / out.df);
    const double total = (cases.y.array() - cases.y.mean()).square().sum();
    // A fit with s = 20 against total = 80 gives 75; one that does worse than the plain mean gives
    // a negative figure.
    out.rabat = 100.0 * (1.0 - fit.s / total);
    out.lines << QString()
              << QStringLiteral(" Residal sum of squares      = ") + e5(fit.s) + QStringLiteral("   df = ") +
                     QString::number(out.df)
              << QStringLiteral(" Residual standard deviation = ") + e5(out.stDev) << QString()
              << QStringLiteral(" Akaic criterion  = ") +
                     e5(cases.rad * std::log(fit.s / out.df) + 2.0 * fit.parameters);
    return out;
}

QString plotEntry(const QString& text) {
    return PadLeft10(text) + QLatin1Char('#');
}

QStringList fitPlotLines(const FitPlotText& text, const FitOutcome& fit, double stDev) {
    const CaseData& cases = *fit.cases;
    const qsizetype rows = text.rowNames.size();
    // The case of each model-data row, -1 for none.
    std::vector<int> caseOfRow(static_cast<std::size_t>(rows + 1), -1);
    for (int r = 0; r < cases.rad; ++r) {
        const int w = cases.xIndex[static_cast<std::size_t>(r)];
        // A case whose row lies outside the row names is left out of the columns, but still takes
        // part in the lines drawn below.
        if (w >= 1 && w <= rows) caseOfRow[static_cast<std::size_t>(w)] = r;
    }
    QStringList plot;
    plot << text.title << QStringLiteral("3") << QString::number(rows);
    plot << text.observedName << text.observed;
    // Writes a column as its name and one line per grid row, so the columns stay aligned where
    // rows have no case.
    const auto placed = [&](const QString& name, auto value) {
        plot << name;
        for (qsizetype w = 1; w <= rows; ++w) {
            const int r = caseOfRow[static_cast<std::size_t>(w)];
            plot << (r < 0 ? kBlankPlotValue : plotEntry(ReportE(value(r))));
        }
    };
    placed(text.predictedName, [&](int r) { return fit.f(r); });
    placed(text.residualName, [&](int r) { return cases.y(r) - fit.f(r); });
    plot << text.rowNames;

    double fmin = 1e30, fmax = -1e30;
    for (int r = 0; r < cases.rad; ++r) {
        fmin = std::min(fmin, fit.f(r));
        fmax = std::max(fmax, fit.f(r));
    }
    const QString kNewLine = QStringLiteral("NewLine   #");
    const QString lo = plotEntry(ReportE(fmin)), hi = plotEntry(ReportE(fmax));
    // The count is the number of entries that follow it in the block: the other four of the head
    // plus the points and breaks. Two points thus give 6, and two lines with a break between them
    // give 9.
    const auto head = [&plot](const QString& count, const char* role, const char* x, const char* y,
                              const char* colour) {
        plot << plotEntry(count) << plotEntry(QString::fromLatin1(role)) << plotEntry(QString::fromLatin1(x))
             << plotEntry(QString::fromLatin1(y)) << plotEntry(QString::fromLatin1(colour));
    };
    plot << QStringLiteral("LINE");
    head(QStringLiteral("6"), "X", "2", "1", "2");
    plot << lo << hi;
    head(QStringLiteral("6"), "Y", "2", "1", "2");
    plot << lo << hi;
    // Four head entries, two for the zero line and three per case (a break and two points): 5
    // cases give 21.
    const QString stems = QString::number(3 * cases.rad + 6);
    head(stems, "X", "2", "3", "1");
    plot << lo << hi;
    for (int r = 0; r < cases.rad; ++r) {
        const QString f = plotEntry(ReportE(fit.f(r)));
        plot << kNewLine << f << f;
    }
    head(stems, "Y", "2", "3", "1");
    const QString zero = plotEntry(QStringLiteral("0"));
    plot << zero << zero;
    // The cases must run in the same order as in the X block above, where both ends of a stem
    // share one predicted value; here the stem goes from zero to the residual.
    for (int r = 0; r < cases.rad; ++r)
        plot << kNewLine << zero << plotEntry(ReportE(cases.y(r) - fit.f(r)));
    head(QStringLiteral("9"), "X", "2", "3", "4");
    plot << lo << hi << kNewLine << lo << hi;
    head(QStringLiteral("9"), "Y", "2", "3", "4");
    const QString s = plotEntry(ReportE(stDev)), minusS = plotEntry(ReportE(-stDev));
    plot << s << s << kNewLine << minusS << minusS;
    return plot;
}

} // namespace tabulo::nonlinear
