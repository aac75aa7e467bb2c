#include "nonlinear/dunmere/core/MappingResults.h"

#include "nonlinear/dunmere/core/numerics/MappingModel.h"
#include "nonlinear/optimiser/core/FitPlotFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"

#include <cmath>

namespace tabulo::nonlinear {

namespace {

const QString kStars(77, QLatin1Char('*'));

QString e5(double x) {
    return FloatToStrF(x, FloatFormat::Exponent, 5, 2);
}
// E5 with a blank in place of the sign of a positive value.
QString signedE5(double x) {
    return (x > 0 ? QStringLiteral(" ") : QString()) + e5(x);
}

// The objects (k, l) of each model-data row, in pair order.
std::vector<std::pair<int, int>> pairsOfRows(int objects) {
    std::vector<std::pair<int, int>> pairs{{0, 0}};
    pairs.reserve(static_cast<std::size_t>(pairCount(objects)) + 1);
    for (int k = 1; k < objects; ++k)
        for (int l = k + 1; l <= objects; ++l)
            pairs.emplace_back(k, l);
    return pairs;
}

} // namespace

WrittenResults writeMappingResults(MapState& state, const FitOutcome& fit, const MappingResultPaths& paths) {
    const CaseData& cases = *fit.cases;
    const int n = state.objects();
    const FitStatistics statistics = fitStatistics(fit);
    const double stDev = statistics.stDev;
    const QString stamp =
        reportDateText(paths.now.date()) + QLatin1Char(' ') + reportTimeText(paths.now.time());
    const std::vector<std::pair<int, int>> pairs = pairsOfRows(n);

    QStringList report;
    report << QStringLiteral("Date: ") + reportDateText(paths.now.date()) + QStringLiteral(" Time: ") +
                  reportTimeText(paths.now.time())
           << QString() << kStars << QStringLiteral("                          PROGRAM NON LINEAR MAPPING")
           << kStars << QString();
    for (const QString& line : readTextLines(paths.modelTextPath).lines)
        report << cutToWidth(line, 80);
    report << QString() << kStars << QString() << QStringLiteral("Source file:") + paths.sourcePath
           << QString()
           << QStringLiteral("Preprocessing of data: ") + transformationListName(state.transformation)
           << QString()
           << QStringLiteral("Measure of distance: ") + measureReportName(state.measure, state.exponentText)
           << QString() << kStars << QString() << QStringLiteral("Coordinates in NLM") << QString()
           << QStringLiteral("  Object                    x1             x2    ") << QString();

    // The map centred on the mean of its points, also into the transformed grid.
    const Eigen::MatrixX2d points = centredPoints(fit.p, n);
    state.transformed.resize(std::max(state.data.colCount(), 3), std::max(state.data.rowCount(), n + 1));
    for (int i = 1; i <= n; ++i) {
        const double x = points(i - 1, 0), y = points(i - 1, 1);
        const QString name = state.data.cell(0, i);
        report << name + QStringLiteral("   ") + signedE5(x) + QStringLiteral("    ") + signedE5(y);
        state.transformed.setCell(0, i, name);
        state.transformed.setCell(1, i, FormatNumber10(x));
        state.transformed.setCell(2, i, FormatNumber10(y));
    }
    report << statistics.lines << QStringLiteral(" Regression rabat = ") + StrWD(statistics.rabat, 11, 3)
           << QString();

    report << kStars << QString() << QStringLiteral(" Predicted values of similarity variables a residuals")
           << QString() << QStringLiteral("   k      l    SimExp(k,l) SimPred(k,l)    Delta(k,l)")
           << QString();
    for (int r = 0; r < cases.rad; ++r) {
        const int w = cases.xIndex[static_cast<std::size_t>(r)];
        const auto [k, l] = w >= 1 && w < static_cast<int>(pairs.size()) ? pairs[static_cast<std::size_t>(w)]
                                                                         : std::pair<int, int>{0, 0};
        const double d = cases.y(r) - fit.f(r);
        report << padLeftTo(QString::number(k), 4) + QStringLiteral("   ") +
                      padLeftTo(QString::number(l), 4) + QStringLiteral("    ") + e5(cases.y(r)) +
                      QStringLiteral("   ") + e5(fit.f(r)) + QStringLiteral("    ") + signedE5(d) +
                      (std::abs(d) > stDev ? QStringLiteral("s") : QString());
    }
    report << QString() << kStars << kStars;

    FitPlotText text;
    text.title = paths.sourcePath + QLatin1Char(' ') + stamp;
    text.observedName = QStringLiteral("SimExp(k,l)         ");
    text.predictedName = QStringLiteral("SimPred(k,l)        ");
    text.residualName = QStringLiteral("Delta(k,l)          0.0");
    for (int w = 1; w < state.modelData.rowCount(); ++w) {
        const QString cell = RemoveBlanks(state.modelData.cell(1, w));
        // A long distance is re-formatted to fit its field, never cut.
        text.observed << (cell.isEmpty() ? kBlankPlotValue : plotEntry(cell));
        const auto [k, l] = w < static_cast<int>(pairs.size()) ? pairs[static_cast<std::size_t>(w)]
                                                               : std::pair<int, int>{0, 0};
        text.rowNames << padLeftTo(QString::number(k), 5) + QLatin1Char('_') +
                             padLeftTo(QString::number(l), 5) + QString(9, QLatin1Char(' ')) +
                             QLatin1Char('#');
    }

    QStringList map;
    map << paths.sourcePath + QLatin1Char(' ') + stamp << QStringLiteral("2") << QString::number(n);
    for (int c = 1; c <= 2; ++c) {
        map << (c == 1 ? QStringLiteral("x1                  ") : QStringLiteral("x2                  "));
        for (int i = 1; i <= n; ++i)
            map << plotEntry(state.transformed.cell(c, i));
    }
    for (int i = 1; i <= n; ++i)
        map << padLeftTo(state.data.cell(0, i), 20) + QLatin1Char('#');

    WrittenResults written;
    writeResultFile(paths.resultsFolder, kMappingReportFile, report, written);
    writeResultFile(paths.resultsFolder, kMappingFitPlotFile, fitPlotLines(text, fit, stDev), written);
    writeResultFile(paths.resultsFolder, kMappingMapFile, map, written);
    return written;
}

} // namespace tabulo::nonlinear
