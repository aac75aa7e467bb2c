#include "latent/core/LatentRegressions.h"

#include "latent/core/StoredNumbers.h"
#include "latent/core/numerics/LatentRegression.h"
#include "shared/core/LargeBuffer.h"
#include "shared/numerics/Round15.h"

#include <cmath>
#include <limits>

namespace tabulo::latent {

namespace {

ColumnStatistics stored(double mean, double sd) {
    ColumnStatistics s;
    s.mean = round15(mean);
    s.sd = round15(sd);
    s.known = std::isfinite(s.mean) && std::isfinite(s.sd);
    return s;
}

} // namespace

Eigen::MatrixXd LatentScores::usableScores(int k) const {
    Eigen::MatrixXd out(static_cast<Eigen::Index>(usable.size()), k);
    for (size_t r = 0; r < usable.size(); ++r)
        for (int j = 1; j <= k; ++j)
            out(static_cast<Eigen::Index>(r), j - 1) = score(usable[r], j);
    return out;
}

void regressOnLatent(const LatentSource& source, const LatentScores& scores, const RegressionRequest& request,
                     std::vector<ColumnStatistics>& statistics, RegressionPass& out) {
    out.fit = LatentFit{};
    out.columns.clear();
    out.worst = ResidualPoint{};
    LatentFit& fit = out.fit;
    const int k = request.k;
    const int n = source.objects();
    const int cols = source.columns();
    fit.k = k;
    fit.columns.assign(static_cast<size_t>(cols) + 1, ColumnResult{});
    for (int c = 1; c <= cols; ++c)
        if (request.block.contains(source.role(c))) out.columns.push_back(c);
    // Every cell of the matrices is written once below (NaN where nothing was fitted).
    const bool matrices = request.withMatrices && !request.criterionOnly;
    if (matrices) {
        const Eigen::Index b = static_cast<Eigen::Index>(out.columns.size());
        out.reconstruction.resize(n, b);
        out.residuals.resize(n, b);
        for (Eigen::MatrixXd* m : {&out.reconstruction, &out.residuals})
            adviseLargePages(m->data(), sizeof(double) * static_cast<size_t>(m->size()));
    }
    const auto leaveBlank = [&out, matrices](size_t b) {
        if (!matrices) return;
        out.reconstruction.col(static_cast<Eigen::Index>(b)).setConstant(kNaN);
        out.residuals.col(static_cast<Eigen::Index>(b)).setConstant(kNaN);
    };

    const std::vector<int>& rows = scores.usable;
    const Eigen::Index u = static_cast<Eigen::Index>(rows.size());
    const Eigen::MatrixXd z = scores.usableScores(k);
    // The report prints the leverages with three decimals, and the mean
    // error of prediction reads them back from there.
    Eigen::VectorXd h3(u);
    fit.leverage = Eigen::VectorXd::Constant(n, kNaN);
    if (!request.criterionOnly) {
        const Eigen::VectorXd h = leverages(z);
        for (Eigen::Index r = 0; r < u; ++r) {
            h3[r] = roundToFixed3(h[r]);
            fit.leverage[rows[r] - 1] = h3[r];
        }
    }

    RegressionPass::Responses& kept = out.responses;
    if (request.standardisedOutput &&
        (kept.source != &source || kept.rows != rows || kept.columns != out.columns)) {
        kept.source = &source;
        kept.rows = rows;
        kept.columns = out.columns;
        kept.mean.assign(out.columns.size(), kNaN);
        kept.sd.assign(out.columns.size(), kNaN);
        kept.values.resize(u, static_cast<Eigen::Index>(out.columns.size()));
        adviseLargePages(kept.values.data(), sizeof(double) * static_cast<size_t>(kept.values.size()));
    }

    const ScoreRegression regression(z);
    double worst = 0;
    for (size_t b = 0; b < out.columns.size(); ++b) {
        const int c = out.columns[b];
        ColumnResult& column = fit.columns[static_cast<size_t>(c)];
        const int count = source.filledCount(c);
        int usableCount = 0;
        for (int i : rows)
            if (source.filled(c, i)) ++usableCount;
        column.count = count;
        if (k + 1 >= usableCount) {
            leaveBlank(b);
            continue;
        }

        double colMean = 0, colSd = 1;
        if (request.standardisedOutput) {
            ColumnStatistics& s = statistics[static_cast<size_t>(c)];
            if (s.known && s.sd > 0) {
                colMean = s.mean;
                colSd = s.sd;
            } else {
                // Not known yet (standardisation off): from the column itself.
                double sum = 0, ss = 0;
                for (int i = 1; i <= n; ++i)
                    if (!std::isnan(source.value(c, i))) sum += source.value(c, i);
                colMean = count > 0 ? sum / count : 0;
                for (int i = 1; i <= n; ++i)
                    if (!std::isnan(source.value(c, i)))
                        ss += (source.value(c, i) - colMean) * (source.value(c, i) - colMean);
                colSd = count > 1 ? std::sqrt(ss / (count - 1)) : 0;
                if (!(colSd > 0)) colSd = 1;
                s = stored(colMean, colSd);
            }
        }

        // The responses as the regression reads them: the standardised
        // values from their 15-digit text.
        Eigen::VectorXd y(u);
        if (request.standardisedOutput) {
            auto standardised = kept.values.col(static_cast<Eigen::Index>(b));
            if (!(kept.mean[b] == colMean && kept.sd[b] == colSd)) {
                for (Eigen::Index r = 0; r < u; ++r) {
                    const double v = source.value(c, rows[r]);
                    standardised[r] = std::isnan(v) ? v : round15((v - colMean) / colSd);
                }
                kept.mean[b] = colMean;
                kept.sd[b] = colSd;
            }
            y = standardised;
        } else {
            for (Eigen::Index r = 0; r < u; ++r)
                y[r] = source.value(c, rows[r]);
        }
        const ColumnFit f = regression.fit(y, request.tTest);
        if (f.tTestStatistics && !request.standardisedOutput)
            statistics[static_cast<size_t>(c)] = stored(f.tTestMean, f.tTestSd);
        if (!f.valid) {
            leaveBlank(b);
            continue;
        }

        if (!request.criterionOnly) {
            // Objects that are not usable keep blank cells.
            if (u < n) leaveBlank(b);
            const Eigen::VectorXd fitted = fittedValues(f, z);
            Eigen::VectorXd e = Eigen::VectorXd::Constant(u, kNaN);
            double* reconstruction =
                matrices ? out.reconstruction.col(static_cast<Eigen::Index>(b)).data() : nullptr;
            double* residuals = matrices ? out.residuals.col(static_cast<Eigen::Index>(b)).data() : nullptr;
            for (Eigen::Index r = 0; r < u; ++r) {
                if (std::isnan(y[r])) {
                    if (matrices) reconstruction[rows[r] - 1] = residuals[rows[r] - 1] = kNaN;
                    continue;
                }
                e[r] = y[r] - fitted[r];
                if (matrices) {
                    reconstruction[rows[r] - 1] = fitted[r];
                    residuals[rows[r] - 1] = roundToReportE(e[r]);
                }
                if (std::abs(e[r]) > worst) {
                    worst = std::abs(e[r]);
                    out.worst = {true, rows[r], c};
                }
            }
            if (const std::optional<double> mep = meanErrorOfPrediction(e, h3))
                fit.mep += *mep;
            else
                fit.mepValid = false;
        }

        column.valid = true;
        column.coefficients.assign(static_cast<size_t>(k) + 1, kNaN);
        column.coefficients[0] = roundToReportE(f.b0);
        for (int j = 1; j <= k; ++j)
            if (!std::isnan(f.b[j - 1]))
                column.coefficients[static_cast<size_t>(j)] = roundToReportE(f.b[j - 1]);
        fit.sourcePoints += usableCount;
        fit.totalDf += f.df;
        fit.tss += f.tss;
        fit.rss += f.rss;
        const double r2 = (f.tss - f.rss) / f.tss;
        double ms = 1 - std::sqrt(f.rss / f.df) / f.sdY;
        if (!(ms >= 0)) ms = 0;
        column.residualSd = std::sqrt(f.rss / f.df);
        column.r = std::sqrt(r2);
        column.r2 = r2;
        column.ms = ms;
    }

    // The biplot arrows are the coefficients of latent variable k, scaled so
    // that the longest reaches 1 (unless all are short already).
    double largest = 0;
    for (int c = 1; c <= cols; ++c) {
        const ColumnResult& column = fit.columns[static_cast<size_t>(c)];
        if (column.valid && !std::isnan(column.coefficients[static_cast<size_t>(k)]))
            largest = std::max(largest, std::abs(column.coefficients[static_cast<size_t>(k)]));
    }
    fit.biplotScale = largest > 0.1 ? 1 / largest : largest;
}

} // namespace tabulo::latent
