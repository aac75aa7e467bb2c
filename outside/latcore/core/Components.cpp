#include "outside/latcore/core/Components.h"

#include "outside/latcore/core/Block.h"
#include "shared/numerics/BlockProducts.h"

#include <algorithm>
#include <cmath>

namespace tabulo::latcore {

namespace {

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
    } else {
        // The cross product of the smaller side; its leading eigenvectors are
        // the loadings (of the columns' side directly, of the objects' side
        // through X').
        const bool ofColumns = m <= n;
        Eigen::MatrixXd c = Eigen::MatrixXd::Zero(ofColumns ? m : n, ofColumns ? m : n);
        addLowerCrossProduct(xw, ofColumns, c);
        const Eigenpairs eig = leadingEigenpairs(c, a);
        lambda = eig.values;
        if (ofColumns) {
            p = eig.vectors;
        } else {
            p.noalias() = xw.transpose() * eig.vectors;
            for (int k = 0; k < a; ++k) {
                const double norm = p.col(k).norm();
                if (norm > 0) p.col(k) /= norm;
            }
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

// The failure that the block's shape and the options give before any work.
Failure checkShape(Eigen::Index n, Eigen::Index m, const ComponentOptions& options) {
    const int a = options.components;
    if (a < 1 || n == 0 || m == 0 || options.maxIterations < 1 || !(options.tolerance > 0))
        return Failure::BadInput;
    if (a > std::min<Eigen::Index>(n - 1, m)) return Failure::TooFewData;
    return Failure::None;
}

} // namespace

bool takesCrossProduct(Eigen::Index rows, Eigen::Index cols) {
    return rows * cols > kSvdCells;
}

Components extractComponentsOfCompleteBlock(const Eigen::MatrixXd& raw, const PreparedBlock& block,
                                            const ComponentOptions& options) {
    Components out;
    const int a = options.components;
    const Eigen::Index n = raw.rows();
    const Eigen::Index m = static_cast<Eigen::Index>(block.usedColumns.size());
    out.failure = checkShape(n, m, options);
    if (!out.ok()) return out;
    // The cross product of the smaller side, summed chunk by chunk through
    // one buffer.
    const bool ofColumns = m <= n;
    Eigen::MatrixXd c = Eigen::MatrixXd::Zero(ofColumns ? m : n, ofColumns ? m : n);
    const Eigen::Index rowStep = std::min(n, chunkLength(m)), colStep = std::min(m, chunkLength(n));
    Eigen::MatrixXd buffer = ofColumns ? Eigen::MatrixXd(rowStep, m) : Eigen::MatrixXd(n, colStep);
    if (ofColumns)
        for (Eigen::Index first = 0; first < n; first += rowStep) {
            auto chunk = buffer.topRows(std::min(rowStep, n - first));
            preparedRows(raw, block, first, chunk);
            addLowerCrossProduct(chunk, true, c);
        }
    else
        for (Eigen::Index first = 0; first < m; first += colStep) {
            auto chunk = buffer.leftCols(std::min(colStep, m - first));
            preparedColumns(raw, block, first, chunk);
            addLowerCrossProduct(chunk, false, c);
        }
    const double total = c.diagonal().sum(); // the sum of squares of the prepared cells
    const Eigenpairs eig = leadingEigenpairs(c, a);
    c.resize(0, 0);
    for (int k = 0; k < a; ++k)
        if (!(eig.values[k] > kZeroVariance * total)) {
            out.failure = Failure::ZeroVariance;
            return out;
        }
    // Loadings (of the objects' side through X'), then the scores t = X p.
    Eigen::MatrixXd p(m, a);
    out.scores.resize(n, a);
    if (ofColumns) {
        p = eig.vectors;
        for (Eigen::Index first = 0; first < n; first += rowStep) {
            const Eigen::Index count = std::min(rowStep, n - first);
            auto chunk = buffer.topRows(count);
            preparedRows(raw, block, first, chunk);
            multiplyChunk(chunk, false, p, out.scores.middleRows(first, count), false);
        }
    } else {
        for (Eigen::Index first = 0; first < m; first += colStep) {
            const Eigen::Index count = std::min(colStep, m - first);
            auto chunk = buffer.leftCols(count);
            preparedColumns(raw, block, first, chunk);
            multiplyChunk(chunk, true, eig.vectors, p.middleRows(first, count), false);
        }
        for (int k = 0; k < a; ++k) {
            const double norm = p.col(k).norm();
            if (norm > 0) p.col(k) /= norm;
        }
        out.scores.setZero();
        for (Eigen::Index first = 0; first < m; first += colStep) {
            const Eigen::Index count = std::min(colStep, m - first);
            auto chunk = buffer.leftCols(count);
            preparedColumns(raw, block, first, chunk);
            multiplyChunk(chunk, false, p.middleRows(first, count), out.scores, true);
        }
    }
    out.loadings = p;
    out.explained.resize(a);
    double reproduced = 0;
    for (int k = 0; k < a; ++k) {
        normaliseSign(out.loadings.col(k), out.scores.col(k));
        reproduced += out.scores.col(k).squaredNorm();
        out.explained[k] = total > 0 ? std::min(1.0, reproduced / total) : 0.0;
    }
    return out;
}

Components extractComponents(const Eigen::MatrixXd& x, const Eigen::VectorXd& weights,
                             const ComponentOptions& options) {
    Components out;
    const Eigen::Index n = x.rows();
    const Eigen::Index m = x.cols();
    const bool badWeights = weights.size() != n || !(weights.array() >= 0).all() || !weights.allFinite();
    out.failure = badWeights ? Failure::BadInput : checkShape(n, m, options);
    if (!out.ok()) return out;
    const int a = options.components;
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
