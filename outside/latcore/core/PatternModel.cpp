/*
 * Fits the analysed columns on latent variables that the caller supplies as pattern columns.
 * Objects with a value on both sides are gathered into a compact set and their analysed values
 * centred, on request scaled. The patterns then become orthogonalised scores of unit standard
 * deviation, and each column is regressed on them one after the other. Inside, r counts the
 * gathered objects and rows[r] leads back to the caller's row, so results must be written through
 * it.
 */
#include "outside/latcore/core/PatternModel.h"

#include "outside/latcore/core/Block.h"
#include "outside/latcore/core/Pca.h"

#include <cmath>
#include <limits>

namespace tabulo::latcore {

namespace {

// A latent variable whose sum of squares left after centring and removing
// the earlier ones is below this part of its raw sum of squares has nothing
// of its own.
constexpr double kVanishing = 1e-20;

// Gives the outputs their full shape, so later code writes just the entries it has computed. The
// failure field keeps its default NoColumns, which the first return in computePatternModel relies
// on.
PatternModelResult emptyResult(Eigen::Index n, Eigen::Index m, Eigen::Index k) {
    PatternModelResult out;
    out.counts = Eigen::VectorXi::Zero(n);
    out.scores = Eigen::MatrixXd::Constant(n, k, kNaN);
    out.weights = Eigen::VectorXd::Zero(n);
    out.fitted.assign(static_cast<size_t>(m), false);
    out.rss = Eigen::MatrixXd::Constant(m, k, kNaN);
    out.coefficients = Eigen::MatrixXd::Constant(m, k, kNaN);
    out.df = Eigen::VectorXi::Zero(m);
    out.tss = Eigen::VectorXd::Constant(m, kNaN);
    out.residuals = Eigen::MatrixXd::Constant(n, m, kNaN);
    return out;
}

// The analysed columns of the objects that take part, centred by their mean
// and, on request, divided by their standard deviation (divisor count - 1).
// A column that cannot be scaled stays centred: with no spread it has no sum
// of squares and is not fitted.
Eigen::MatrixXd workingValues(const Eigen::MatrixXd& analysed, const std::vector<Eigen::Index>& rows,
                              bool standardize, Eigen::VectorXd& scale) {
    const Eigen::Index u = static_cast<Eigen::Index>(rows.size());
    const Eigen::Index m = analysed.cols();
    Eigen::MatrixXd z(u, m);
    scale = Eigen::VectorXd::Ones(m);
    for (Eigen::Index q = 0; q < m; ++q) {
        double sum = 0;
        int count = 0;
        for (Eigen::Index r = 0; r < u; ++r) {
            const double v = analysed(rows[r], q);
            z(r, q) = v;
            if (!isMissing(v)) {
                sum += v;
                ++count;
            }
        }
        const double mean = count > 0 ? sum / count : 0;
        double ss = 0;
        for (Eigen::Index r = 0; r < u; ++r)
            if (!isMissing(z(r, q))) {
                z(r, q) -= mean;
                ss += z(r, q) * z(r, q);
            }
        // The divisor needs two values, and a zero spread would turn the column into NaN. The
        // values 1, 2, 3 have ss 2 and sd 1. The divisor is kept in scale because the residuals
        // are multiplied by it at the end.
        if (standardize && count > 1) {
            const double sd = std::sqrt(ss / (count - 1));
            if (sd > 0) {
                scale[q] = sd;
                z.col(q) /= sd;
            }
        }
    }
    return z;
}

} // namespace

PatternModelResult computePatternModel(const Eigen::MatrixXd& analysed, const Eigen::MatrixXd& patterns,
                                       const std::vector<bool>& weighted,
                                       const PatternModelOptions& options) {
    const Eigen::Index n = analysed.rows();
    const Eigen::Index m = analysed.cols();
    const Eigen::Index k = patterns.cols();
    PatternModelResult out = emptyResult(n, m, k);
    if (m == 0 || k == 0 || patterns.rows() != n || weighted.size() != static_cast<size_t>(k)) return out;

    bool anyWeighted = false;
    for (bool w : weighted)
        anyWeighted = anyWeighted || w;
    // Width and exponent are looked at only if some pattern is weighted. The negated test also
    // catches NaN.
    if (anyWeighted && !(options.width > 0 && std::isfinite(options.width) && options.exponent >= 0 &&
                         std::isfinite(options.exponent))) {
        out.failure = PatternFailure::BadWeighting;
        return out;
    }

    // The objects that take part: an analysed value and a pattern value.
    std::vector<Eigen::Index> rows;
    for (Eigen::Index i = 0; i < n; ++i) {
        int values = 0;
        for (Eigen::Index q = 0; q < m; ++q)
            if (!isMissing(analysed(i, q))) ++values;
        bool pattern = false;
        for (Eigen::Index j = 0; j < k && !pattern; ++j)
            pattern = !isMissing(patterns(i, j));
        // One present pattern out of several is enough; the object's other scores stay NaN and the
        // sums below skip them.
        if (values > 0 && pattern) {
            rows.push_back(i);
            out.counts[i] = values;
        }
    }
    const Eigen::Index u = static_cast<Eigen::Index>(rows.size());
    // With k = 2 four objects are needed, which leaves a column without gaps 4 - 2 - 1 = 1 degree
    // of freedom.
    if (u < k + 2) {
        out.failure = PatternFailure::TooFewObjects;
        return out;
    }

    Eigen::VectorXd scale;
    const Eigen::MatrixXd z = workingValues(analysed, rows, options.standardize, scale);

    Eigen::VectorXd w = Eigen::VectorXd::Ones(u);
    if (anyWeighted) {
        // omegaWeights divides by the number of present cells in a row; the selection above
        // ensures that each row of z has one.
        const OmegaWeights omega =
            omegaWeights(z, options.width, options.exponent, options.maxCentreIterations);
        if (!omega.settled) {
            out.failure = PatternFailure::NoConvergence;
            return out;
        }
        w = omega.weights;
    }
    for (Eigen::Index r = 0; r < u; ++r)
        out.weights[rows[r]] = w[r];

    // The score vectors.
    Eigen::MatrixXd t = Eigen::MatrixXd::Constant(u, k, kNaN);
    for (Eigen::Index j = 0; j < k; ++j) {
        Eigen::VectorXd s(u);
        for (Eigen::Index r = 0; r < u; ++r)
            s[r] = patterns(rows[r], j);
        if (weighted[static_cast<size_t>(j)]) {
            // Pattern values 2 and 5 with weights 1 and 0.5 have the weighted mean 4.5 / 1.5 = 3,
            // which gives the scores -1 and 1. They already sum to 0, so the centring below takes
            // off no more than rounding.
            double sw = 0, swp = 0;
            for (Eigen::Index r = 0; r < u; ++r)
                if (!isMissing(s[r])) {
                    sw += w[r];
                    swp += w[r] * s[r];
                }
            const double wmean = sw > 0 ? swp / sw : 0;
            for (Eigen::Index r = 0; r < u; ++r)
                if (!isMissing(s[r])) s[r] = w[r] * (s[r] - wmean);
        }
        // Taken before centring, as the measure for what is left later: a constant pattern 5, 5, 5
        // starts with 75 and ends at 0.
        double rawSs = 0, sum = 0;
        int count = 0;
        for (Eigen::Index r = 0; r < u; ++r)
            if (!isMissing(s[r])) {
                rawSs += s[r] * s[r];
                sum += s[r];
                ++count;
            }
        if (count < 2) {
            out.failure = PatternFailure::Vanished;
            return out;
        }
        const double mean = sum / count;
        for (Eigen::Index r = 0; r < u; ++r)
            if (!isMissing(s[r])) s[r] -= mean;
        // Each pass works on s as the previous one left it. An object that lacks the earlier score
        // keeps its value.
        for (Eigen::Index l = 0; l < j; ++l) {
            const Eigen::VectorXd tl = t.col(l);
            double num = 0, den = 0;
            for (Eigen::Index r = 0; r < u; ++r)
                if (!isMissing(s[r]) && !isMissing(tl[r])) {
                    num += s[r] * tl[r];
                    den += tl[r] * tl[r];
                }
            if (!(den > 0)) continue;
            const double c = num / den;
            for (Eigen::Index r = 0; r < u; ++r)
                if (!isMissing(s[r]) && !isMissing(tl[r])) s[r] -= c * tl[r];
        }
        double left = 0, sum2 = 0;
        for (Eigen::Index r = 0; r < u; ++r)
            if (!isMissing(s[r])) {
                left += s[r] * s[r];
                sum2 += s[r];
            }
        // With missing scores, removal over the shared objects alone can move the mean away from
        // 0, so the standard deviation is taken about a fresh mean.
        const double mean2 = sum2 / count;
        double ss = 0;
        for (Eigen::Index r = 0; r < u; ++r)
            if (!isMissing(s[r])) ss += (s[r] - mean2) * (s[r] - mean2);
        const double sd = std::sqrt(ss / (count - 1));
        // A multiple of an earlier pattern leaves only rounding here; scaled to unit deviation,
        // that noise would pass for a latent variable. The negated comparisons make NaN fail too.
        if (!(left > kVanishing * rawSs) || !(sd > 0)) {
            out.failure = PatternFailure::Vanished;
            return out;
        }
        t.col(j) = s / sd;
    }
    // Reached only when all k scores exist, so a failed model shows no scores although counts and
    // weights may be filled.
    for (Eigen::Index r = 0; r < u; ++r)
        out.scores.row(rows[r]) = t.row(r);

    // Each analysed column fitted on the scores in turn: with orthogonal
    // scores the coefficient of j does not depend on the later ones, and the
    // residual after j is the least-squares residual on the first j.
    for (Eigen::Index q = 0; q < m; ++q) {
        Eigen::VectorXd e = z.col(q);
        double tss = 0;
        int values = 0;
        for (Eigen::Index r = 0; r < u; ++r)
            if (!isMissing(e[r])) {
                tss += e[r] * e[r];
                ++values;
            }
        const int df = values - static_cast<int>(k) - 1;
        // With k = 2 a column of three values has df 0 and is skipped, keeping its entries from
        // emptyResult.
        if (df <= 0 || !(tss > 0)) continue;
        out.fitted[static_cast<size_t>(q)] = true;
        out.df[q] = df;
        out.tss[q] = tss;
        for (Eigen::Index j = 0; j < k; ++j) {
            const Eigen::VectorXd tj = t.col(j);
            // Over the objects having the value and the score.
            double num = 0, den = 0;
            for (Eigen::Index r = 0; r < u; ++r)
                if (!isMissing(e[r]) && !isMissing(tj[r])) {
                    num += e[r] * tj[r];
                    den += tj[r] * tj[r];
                }
            const double b = den > 0 ? num / den : 0;
            // Objects without score j keep their residual but still count in rss, so the sum
            // covers the same objects for every j. For e = 2, 0, -2 and scores 1, 0, -1, b is 4 /
            // 2 = 2 and rss falls from 8 to 0.
            double rss = 0;
            for (Eigen::Index r = 0; r < u; ++r)
                if (!isMissing(e[r])) {
                    if (!isMissing(tj[r])) e[r] -= b * tj[r];
                    rss += e[r] * e[r];
                }
            out.coefficients(q, j) = b;
            out.rss(q, j) = rss;
        }
        for (Eigen::Index r = 0; r < u; ++r)
            if (!isMissing(e[r])) out.residuals(rows[r], q) = e[r] * scale[q];
    }
    // Success does not depend on a column having been fitted; that is told by fitted.
    out.failure = PatternFailure::None;
    return out;
}

} // namespace tabulo::latcore
