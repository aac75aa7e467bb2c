/*
 * Runs the pattern model once over the data and role grids and turns the result into report files
 * and a PatternRunOutcome. Weighting entries are checked first, then LatentSource supplies values
 * and roles, unsuitable columns lose their role, and the rest fill the matrices handed to the
 * core. Its result is rounded and re-indexed by data column, and a loop over k = 1..K feeds
 * regressions into the report, which is written at the end. Column and object numbers are 1-based,
 * Eigen indices 0-based, and the conversions happen here.
 */
#include "latent/patternix/core/PatternRun.h"

#include "latent/core/LatentResults.h"
#include "latent/core/LatentSource.h"
#include "latent/core/StoredNumbers.h"
#include "latent/patternix/core/PatternRegressions.h"
#include "latent/patternix/core/PatternReport.h"
#include "shared/core/NumberParse.h"
#include "shared/numerics/Round15.h"
#include "shared/numerics/RoundHalfEven.h"

#include <cmath>
#include <limits>

namespace tabulo::patternix {

namespace {

using latent::kNaN;

// The model's numbers as its tables hold them: 15 significant digits.
Eigen::MatrixXd stored(const Eigen::MatrixXd& m) {
    return m.unaryExpr([](double v) { return std::isnan(v) ? kNaN : round15(v); });
}

// Spreads the model's results, which have one entry per analysed column, over tables with one row
// or column per data column. With analysed = {1, 2, 4}, the model's entry 2 lands at index 3. Data
// columns that were not analysed stay NaN throughout.
PatternTables readBack(const latcore::PatternModelResult& model, const std::vector<int>& analysed, int k,
                       int n, int columns) {
    PatternTables t;
    t.k = k;
    t.scores = stored(model.scores);
    t.counts = model.counts;
    t.rss = Eigen::MatrixXd::Constant(columns, k, kNaN);
    t.coefficients = Eigen::MatrixXd::Constant(columns, k, kNaN);
    t.df = Eigen::VectorXd::Constant(columns, kNaN);
    t.tss = Eigen::VectorXd::Constant(columns, kNaN);
    t.residuals = Eigen::MatrixXd::Constant(n, columns, kNaN);
    for (size_t a = 0; a < analysed.size(); ++a) {
        const Eigen::Index q = static_cast<Eigen::Index>(a);
        const Eigen::Index c = analysed[a] - 1;
        t.residuals.col(c) = stored(model.residuals.col(q));
        // Residuals are copied before this test, so an unfitted column still gets them, while its
        // sums, coefficients and degrees of freedom stay NaN.
        if (!model.fitted[a]) continue;
        t.rss.row(c) = stored(model.rss.row(q));
        t.coefficients.row(c) = stored(model.coefficients.row(q));
        t.df[c] = model.df[q];
        t.tss[c] = round15(model.tss[q]);
    }
    return t;
}

// Width and Exponent of a weighted model, as typed; an error text when they
// cannot serve.
QString weightingError(const PatternRunOptions& o, double* width, double* exponent) {
    // Both texts are parsed before either range is checked, so an unreadable Exponent is reported
    // ahead of a Width of 0.
    const std::optional<double> w = parseNumber(o.widthText);
    if (!w) return conversionErrorText(o.widthText);
    const std::optional<double> e = parseNumber(o.exponentText);
    if (!e) return conversionErrorText(o.exponentText);
    // Written as a negation so that a NaN width is refused as well.
    if (!(*w > 0)) return QStringLiteral("Width must be greater than 0");
    if (*e < 0) return QStringLiteral("Exponent must not be negative");
    *width = *w;
    *exponent = *e;
    // An empty text means accepted; only then have width and exponent been written.
    return {};
}

} // namespace

QString patternErrorText(int code) {
    switch (code) {
    case 5:
        return QStringLiteral("Number X or of Y in Drive Vector or Degrees of Freedom <=0");
    case 6:
        return QStringLiteral("Number of Columns in Source Matrix and Drive Vector are not agreeing");
    case 8:
        return QStringLiteral("In Drive Vector are not Characters for Pattern Columns");
    case 10:
        return QStringLiteral("NumParam>MaxNumParam");
    default:
        return {};
    }
}

// Weighted roles count as pattern roles too, so runPatternModel gathers both kinds in one list and
// asks isWeightedRole for the flags. The whole text must match: "p1" is no pattern role.
bool isPatternRole(const QString& role) {
    return role == QLatin1String("p") || role == QLatin1String("P") || isWeightedRole(role);
}

bool isWeightedRole(const QString& role) {
    return role == QLatin1String("w") || role == QLatin1String("W");
}

// The returned function dereferences both matrix pointers of the request, which are null by
// default, so the caller must set them.
PatternCore outsidePatternCore() {
    return [](const ModelRequest& r) {
        return latcore::computePatternModel(*r.analysed, *r.patterns, r.weighted, r.options);
    };
}

// Inverts the column-after-column order of the residual cells. With 150 objects and
// residualColumns {1, 2, 4}, position 151 gives 150 % 150 + 1 = row 1 and entry 150 / 150 = 1,
// data column 2. On false, row and column are left untouched.
bool residualCell(const PatternRunOutcome& outcome, int position, int* row, int* column) {
    const int n = outcome.objects;
    const long long cells =
        static_cast<long long>(n) * static_cast<long long>(outcome.residualColumns.size());
    // The test on n comes first and also keeps the division below from dividing by zero.
    if (n <= 0 || position < 1 || position > cells) return false;
    *row = (position - 1) % n + 1;
    *column = outcome.residualColumns[static_cast<size_t>((position - 1) / n)];
    return true;
}

PatternRunOutcome runPatternModel(const PatternRunOptions& o, const TextTable& xymat, const TextTable& xyrid,
                                  const PatternCore& core, PatternRunFeedback* feedback) {
    PatternRunOutcome out;
    auto progress = [feedback](int v) {
        if (feedback) feedback->setProgress(v);
    };
    // A weighted model needs its Width and Exponent before any file is touched.
    double width = 0.5, exponent = 0.5;
    if (o.weighted) {
        const QString error = weightingError(o, &width, &exponent);
        if (!error.isEmpty()) {
            out.errors.push_back(error);
            return out;
        }
    }
    out.started = true;
    progress(10);
    if (feedback) feedback->setVariance(0);

    latent::LatentSource source(xymat, xyrid);
    const int n = source.objects();
    const int cols = source.columns();
    out.objects = n;
    latent::BlockLetters letters;
    if (o.useX) letters.first = QStringLiteral("x");
    if (o.useY) letters.second = QStringLiteral("y");

    // Indexed by the 1-based data column; slot 0 is unused.
    std::vector<PatternColumn> stats(static_cast<size_t>(cols) + 1);
    // With standardisation, a column needs three values and some spread.
    if (o.standardize)
        for (int c = 1; c <= cols; ++c) {
            if (!letters.contains(source.role(c))) continue;
            int count = 0;
            double sum = 0;
            for (int i = 1; i <= n; ++i)
                if (!std::isnan(source.value(c, i))) {
                    ++count;
                    sum += source.value(c, i);
                }
            // Sums run over present values only. The squares use the unrounded mean; rounding to
            // 15 digits happens when the statistics are stored.
            const double mean = count > 0 ? sum / count : 0;
            double ss = 0;
            for (int i = 1; i <= n; ++i)
                if (!std::isnan(source.value(c, i)))
                    ss += (source.value(c, i) - mean) * (source.value(c, i) - mean);
            const double sd = count > 1 ? std::sqrt(ss / (count - 1)) : 0;
            // The negated comparison also drops a column whose deviation is NaN.
            if (count < 3 || !(sd >= 1e-20)) {
                // Clearing the role is what excludes the column, so this loop must come before the
                // one that collects residualColumns.
                source.setRole(c, QString());
                out.droppedColumns.push_back(c);
                continue;
            }
            PatternColumn& s = stats[static_cast<size_t>(c)];
            s.statisticsKnown = true;
            s.mean = round15(mean);
            s.sd = round15(sd);
        }

    std::vector<int> patterns;
    for (int c = 1; c <= cols; ++c) {
        if (letters.contains(source.role(c))) out.residualColumns.push_back(c);
        if (isPatternRole(source.role(c))) patterns.push_back(c);
    }
    // A reference, not a copy: clearing out.residualColumns empties this list too.
    const std::vector<int>& analysed = out.residualColumns;
    const int k = static_cast<int>(patterns.size());

    Eigen::MatrixXd a(n, static_cast<Eigen::Index>(analysed.size()));
    Eigen::MatrixXd p(n, k);
    for (int i = 1; i <= n; ++i) {
        for (size_t q = 0; q < analysed.size(); ++q)
            a(i - 1, static_cast<Eigen::Index>(q)) = source.value(analysed[q], i);
        for (int j = 0; j < k; ++j)
            p(i - 1, j) = source.value(patterns[static_cast<size_t>(j)], i);
    }
    ModelRequest request;
    request.analysed = &a;
    request.patterns = &p;
    // One flag per pattern, in the order of the columns of p.
    for (int c : patterns)
        request.weighted.push_back(isWeightedRole(source.role(c)));
    request.options.standardize = o.standardize;
    request.options.width = width;
    request.options.exponent = exponent;
    const latcore::PatternModelResult model = core(request);
    if (!model.ok()) {
        // Nothing of a model that was not computed: empty files, no residuals.
        out.errors.push_back(patternErrorText(5));
        for (const QString& e : PatternReport::writeEmptyFiles(o.resultsPath))
            out.errors.push_back(e);
        // With no residual columns, residualCell refuses every position. The outcome keeps started
        // true and modelled false.
        out.residualColumns.clear();
        return out;
    }

    const PatternTables tables = readBack(model, analysed, k, n, cols);
    PatternReportSettings settings;
    settings.sourcePath = o.sourcePath;
    settings.driveVectorPath = o.driveVectorPath;
    settings.widthText = o.widthText;
    settings.exponentText = o.exponentText;
    settings.standardize = o.standardize;
    settings.weighted = o.weighted;
    settings.tTest = o.tTest;
    settings.standardisedOutput = o.standardizedOutput;
    settings.missingPattern = o.missingPattern;
    settings.clock = o.clock;
    PatternReportData data;
    data.table = &xymat;
    data.source = &source;
    data.tables = &tables;
    data.letters = letters;
    data.analysed = analysed;
    // data points to source, tables and the caller's grid, so these must outlive the report.
    PatternReport report(settings, data);
    report.header();

    double interpreted = 0; // the last one written
    for (int j = 1; j <= k; ++j) {
        PatternPassRequest pass;
        pass.k = j;
        pass.tTest = o.tTest;
        pass.missingPattern = o.missingPattern;
        pass.analysed = analysed;
        PassTotals totals = regressOnPatterns(source, tables, pass, stats);
        // Standardised output runs a second regression for the same k. Its totals replace the
        // first ones, and stats passes through both before loadingsTable reads it.
        if (o.standardizedOutput) {
            pass.standardised = true;
            totals = regressOnPatterns(source, tables, pass, stats);
        }
        report.loadingsTable(j, stats);
        // Without a valid total, interpreted and the shown variance keep their values from the
        // last k that had one, and the next summary is given that value.
        if (totals.tssOk) {
            interpreted = report.fitSummary(totals, totals.rss, interpreted);
            out.variance = roundHalfEven(interpreted);
            if (feedback) feedback->setVariance(out.variance);
        }
        report.scoreTable(j);
        // Integer steps from 10 to 95: with k = 2 the bar shows 52, then 95.
        progress(10 + 85 * j / k);
    }
    progress(95);
    report.stars();
    report.residualAnalysis();
    report.stars(2);
    report.nameLists();
    // Write errors are added to the outcome, but modelled still becomes true, since it speaks for
    // the computation alone.
    for (const QString& e : report.writeFiles(o.resultsPath))
        out.errors.push_back(e);
    out.modelled = true;
    progress(100);
    return out;
}

} // namespace tabulo::patternix
