#include "outside/latcore/core/Pls.h"

#include "outside/latcore/core/Block.h"
#include "shared/numerics/BlockProducts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tabulo::latcore {

namespace {

// Present cells as a mask and the values with zeros in the missing cells.
void split(const Eigen::MatrixXd& a, Eigen::MatrixXd& values, Eigen::MatrixXd& mask) {
    values.resize(a.rows(), a.cols());
    mask.resize(a.rows(), a.cols());
    for (Eigen::Index j = 0; j < a.cols(); ++j)
        for (Eigen::Index i = 0; i < a.rows(); ++i) {
            const bool present = !isMissing(a(i, j));
            mask(i, j) = present ? 1.0 : 0.0;
            values(i, j) = present ? a(i, j) : 0.0;
        }
}

// Least-squares coefficients of a against v per column over the present
// cells: sum(a v) / sum(v^2), 0 where no present cell carries weight.
Eigen::VectorXd regressColumns(const Eigen::MatrixXd& a, const Eigen::MatrixXd& mask,
                               const Eigen::VectorXd& v) {
    const Eigen::VectorXd num = a.transpose() * v;
    const Eigen::VectorXd den = mask.transpose() * v.cwiseAbs2();
    Eigen::VectorXd out(a.cols());
    for (Eigen::Index j = 0; j < a.cols(); ++j)
        out[j] = den[j] > 0 ? num[j] / den[j] : 0.0;
    return out;
}

// The same per row against a column vector.
Eigen::VectorXd regressRows(const Eigen::MatrixXd& a, const Eigen::MatrixXd& mask, const Eigen::VectorXd& v) {
    const Eigen::VectorXd num = a * v;
    const Eigen::VectorXd den = mask * v.cwiseAbs2();
    Eigen::VectorXd out(a.rows());
    for (Eigen::Index i = 0; i < a.rows(); ++i)
        out[i] = den[i] > 0 ? num[i] / den[i] : 0.0;
    return out;
}

// The components found so far, over the objects and used columns that take part.
struct PlsFactors {
    PlsFactors(Eigen::Index n, Eigen::Index mx, Eigen::Index my, int a)
        : t(n, a), u(n, a), w(mx, a), p(mx, a), c(my, a) {}
    Eigen::MatrixXd t, u, w, p, c;
};

// Keeps component k with one sign for the whole component, fixed by its X loadings.
void keepComponent(PlsFactors& f, int k, Eigen::VectorXd& w, Eigen::VectorXd& t, Eigen::VectorXd& c,
                   Eigen::VectorXd& u, Eigen::VectorXd& p) {
    Eigen::Index at = 0;
    p.cwiseAbs().maxCoeff(&at);
    if (p[at] < 0) {
        p = -p;
        w = -w;
        t = -t;
        c = -c;
        u = -u;
    }
    f.t.col(k) = t;
    f.u.col(k) = u;
    f.w.col(k) = w;
    f.p.col(k) = p;
    f.c.col(k) = c;
}

// Weights and loadings of the used columns at their places among all columns (0 elsewhere).
void spreadLoadings(const PlsFactors& f, const PreparedBlock& bx, const PreparedBlock& by, Eigen::Index xCols,
                    Eigen::Index yCols, PlsResult& out) {
    const Eigen::Index a = f.t.cols();
    out.xWeights = Eigen::MatrixXd::Zero(xCols, a);
    out.xLoadings = Eigen::MatrixXd::Zero(xCols, a);
    out.yLoadings = Eigen::MatrixXd::Zero(yCols, a);
    for (size_t j = 0; j < bx.usedColumns.size(); ++j) {
        out.xWeights.row(bx.usedColumns[j]) = f.w.row(static_cast<Eigen::Index>(j));
        out.xLoadings.row(bx.usedColumns[j]) = f.p.row(static_cast<Eigen::Index>(j));
    }
    for (size_t j = 0; j < by.usedColumns.size(); ++j)
        out.yLoadings.row(by.usedColumns[j]) = f.c.row(static_cast<Eigen::Index>(j));
}

// PLS2 of complete blocks in which every object takes part, without
// deflating copies of the blocks: with t_j the earlier scores (orthogonal)
// and p_j, c_j their loadings, the deflated blocks are E = X - T P' and
// F = Y - T C', so E'F = X'Y - P (T'Y), E w = X w - T (P'w),
// E't = X't - P (T't), F't = Y't - C (T't) and F c = Y c - T (C'c). X is
// read chunk by chunk, centred (and scaled) on the way, twice per component.
PlsResult completePls2(const Eigen::MatrixXd& x, const PreparedBlock& bx, const PreparedBlock& by,
                       const Eigen::MatrixXd& y, int a) {
    PlsResult out;
    const Eigen::Index n = x.rows();
    const Eigen::Index mx = static_cast<Eigen::Index>(bx.usedColumns.size());
    const Eigen::Index my = static_cast<Eigen::Index>(by.usedColumns.size());
    Eigen::MatrixXd yc(n, my);
    preparedColumns(y, by, 0, yc);
    const Eigen::Index step = std::min(n, chunkLength(mx));
    Eigen::MatrixXd buffer(step, mx);
    Eigen::MatrixXd xty = Eigen::MatrixXd::Zero(mx, my);
    double totalX = 0;
    for (Eigen::Index first = 0; first < n; first += step) {
        const Eigen::Index count = std::min(step, n - first);
        auto chunk = buffer.topRows(count);
        preparedRows(x, bx, first, chunk);
        multiplyChunk(chunk, true, yc.middleRows(first, count), xty, true);
        totalX += chunk.squaredNorm();
    }

    PlsFactors f(n, mx, my, a);
    Eigen::MatrixXd &t = f.t, &u = f.u, &p = f.p, &c = f.c;
    Eigen::MatrixXd tty(a, my);
    Eigen::VectorXd xt(mx);
    for (int k = 0; k < a; ++k) {
        const auto tPrev = t.leftCols(k);
        const auto pPrev = p.leftCols(k);
        const auto cPrev = c.leftCols(k);
        const Eigen::MatrixXd cross = xty - pPrev * tty.topRows(k);
        Eigen::JacobiSVD<Eigen::MatrixXd> svd(cross, Eigen::ComputeThinU);
        if (!(svd.singularValues()[0] > 0)) {
            out.failure = Failure::ZeroVariance;
            return out;
        }
        Eigen::VectorXd wk = svd.matrixU().col(0);
        for (Eigen::Index first = 0; first < n; first += step) {
            const Eigen::Index count = std::min(step, n - first);
            auto chunk = buffer.topRows(count);
            preparedRows(x, bx, first, chunk);
            multiplyChunk(chunk, false, wk, t.block(first, k, count, 1), false);
        }
        Eigen::VectorXd tk = t.col(k) - tPrev * (pPrev.transpose() * wk);
        const double tt = tk.squaredNorm();
        const Eigen::VectorXd earlier = tPrev.transpose() * tk; // T't, rounding level
        Eigen::VectorXd ck = (yc.transpose() * tk - cPrev * earlier) / tt;
        Eigen::VectorXd uk = (yc * ck - tPrev * (cPrev.transpose() * ck)) / ck.squaredNorm();
        if (!(tt > kZeroVariance * totalX) || !(ck.squaredNorm() > 0)) {
            out.failure = Failure::ZeroVariance;
            return out;
        }
        xt.setZero();
        for (Eigen::Index first = 0; first < n; first += step) {
            const Eigen::Index count = std::min(step, n - first);
            auto chunk = buffer.topRows(count);
            preparedRows(x, bx, first, chunk);
            multiplyChunk(chunk, true, tk.segment(first, count), xt, true);
        }
        Eigen::VectorXd pk = (xt - pPrev * earlier) / tt;
        keepComponent(f, k, wk, tk, ck, uk, pk);
        tty.row(k) = (yc.transpose() * tk).transpose();
    }
    out.failure = Failure::None;
    out.xScores = t;
    out.yScores = u;
    spreadLoadings(f, bx, by, x.cols(), y.cols(), out);
    return out;
}

} // namespace

PlsResult computePls2(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y, const PlsOptions& options) {
    PlsResult out;
    const int a = options.components;
    // A block without columns has no rows to look at (and no data to point into).
    if (x.rows() != y.rows() || x.cols() == 0 || y.cols() == 0 || a < 1 || options.maxIterations < 1 ||
        !(options.tolerance > 0))
        return out;
    // Complete blocks in which every object takes part go the way that
    // builds no copies of them.
    if (options.route != Route::Nipals) {
        const PreparedBlock bx = prepareBlock(x, options.standardize, false);
        const PreparedBlock by = prepareBlock(y, options.standardize, false);
        const bool everyObject = bx.activeRows.size() == static_cast<size_t>(x.rows()) &&
                                 by.activeRows.size() == static_cast<size_t>(x.rows());
        if (everyObject && bx.completeOnActive && by.completeOnActive && !bx.usedColumns.empty() &&
            !by.usedColumns.empty()) {
            const Eigen::Index mx = static_cast<Eigen::Index>(bx.usedColumns.size());
            if (a > std::min<Eigen::Index>(x.rows() - 1, mx)) {
                out.failure = Failure::TooFewData;
            } else {
                out = completePls2(x, bx, by, y, a);
            }
            out.xUsed = bx.used;
            out.yUsed = by.used;
            out.xCells = bx.cells;
            out.yCells = by.cells;
            return out;
        }
    }
    // Objects with cells in both blocks take part; the blocks are centred
    // (and scaled) over these objects only.
    std::vector<int> rows;
    for (Eigen::Index i = 0; i < x.rows(); ++i) {
        const bool inX = (x.row(i).array() == x.row(i).array()).any(); // NaN != NaN
        const bool inY = (y.row(i).array() == y.row(i).array()).any();
        if (inX && inY) rows.push_back(static_cast<int>(i));
    }
    const Eigen::Index n = static_cast<Eigen::Index>(rows.size());
    Eigen::MatrixXd xs(n, x.cols()), ys(n, y.cols());
    for (Eigen::Index r = 0; r < n; ++r) {
        xs.row(r) = x.row(rows[r]);
        ys.row(r) = y.row(rows[r]);
    }
    const PreparedBlock bx = prepareBlock(xs, options.standardize);
    const PreparedBlock by = prepareBlock(ys, options.standardize);
    out.xUsed = bx.used;
    out.yUsed = by.used;
    out.xCells = Eigen::VectorXi::Zero(x.rows());
    out.yCells = Eigen::VectorXi::Zero(x.rows());
    for (Eigen::Index r = 0; r < n; ++r) {
        out.xCells[rows[r]] = bx.cells[r];
        out.yCells[rows[r]] = by.cells[r];
    }
    if (bx.usedColumns.empty() || by.usedColumns.empty()) return out;

    const Eigen::Index mx = static_cast<Eigen::Index>(bx.usedColumns.size());
    const Eigen::Index my = static_cast<Eigen::Index>(by.usedColumns.size());
    if (a > std::min<Eigen::Index>(n - 1, mx)) {
        out.failure = Failure::TooFewData;
        return out;
    }
    Eigen::MatrixXd xc(n, mx), yc(n, my);
    for (Eigen::Index r = 0; r < n; ++r) {
        for (Eigen::Index j = 0; j < mx; ++j)
            xc(r, j) = bx.data(r, bx.usedColumns[j]);
        for (Eigen::Index j = 0; j < my; ++j)
            yc(r, j) = by.data(r, by.usedColumns[j]);
    }
    Eigen::MatrixXd ex, mxk, ey, myk;
    split(xc, ex, mxk);
    split(yc, ey, myk);
    const bool complete = (mxk.array() > 0).all() && (myk.array() > 0).all();
    const bool direct = complete && options.route != Route::Nipals;
    const double totalX = ex.squaredNorm();

    PlsFactors f(n, mx, my, a);
    const Eigen::MatrixXd &t = f.t, &u = f.u;
    for (int k = 0; k < a; ++k) {
        Eigen::VectorXd wk, tk, ck, uk;
        if (direct) {
            const Eigen::MatrixXd cross = ex.transpose() * ey;
            Eigen::JacobiSVD<Eigen::MatrixXd> svd(cross, Eigen::ComputeThinU);
            if (!(svd.singularValues()[0] > 0)) {
                out.failure = Failure::ZeroVariance;
                return out;
            }
            wk = svd.matrixU().col(0);
            tk = ex * wk;
            ck = regressColumns(ey, myk, tk);
            uk = regressRows(ey, myk, ck);
        } else {
            Eigen::Index start = 0;
            ey.colwise().squaredNorm().maxCoeff(&start);
            uk = ey.col(start);
            tk = Eigen::VectorXd::Zero(n);
            bool converged = false;
            for (int it = 0; it < options.maxIterations && !converged; ++it) {
                wk = regressColumns(ex, mxk, uk);
                const double norm = wk.norm();
                if (!(norm > 0) || !std::isfinite(norm)) {
                    out.failure = Failure::ZeroVariance;
                    return out;
                }
                wk /= norm;
                const Eigen::VectorXd tNew = regressRows(ex, mxk, wk);
                ck = regressColumns(ey, myk, tNew);
                uk = regressRows(ey, myk, ck);
                converged =
                    (tNew - tk).squaredNorm() <= options.tolerance * options.tolerance * tNew.squaredNorm();
                tk = tNew;
            }
            if (!converged) {
                out.failure = Failure::NoConvergence;
                return out;
            }
        }
        if (!(tk.squaredNorm() > kZeroVariance * totalX) || !(ck.squaredNorm() > 0)) {
            out.failure = Failure::ZeroVariance;
            return out;
        }
        Eigen::VectorXd pk = regressColumns(ex, mxk, tk);
        keepComponent(f, k, wk, tk, ck, uk, pk);
        ex -= (tk * pk.transpose()).cwiseProduct(mxk);
        ey -= (tk * ck.transpose()).cwiseProduct(myk);
    }

    out.failure = Failure::None;
    out.xScores = Eigen::MatrixXd::Constant(x.rows(), a, kNaN);
    out.yScores = Eigen::MatrixXd::Constant(x.rows(), a, kNaN);
    for (Eigen::Index r = 0; r < n; ++r) {
        out.xScores.row(rows[r]) = t.row(r);
        out.yScores.row(rows[r]) = u.row(r);
    }
    spreadLoadings(f, bx, by, x.cols(), y.cols(), out);
    return out;
}

} // namespace tabulo::latcore
