#include "outside/latcore/core/Components.h"

#include "outside/latcore/core/Block.h"

#include <algorithm>
#include <cmath>

namespace tabulo::latcore {

namespace {

// A component whose variance is below this fraction of the block's total is
// taken as no component at all (it is rounding noise).
constexpr double kZeroVariance = 1e-12;
// Below this many cells the full singular value decomposition is cheap and
// the most accurate route; above it the cross-product matrix of the smaller
// side is decomposed.
constexpr Eigen::Index kSvdCells = 250000;

Components directRoute(const Eigen::MatrixXd& x, const Eigen::VectorXd& w, int a) {
    Components out;
    const Eigen::Index n = x.rows();
    const Eigen::Index m = x.cols();
    // Row weights enter the cross products as square roots; plain
    // components skip the weighted copy of a possibly large block.
    const bool weighted = (w.array() != 1.0).any();
    Eigen::MatrixXd weightedCopy;
    if (weighted) weightedCopy = w.array().sqrt().matrix().asDiagonal() * x;
    const Eigen::MatrixXd& xw = weighted ? weightedCopy : x;
    const double total = xw.squaredNorm();

    Eigen::VectorXd lambda(a);
    Eigen::MatrixXd p(m, a);
    if (n * m <= kSvdCells) {
        Eigen::BDCSVD<Eigen::MatrixXd> svd(xw, Eigen::ComputeThinV);
        lambda = svd.singularValues().head(a).array().square();
        p = svd.matrixV().leftCols(a);
    } else if (m <= n) {
        Eigen::MatrixXd c = Eigen::MatrixXd::Zero(m, m);
        c.selfadjointView<Eigen::Lower>().rankUpdate(xw.transpose());
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(c);
        for (int k = 0; k < a; ++k) {
            lambda[k] = eig.eigenvalues()[m - 1 - k];
            p.col(k) = eig.eigenvectors().col(m - 1 - k);
        }
    } else {
        Eigen::MatrixXd g = Eigen::MatrixXd::Zero(n, n);
        g.selfadjointView<Eigen::Lower>().rankUpdate(xw);
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(g);
        for (int k = 0; k < a; ++k) {
            lambda[k] = eig.eigenvalues()[n - 1 - k];
            p.col(k) = xw.transpose() * eig.eigenvectors().col(n - 1 - k);
            const double norm = p.col(k).norm();
            if (norm > 0) p.col(k) /= norm;
        }
    }
    for (int k = 0; k < a; ++k)
        if (!(lambda[k] > kZeroVariance * total)) {
            out.failure = Failure::ZeroVariance;
            return out;
        }
    out.scores = x * p;
    out.loadings = p;
    for (int k = 0; k < a; ++k)
        normaliseSign(out.loadings.col(k), out.scores.col(k));
    return out;
}

Components nipalsRoute(const Eigen::MatrixXd& x, const Eigen::VectorXd& w, int a,
                       const ComponentOptions& opt) {
    Components out;
    const Eigen::Index n = x.rows();
    const Eigen::Index m = x.cols();
    // Residual with zeros in the missing cells, and the mask of present cells.
    Eigen::MatrixXd mask(n, m);
    Eigen::MatrixXd r(n, m);
    for (Eigen::Index j = 0; j < m; ++j)
        for (Eigen::Index i = 0; i < n; ++i) {
            const bool present = !isMissing(x(i, j));
            mask(i, j) = present ? 1.0 : 0.0;
            r(i, j) = present ? x(i, j) : 0.0;
        }
    const double total = (w.asDiagonal() * r.cwiseAbs2()).sum();
    out.scores.resize(n, a);
    out.loadings.resize(m, a);
    for (int k = 0; k < a; ++k) {
        const Eigen::VectorXd colSs = r.cwiseAbs2().transpose() * w;
        if (!(colSs.sum() > kZeroVariance * total)) {
            out.failure = Failure::ZeroVariance;
            return out;
        }
        Eigen::Index start = 0;
        colSs.maxCoeff(&start);
        Eigen::VectorXd t = r.col(start);
        Eigen::VectorXd p(m);
        bool converged = false;
        for (int it = 0; it < opt.maxIterations && !converged; ++it) {
            const Eigen::VectorXd wt = w.cwiseProduct(t);
            const Eigen::VectorXd num = r.transpose() * wt;
            const Eigen::VectorXd den = mask.transpose() * wt.cwiseProduct(t);
            for (Eigen::Index j = 0; j < m; ++j)
                p[j] = den[j] > 0 ? num[j] / den[j] : 0.0;
            const double pn = p.norm();
            if (!(pn > 0) || !std::isfinite(pn)) {
                out.failure = Failure::ZeroVariance;
                return out;
            }
            p /= pn;
            const Eigen::VectorXd tNum = r * p;
            const Eigen::VectorXd tDen = mask * p.cwiseAbs2();
            Eigen::VectorXd tNew(n);
            for (Eigen::Index i = 0; i < n; ++i)
                tNew[i] = tDen[i] > 0 ? tNum[i] / tDen[i] : 0.0;
            const double change = (tNew - t).squaredNorm();
            converged = change <= opt.tolerance * opt.tolerance * tNew.squaredNorm();
            t = tNew;
        }
        if (!converged) {
            out.failure = Failure::NoConvergence;
            return out;
        }
        if (!(t.cwiseAbs2().dot(w) > kZeroVariance * total)) {
            out.failure = Failure::ZeroVariance;
            return out;
        }
        normaliseSign(p, t);
        out.scores.col(k) = t;
        out.loadings.col(k) = p;
        r -= (t * p.transpose()).cwiseProduct(mask);
    }
    return out;
}

} // namespace

Components extractComponents(const Eigen::MatrixXd& x, const Eigen::VectorXd& weights,
                             const ComponentOptions& options) {
    Components out;
    const int a = options.components;
    const Eigen::Index n = x.rows();
    const Eigen::Index m = x.cols();
    if (a < 1 || n == 0 || m == 0 || weights.size() != n || !(weights.array() >= 0).all() ||
        !weights.allFinite() || options.maxIterations < 1 || !(options.tolerance > 0)) {
        out.failure = Failure::BadInput;
        return out;
    }
    if (a > std::min<Eigen::Index>(n - 1, m)) {
        out.failure = Failure::TooFewData;
        return out;
    }
    bool complete = true;
    for (Eigen::Index j = 0; j < m && complete; ++j)
        for (Eigen::Index i = 0; i < n && complete; ++i)
            if (isMissing(x(i, j))) complete = false;
    Route route = options.route;
    if (route == Route::Automatic) route = complete ? Route::Direct : Route::Nipals;
    if (route == Route::Direct && !complete) route = Route::Nipals;
    out = route == Route::Direct ? directRoute(x, weights, a) : nipalsRoute(x, weights, a, options);
    if (!out.ok()) return out;

    // Fractions of the (unweighted) sum of squares of the present cells that
    // 1..k components reproduce. On complete data the loadings are
    // orthonormal and the scores are projections, so the residual sum of
    // squares after k components is the total less the scores' sums of squares.
    out.explained.resize(a);
    if (complete) {
        const double total = x.squaredNorm();
        double reproduced = 0;
        for (int k = 0; k < a; ++k) {
            reproduced += out.scores.col(k).squaredNorm();
            out.explained[k] = total > 0 ? std::min(1.0, reproduced / total) : 0.0;
        }
        return out;
    }
    Eigen::MatrixXd e(n, m);
    Eigen::MatrixXd mask(n, m);
    for (Eigen::Index j = 0; j < m; ++j)
        for (Eigen::Index i = 0; i < n; ++i) {
            const bool present = !isMissing(x(i, j));
            e(i, j) = present ? x(i, j) : 0.0;
            mask(i, j) = present ? 1.0 : 0.0;
        }
    const double total = e.squaredNorm();
    for (int k = 0; k < a; ++k) {
        e -= (out.scores.col(k) * out.loadings.col(k).transpose()).cwiseProduct(mask);
        out.explained[k] = total > 0 ? 1.0 - e.squaredNorm() / total : 0.0;
    }
    return out;
}

} // namespace tabulo::latcore
