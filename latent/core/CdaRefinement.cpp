#include "latent/core/CdaRefinement.h"

#include "latent/core/StoredNumbers.h"
#include "shared/numerics/Round15.h"
#include "shared/numerics/RoundHalfEven.h"

#include <cmath>
#include <limits>

namespace tabulo::latent {

double cdaCriterion(const LatentFit& fit) {
    return fit.rss / fit.totalDf;
}

CdaOutcome refineCdaScores(const LatentSource& source, LatentScores& scores, const CdaRequest& request,
                           std::vector<ColumnStatistics>& statistics, RegressionPass& work,
                           const std::function<void(int)>& progress) {
    const int k = request.k;
    const Eigen::Index n = scores.values.rows();
    CdaOutcome out;
    // Sum, count and mean absolute size of the deviations of each score; the
    // sums are kept as 15-digit text between steps.
    Eigen::MatrixXd sum(n, k), size(n, k);
    Eigen::MatrixXi count(n, k);
    Eigen::MatrixXd saved(n, k);
    std::vector<double> coefficient(static_cast<size_t>(k) + 1);
    double previous = request.previous;

    RegressionRequest fitRequest;
    fitRequest.k = k;
    fitRequest.block = request.block;
    fitRequest.tTest = request.tTest;
    fitRequest.withMatrices = false;
    fitRequest.criterionOnly = true;

    for (;;) {
        ++out.iterations;
        fitRequest.standardisedOutput = request.standardize;
        regressOnLatent(source, scores, fitRequest, statistics, work);
        if (progress)
            progress(
                roundHalfEven((double(out.iterations) / request.maxIterations + k - 1) * 80 / request.nlv) +
                20);
        saved = scores.values.leftCols(k);
        sum.setZero();
        size.setZero();
        count.setZero();

        for (int c = 1; c <= source.columns(); ++c) {
            const ColumnResult& column = work.fit.columns[static_cast<size_t>(c)];
            if (!request.block.contains(source.role(c)) || !column.valid) continue;
            for (int j = 0; j <= k; ++j)
                coefficient[static_cast<size_t>(j)] = column.coefficients[static_cast<size_t>(j)];
            const ColumnStatistics& s = statistics[static_cast<size_t>(c)];
            for (int i : scores.usable) {
                if (!source.filled(c, i)) continue;
                const auto t = [&scores, i](int j) { return scores.values(i - 1, j - 1); };
                double prediction = coefficient[0];
                for (int j = 1; j <= k; ++j)
                    if (!std::isnan(coefficient[size_t(j)])) prediction += coefficient[size_t(j)] * t(j);
                const double cell = source.value(c, i);
                const double y = request.standardize ? (cell - s.mean) / s.sd : cell;
                const double e = y - prediction;
                for (int j = 1; j <= k; ++j) {
                    const double b = coefficient[size_t(j)];
                    // An eliminated latent variable moves nothing, and neither
                    // does one whose coefficient prints as zero (its change
                    // would be a division by zero).
                    if (std::isnan(b) || b == 0) continue;
                    const double tj = t(j);
                    const double delta = (b * tj + e) / b - tj;
                    size(i - 1, j - 1) = round15(size(i - 1, j - 1) + std::abs(delta));
                    count(i - 1, j - 1) += 1;
                    sum(i - 1, j - 1) = round15(sum(i - 1, j - 1) + delta);
                }
            }
        }
        for (int i : scores.usable)
            for (int j = 0; j < k; ++j)
                scores.values(i - 1, j) = round15(scores.values(i - 1, j) + request.damping * sum(i - 1, j));

        fitRequest.standardisedOutput = false;
        regressOnLatent(source, scores, fitRequest, statistics, work);
        double current = cdaCriterion(work.fit);
        if (current > previous) { // no gain: the scores of the pass before
            scores.values.leftCols(k) = saved;
            current = previous;
        }
        out.criterion = current;
        if (out.iterations >= request.maxIterations || !(current < previous)) break;
        previous = current;
    }

    out.deviations = Eigen::MatrixXd::Constant(n, k, kNaN);
    for (int i : scores.usable)
        for (int j = 0; j < k; ++j)
            if (count(i - 1, j) > 0) out.deviations(i - 1, j) = round15(size(i - 1, j) / count(i - 1, j));
    return out;
}

} // namespace tabulo::latent
