#include "latent/patternix/core/PatternRegressions.h"

#include "latent/core/StoredNumbers.h"
#include "latent/core/numerics/LatentRegression.h"
#include "shared/numerics/Round15.h"

#include <cmath>
#include <limits>

namespace tabulo::patternix {

namespace {

using latent::kNaN;

void setFitMeasures(PatternColumn& column, double tss, double rss, int df) {
    const double r2 = (tss - rss) / tss;
    column.residualSd = std::sqrt(rss / df);
    column.r = std::sqrt(r2);
    column.r2 = r2;
}

// The model's own sums of a column for k latent variables (a pattern column
// with missing cells leaves the regressions to the model).
void columnFromModel(const PatternTables& t, int k, int c, PatternColumn& column, PassTotals& totals) {
    const double df = t.df[c - 1], tss = t.tss[c - 1], rss = t.rss(c - 1, k - 1);
    column.fromModel = true;
    column.coefficients[static_cast<size_t>(k)] = t.coefficients(c - 1, k - 1);
    // A column the model did not fit has no sums: it is reported as not valid.
    column.fitted = !std::isnan(df) && !std::isnan(tss) && !std::isnan(rss) && df > 0;
    if (!column.fitted) return;
    totals.df += static_cast<int>(df);
    totals.tss += tss;
    totals.rss += rss;
    setFitMeasures(column, tss, rss, static_cast<int>(df));
}

} // namespace

PassTotals regressOnPatterns(const latent::LatentSource& source, const PatternTables& tables,
                             const PatternPassRequest& request, std::vector<PatternColumn>& columns) {
    PassTotals totals;
    const int k = request.k;
    const int n = source.objects();
    for (int c : request.analysed) {
        PatternColumn& column = columns[static_cast<size_t>(c)];
        if (column.coefficients.size() < static_cast<size_t>(tables.k) + 1)
            column.coefficients.assign(static_cast<size_t>(tables.k) + 1, kNaN);
    }

    if (request.missingPattern) {
        for (int c : request.analysed)
            columnFromModel(tables, k, c, columns[static_cast<size_t>(c)], totals);
    } else {
        // The objects whose first k scores are all there.
        std::vector<int> rows;
        for (int i = 1; i <= n; ++i) {
            if (!tables.hasScores(i)) continue;
            bool complete = true;
            for (int j = 0; j < k && complete; ++j)
                complete = !std::isnan(tables.scores(i - 1, j));
            if (complete) rows.push_back(i);
        }
        const Eigen::Index u = static_cast<Eigen::Index>(rows.size());
        Eigen::MatrixXd z(u, k);
        for (Eigen::Index r = 0; r < u; ++r)
            z.row(r) = tables.scores.row(rows[static_cast<size_t>(r)] - 1).head(k);
        const latent::ScoreRegression regression(z);

        for (int c : request.analysed) {
            PatternColumn& column = columns[static_cast<size_t>(c)];
            column.fitted = false;
            column.fromModel = false;
            // Nothing of an earlier k stays with a column that has no fit now.
            for (int j = 0; j <= k; ++j)
                column.coefficients[static_cast<size_t>(j)] = kNaN;
            const bool scaled = request.standardised;
            // Standardised responses need the column's mean and deviation and
            // more values than the model has parameters.
            const bool usable =
                !scaled || (column.statisticsKnown && column.sd != 0 && column.count > tables.k + 1);
            Eigen::VectorXd y = Eigen::VectorXd::Constant(u, kNaN);
            if (usable)
                for (Eigen::Index r = 0; r < u; ++r) {
                    const double v = source.value(c, rows[static_cast<size_t>(r)]);
                    // The standardised value as the regression grid's text holds it.
                    y[r] = scaled && !std::isnan(v) ? round15((v - column.mean) / column.sd) : v;
                }
            const latent::ColumnFit f = regression.fit(y, request.tTest);
            if (!scaled) {
                // The mean and deviation of the responses, for the standardised pass.
                if (f.valid || f.tTestStatistics) {
                    column.statisticsKnown = true;
                    column.mean = round15(f.valid ? f.meanY : f.tTestMean);
                    column.sd = round15(f.valid ? f.sdY : f.tTestSd);
                }
            }
            if (!f.valid) continue;
            column.fitted = true;
            column.coefficients[0] = latent::roundToReportE(f.b0);
            for (int j = 1; j <= k; ++j)
                if (!std::isnan(f.b[j - 1]))
                    column.coefficients[static_cast<size_t>(j)] = latent::roundToReportE(f.b[j - 1]);
            totals.df += f.df;
            totals.tss += f.tss;
            totals.rss += f.rss;
            setFitMeasures(column, f.tss, f.rss, f.df);
            double ms = 1 - std::sqrt(f.rss / f.df) / f.sdY;
            column.ms = ms >= 0 ? ms : 0;
            // A first fitted column without any sum of squares leaves the
            // summary of this k out.
            if (totals.tss < 1e-20) totals.tssOk = false;
        }
    }

    for (int c : request.analysed) {
        PatternColumn& column = columns[static_cast<size_t>(c)];
        column.count = source.filledCount(c);
        for (int i = 1; i <= n; ++i)
            if (tables.hasScores(i) && source.filled(c, i)) ++totals.sourcePoints;
    }
    return totals;
}

} // namespace tabulo::patternix
