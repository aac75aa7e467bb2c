#include "latent/core/numerics/LatentRegression.h"

#include "outside/kelvra/core/LeastSquares.h"
#include "outside/quantix/Quantix.h"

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

ColumnFit fitColumn(const Eigen::VectorXd& y, const Eigen::MatrixXd& scores, bool tTest) {
    ColumnFit out;
    const Eigen::Index k = scores.cols();
    std::vector<Eigen::Index> rows;
    for (Eigen::Index i = 0; i < y.size(); ++i)
        if (!std::isnan(y[i])) rows.push_back(i);
    const Eigen::Index n = static_cast<Eigen::Index>(rows.size());
    Eigen::VectorXd yv(n);
    for (Eigen::Index r = 0; r < n; ++r)
        yv[r] = y[rows[r]];

    std::vector<Eigen::Index> active;
    for (Eigen::Index j = 0; j < k; ++j)
        active.push_back(j);
    kelvra::RegressionResult fit;
    int err = 0;
    for (;;) {
        Eigen::MatrixXd x(n, static_cast<Eigen::Index>(active.size()));
        for (size_t a = 0; a < active.size(); ++a)
            for (Eigen::Index r = 0; r < n; ++r)
                x(r, static_cast<Eigen::Index>(a)) = scores(rows[r], active[a]);
        fit = kelvra::fitLeastSquares(x, yv);
        err = fit.err;
        if (tTest && err == 0) {
            if (fit.numUsedX < 1)
                err = 10;
            else if (fit.numObj - fit.df - 2 < 0)
                err = 11;
        }
        if (err != 0 || fit.numUsedX < 1 || !tTest) break;
        if (!out.tTestStatistics) {
            out.tTestStatistics = true;
            out.tTestMean = fit.meanY;
            out.tTestSd = fit.sdY;
        }
        const double t = quantix::QzStudentCDFInv(0.975, fit.df);
        double smallest = 1e30;
        int weakest = -1;
        for (int i = 0; i < fit.numUsedX; ++i) {
            const double ti = std::abs(fit.b[i] / fit.sdB[i]);
            if (ti < smallest) {
                smallest = ti;
                weakest = i;
            }
        }
        if (weakest < 0 || smallest > t) break;
        active.erase(active.begin() + weakest);
    }
    if (err != 0 || fit.numUsedX < 1) return out;

    out.valid = true;
    out.b0 = fit.b0;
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

Eigen::VectorXd fittedValues(const ColumnFit& fit, const Eigen::MatrixXd& scores) {
    Eigen::VectorXd out(scores.rows());
    for (Eigen::Index i = 0; i < scores.rows(); ++i) {
        double v = fit.b0;
        for (Eigen::Index j = 0; j < fit.b.size(); ++j)
            if (!std::isnan(fit.b[j])) v += fit.b[j] * scores(i, j);
        out[i] = v;
    }
    return out;
}

std::optional<double> meanErrorOfPrediction(const Eigen::VectorXd& residuals,
                                            const Eigen::VectorXd& leverage) {
    double press = 0;
    int added = 0;
    bool invalid = false;
    for (Eigen::Index i = 0; i < residuals.size(); ++i) {
        const double e = residuals[i];
        if (std::isnan(e)) continue;
        const double h = leverage[i];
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
            if (!any) continue;
            const double v = s / static_cast<double>(n - 1);
            if (std::abs(v) > 0.1) out(a, b) = out(b, a) = v;
        }
    return out;
}

} // namespace tabulo::latent
