/*
 * Regresses columns on the scores of latent variables and judges the fits by leverages, a
 * prediction error and the covariances between residual columns. fitColumn and
 * ScoreRegression::fit differ in how the first least-squares fit is made; both hand it to
 * eliminateAndFinish, which drops weak latent variables one by one when the t test is asked for.
 * NaN marks what is missing: an object without a value is left out of a fit, and a NaN coefficient
 * stands for a dropped latent variable.
 */
#include "latent/core/numerics/LatentRegression.h"

#include "outside/kelvra/core/LeastSquares.h"
#include "outside/quantix/Quantix.h"
#include "shared/numerics/BlockProducts.h"

#include <cmath>
#include <limits>
#include <vector>

namespace tabulo::latent {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The sums run object by object in order, so the printed digits do not depend
// on how a vector library would split them.
Eigen::VectorXd leverages(const Eigen::MatrixXd& scores) {
    // With standardised scores z and R = z'z, the leverage of an object is 1/n plus its row of z
    // times the inverse of R times that row again. Scores (-1, 0, 1) of one latent variable have
    // mean 0, deviation 1 and R = 2, so the leverages are 1/3 + 1/2, 1/3 and 1/3 + 1/2, together
    // 2.
    const Eigen::Index u = scores.rows();
    const Eigen::Index k = scores.cols();
    Eigen::VectorXd mean = Eigen::VectorXd::Zero(k), sd = Eigen::VectorXd::Zero(k);
    for (Eigen::Index j = 0; j < k; ++j) {
        double s = 0;
        for (Eigen::Index i = 0; i < u; ++i)
            s += scores(i, j);
        mean[j] = u > 0 ? s / static_cast<double>(u) : 0;
        double ss = 0;
        for (Eigen::Index i = 0; i < u; ++i)
            ss += (scores(i, j) - mean[j]) * (scores(i, j) - mean[j]);
        sd[j] = u > 1 ? std::sqrt(ss / static_cast<double>(u - 1)) : 0;
    }
    Eigen::MatrixXd z(u, k);
    for (Eigen::Index j = 0; j < k; ++j)
        for (Eigen::Index i = 0; i < u; ++i)
            z(i, j) = sd[j] > 0 ? (scores(i, j) - mean[j]) / sd[j] : 0.0;

    Eigen::MatrixXd r(k, k);
    for (Eigen::Index a = 0; a < k; ++a)
        for (Eigen::Index b = a; b < k; ++b) {
            double s = 0;
            for (Eigen::Index i = 0; i < u; ++i)
                s += z(i, a) * z(i, b);
            r(a, b) = r(b, a) = s;
        }
    Eigen::MatrixXd inverse = r;
    // A latent variable without spread makes the matrix singular: the
    // pseudo-inverse keeps the leverages of the others.
    if (!kelvra::invertInPlace(inverse)) inverse = r.completeOrthogonalDecomposition().pseudoInverse();

    Eigen::VectorXd h(u);
    for (Eigen::Index i = 0; i < u; ++i) {
        double hi = 1.0 / static_cast<double>(u);
        for (Eigen::Index a = 0; a < k; ++a) {
            double w = 0;
            for (Eigen::Index b = 0; b < k; ++b)
                w += z(i, b) * inverse(a, b);
            hi += w * z(i, a);
        }
        h[i] = hi;
    }
    return h;
}

namespace {

// The fits of one column, the first one given: the t-test elimination and the
// result.
ColumnFit eliminateAndFinish(const Eigen::VectorXd& y, const Eigen::MatrixXd& scores, bool tTest,
                             kelvra::RegressionResult fit) {
    ColumnFit out;
    const Eigen::Index k = scores.cols();
    std::vector<Eigen::Index> rows; // the objects with a value, once the t test needs them
    // Entry i is the column of scores that belongs to coefficient i of the current fit; the list
    // shrinks with each elimination.
    std::vector<Eigen::Index> active;
    for (Eigen::Index j = 0; j < k; ++j)
        active.push_back(j);
    int err = 0;
    for (;;) {
        err = fit.err;
        // The codes 10 and 11 do not leave this function; like an error of the fit itself they end
        // the loop before valid is set.
        if (tTest && err == 0) {
            if (fit.numUsedX < 1)
                err = 10;
            else if (fit.numObj - fit.df - 2 < 0)
                err = 11;
        }
        if (err != 0 || fit.numUsedX < 1 || !tTest) break;
        // Taken from the first fit that passes the checks and kept, even when later eliminations
        // end without a valid fit.
        if (!out.tTestStatistics) {
            out.tTestStatistics = true;
            out.tTestMean = fit.meanY;
            out.tTestSd = fit.sdY;
        }
        // Two-sided 5 % limit, taken anew in each round because df changes as columns go; for 10
        // degrees of freedom it is 2.228.
        const double t = quantix::QzStudentCDFInv(0.975, fit.df);
        double smallest = 1e30;
        // A t value that is NaN or infinite fails the comparison below; if none passes it, weakest
        // stays -1 and the elimination ends.
        int weakest = -1;
        for (int i = 0; i < fit.numUsedX; ++i) {
            const double ti = std::abs(fit.b[i] / fit.sdB[i]);
            if (ti < smallest) {
                smallest = ti;
                weakest = i;
            }
        }
        if (weakest < 0 || smallest > t) break;
        // Only the weakest goes in one round, since the t values of the rest change once it is
        // gone. A t value equal to the limit is dropped too.
        active.erase(active.begin() + weakest);
        if (rows.empty())
            for (Eigen::Index i = 0; i < y.size(); ++i)
                if (!std::isnan(y[i])) rows.push_back(i);
        const Eigen::Index n = static_cast<Eigen::Index>(rows.size());
        Eigen::MatrixXd x(n, static_cast<Eigen::Index>(active.size()));
        Eigen::VectorXd yv(n);
        for (Eigen::Index r = 0; r < n; ++r) {
            yv[r] = y[rows[r]];
            for (size_t a = 0; a < active.size(); ++a)
                x(r, static_cast<Eigen::Index>(a)) = scores(rows[r], active[a]);
        }
        fit = kelvra::fitLeastSquares(x, yv);
    }
    if (err != 0 || fit.numUsedX < 1) return out;

    out.valid = true;
    out.b0 = fit.b0;
    // Coefficients return to their original columns: with k = 3 and active = (0, 2) the result is
    // (fit.b[0], NaN, fit.b[1]).
    out.b = Eigen::VectorXd::Constant(k, kNaN);
    for (size_t a = 0; a < active.size(); ++a)
        out.b[active[a]] = fit.b[static_cast<Eigen::Index>(a)];
    out.meanY = fit.meanY;
    out.sdY = fit.sdY;
    out.tss = fit.tss;
    out.rss = fit.rss;
    out.df = fit.df;
    return out;
}

} // namespace

ColumnFit fitColumn(const Eigen::VectorXd& y, const Eigen::MatrixXd& scores, bool tTest) {
    std::vector<Eigen::Index> rows;
    for (Eigen::Index i = 0; i < y.size(); ++i)
        if (!std::isnan(y[i])) rows.push_back(i);
    const Eigen::Index n = static_cast<Eigen::Index>(rows.size());
    Eigen::MatrixXd x(n, scores.cols());
    Eigen::VectorXd yv(n);
    for (Eigen::Index r = 0; r < n; ++r) {
        yv[r] = y[rows[r]];
        x.row(r) = scores.row(rows[r]);
    }
    return eliminateAndFinish(y, scores, tTest, kelvra::fitLeastSquares(x, yv));
}

// m_all serves columns without gaps; m_scores is needed for columns with gaps and for the refits
// of the elimination.
ScoreRegression::ScoreRegression(const Eigen::MatrixXd& scores) : m_scores(scores), m_all(scores) {}

ColumnFit ScoreRegression::fit(const Eigen::VectorXd& y, bool tTest) const {
    if (y.hasNaN()) return fitColumn(y, m_scores, tTest);
    return eliminateAndFinish(y, m_scores, tTest, m_all.fit(y));
}

Eigen::VectorXd fittedValues(const ColumnFit& fit, const Eigen::MatrixXd& scores) {
    Eigen::VectorXd out(scores.rows());
    for (Eigen::Index i = 0; i < scores.rows(); ++i) {
        double v = fit.b0;
        // Dropped latent variables count as coefficient 0; adding their NaN would spoil the whole
        // value.
        for (Eigen::Index j = 0; j < fit.b.size(); ++j)
            if (!std::isnan(fit.b[j])) v += fit.b[j] * scores(i, j);
        out[i] = v;
    }
    return out;
}

std::optional<double> meanErrorOfPrediction(const Eigen::VectorXd& residuals,
                                            const Eigen::VectorXd& leverage) {
    // The term e / (1 - h) is the residual the object would have if it were left out of the fit: e
    // = 0.5 with h = 0.75 gives 2 and adds 4.
    double press = 0;
    int added = 0;
    bool invalid = false;
    for (Eigen::Index i = 0; i < residuals.size(); ++i) {
        const double e = residuals[i];
        if (std::isnan(e)) continue;
        const double h = leverage[i];
        // One leverage that is missing or practically 1 voids the whole mean, not just this
        // object's share.
        if (std::isnan(h) || 1 - h <= 1e-15)
            invalid = true;
        else
            press += (e / (1 - h)) * (e / (1 - h));
        ++added;
    }
    if (invalid || added == 0) return std::nullopt;
    return press / added;
}

Eigen::MatrixXd residualCovariances(const Eigen::MatrixXd& residuals) {
    const Eigen::Index n = residuals.rows();
    const Eigen::Index m = residuals.cols();
    Eigen::MatrixXd out = Eigen::MatrixXd::Constant(m, m, kNaN);
    if (n < 2) return out;
    std::vector<Eigen::Index> present; // columns with at least one residual
    for (Eigen::Index c = 0; c < m; ++c)
        if (!residuals.col(c).array().isNaN().all()) present.push_back(c);
    if (present.empty()) return out;
    // The divisor is n - 1 over all objects, also for a pair with gaps. For n = 5 a sum of 2 gives
    // 0.5 and is kept; a sum of 0.2 gives 0.05 and leaves NaN, as the diagonal does.
    auto keep = [&](Eigen::Index a, Eigen::Index b, double s) {
        const double v = s / static_cast<double>(n - 1);
        if (std::abs(v) > 0.1) out(a, b) = out(b, a) = v;
    };

    // Large blocks whose columns all have residuals for the same objects:
    // one matrix product (a sum in another order: the same to rounding).
    std::vector<Eigen::Index> rows;
    for (Eigen::Index i = 0; i < n; ++i)
        if (!std::isnan(residuals(i, present[0]))) rows.push_back(i);
    // Counted in double so that large sizes do not overflow. 1000 objects and 100 columns give
    // exactly 1e7 and still go pair by pair; 101 columns can take the matrix product.
    const double work = static_cast<double>(rows.size()) * static_cast<double>(present.size()) *
                        static_cast<double>(present.size());
    bool sameObjects = work > 1e7;
    for (size_t c = 0; c < present.size() && sameObjects; ++c)
        sameObjects =
            (residuals.col(present[c]).array().isNaN() == residuals.col(present[0]).array().isNaN()).all();
    if (sameObjects) {
        // A complete block is its own matrix of residuals; else the present ones are gathered.
        const bool whole = rows.size() == static_cast<size_t>(n) && present.size() == static_cast<size_t>(m);
        Eigen::MatrixXd e;
        if (!whole) {
            e.resize(static_cast<Eigen::Index>(rows.size()), static_cast<Eigen::Index>(present.size()));
            for (size_t c = 0; c < present.size(); ++c)
                for (size_t r = 0; r < rows.size(); ++r)
                    e(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)) =
                        residuals(rows[r], present[c]);
        }
        const Eigen::MatrixXd& block = whole ? residuals : e;
        Eigen::MatrixXd products = Eigen::MatrixXd::Zero(block.cols(), block.cols());
        addLowerCrossProduct(block, true, products);
        // Only the lower triangle is read, so the larger index ib comes first; present turns
        // positions in the block back into columns of residuals.
        for (size_t ia = 0; ia < present.size(); ++ia)
            for (size_t ib = ia + 1; ib < present.size(); ++ib)
                keep(present[ia], present[ib],
                     products(static_cast<Eigen::Index>(ib), static_cast<Eigen::Index>(ia)));
        return out;
    }

    for (size_t ia = 0; ia < present.size(); ++ia)
        for (size_t ib = ia + 1; ib < present.size(); ++ib) {
            const Eigen::Index a = present[ia], b = present[ib];
            double s = 0;
            bool any = false;
            for (Eigen::Index i = 0; i < n; ++i) {
                const double ea = residuals(i, a), eb = residuals(i, b);
                if (!std::isnan(ea) && !std::isnan(eb)) {
                    s += ea * eb;
                    any = true;
                }
            }
            if (any) keep(a, b, s);
        }
    return out;
}

} // namespace tabulo::latent
