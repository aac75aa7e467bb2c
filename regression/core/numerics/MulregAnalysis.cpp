/*
 * Fits y on the candidate columns, ordinarily or with weights, and drops the weakest regressor
 * pass by pass until the rest stay; then it computes the statistics and per-object diagnostics of
 * the final model. The loop in run() selects complete rows, fits, tests and shortens the candidate
 * list, and finish() follows only when no error was recorded. The rows, data, weights and fit of
 * the current pass are kept in members, so finish() reads those of the last pass. Results and
 * error codes gather in one result object that is moved out at the end, so a run object serves a
 * single call.
 */
#include "regression/core/numerics/MulregAnalysis.h"

#include "outside/quantix/core/Distributions.h"
#include "regression/core/numerics/BackwardElimination.h"
#include "regression/core/numerics/WeightedRegression.h"

#include <Eigen/Dense>

#include <cmath>
#include <limits>

namespace tabulo::regression {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The objects whose cells are all present in `y` (unless null), `w` (unless
// null) and the candidate columns `cols` of `x`. One predicate for every fit
// of a run, its diagnostics, its residual table and its plot file.
std::vector<int> completeRows(const Eigen::VectorXd* y, const Eigen::VectorXd* w, const Eigen::MatrixXd& x,
                              const std::vector<int>& cols) {
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(x.rows()));
    for (Eigen::Index r = 0; r < x.rows(); ++r) {
        // A weight column of the wrong size counts as empty.
        bool complete = (!y || !std::isnan((*y)[r])) && (!w || (r < w->size() && !std::isnan((*w)[r])));
        for (size_t k = 0; k < cols.size() && complete; ++k)
            complete = !std::isnan(x(r, cols[k]));
        if (complete) rows.push_back(static_cast<int>(r));
    }
    return rows;
}

// Row r of the result is object rows[r] and column k is cols[k]; positions in a fit are translated
// back through these two lists.
Eigen::MatrixXd gather(const Eigen::MatrixXd& x, const std::vector<int>& rows, const std::vector<int>& cols) {
    Eigen::MatrixXd out(rows.size(), cols.size());
    for (size_t k = 0; k < cols.size(); ++k)
        for (size_t r = 0; r < rows.size(); ++r)
            out(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(k)) = x(rows[r], cols[k]);
    return out;
}

Eigen::VectorXd gather(const Eigen::VectorXd& v, const std::vector<int>& rows) {
    Eigen::VectorXd out(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        out[static_cast<Eigen::Index>(r)] = v[rows[r]];
    return out;
}

// The multiple correlation coefficient of each column of `x` with the
// others, from one factorisation: 1 - R_j^2 = 1 / ((n - 1) (Z'Z)^-1_jj) with
// Z the centred columns divided by their deviations. False when a column is
// constant, the columns are not of full rank or a regression would have no
// degrees of freedom.
bool multipleCorrelations(const Eigen::MatrixXd& x, std::vector<double>& r) {
    const Eigen::Index n = x.rows(), p = x.cols();
    // A column regressed on the p - 1 others and an intercept leaves n - p degrees of freedom, so
    // p = 3 needs at least 4 objects.
    if (n < p + 1 || p < 2) return false;
    Eigen::MatrixXd z = x.rowwise() - x.colwise().mean();
    for (Eigen::Index k = 0; k < p; ++k) {
        const double sd = std::sqrt(z.col(k).squaredNorm() / double(n - 1));
        // Written as a negation so that a NaN deviation is refused as well.
        if (!(sd >= 1e-35)) return false;
        z.col(k) /= sd;
    }
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(z);
    // Must be set before rank() is asked, which counts the pivots above this fraction of the
    // largest one.
    qr.setThreshold(1e-11);
    if (qr.rank() < p) return false;
    const Eigen::MatrixXd ri = qr.matrixR().topLeftCorner(p, p).triangularView<Eigen::Upper>().solve(
        Eigen::MatrixXd::Identity(p, p));
    // The factorisation is Z P = Q R, hence (Z'Z)^-1 = (P R^-1)(P R^-1)'. Its j-th diagonal
    // element is the squared norm of row j of P R^-1, with the permutation putting the rows back
    // into column order.
    const Eigen::MatrixXd pri = qr.colsPermutation() * ri;
    for (Eigen::Index j = 0; j < p; ++j) {
        const double vif = double(n - 1) * pri.row(j).squaredNorm();
        // A factor of 4 gives 1 - 1/4 = 0.75 and a correlation of 0.866. For uncorrelated columns
        // rounding can take the value slightly below 0, which the clamp below keeps out of the
        // root.
        const double r2 = 1 - 1 / vif;
        if (!std::isfinite(r2)) return false;
        r.push_back(std::sqrt(std::max(r2, 0.0)));
    }
    return true;
}

// One analysis; input and settings are held by reference and must outlive it.
class MulregRun {
public:
    MulregRun(const MulregInput& in, const MulregSettings& s) : m_in(in), m_s(s) {}

    MulregResult run() {
        std::vector<int> marked;
        for (int k = 0; k < m_in.x.cols(); ++k)
            marked.push_back(k);
        bool firstPass = true;
        while (true) {
            // A pass without a regressor is not fitted.
            if (marked.empty()) {
                // Reached when the last regressor was dropped or the input has no columns. The
                // code keeps finish() from running but, unlike that of a failed fit, is not added
                // to errorsShown.
                m_out.err = kNoRegressorLeft;
                break;
            }
            MulregPass& pass = m_out.passes.emplace_back();
            // Selected again for each pass, so an object that lacked only the dropped regressor's
            // cell returns to the fit.
            m_rows = completeRows(&m_in.y, weighted() ? &m_in.w : nullptr, m_in.x, marked);
            m_x = gather(m_in.x, m_rows, marked);
            m_y = gather(m_in.y, m_rows);
            // This fit is made in every mode: its error code ends the analysis before any
            // weighting, and its count of used regressors decides on the collinearity step.
            kelvra::RegressionResult ordinary = kelvra::fitLeastSquares(m_x, m_y);
            ++m_out.fits;
            if (ordinary.err) {
                m_out.errorsShown.push_back(ordinary.err);
                m_out.stoppedAtFirstRegression = true;
                m_out.err = ordinary.err;
                m_out.finalCandidates = marked;
                // Leaves without passing the end of the loop, which is why the final candidates
                // are stored here too.
                return std::move(m_out);
            }
            // The flag is cleared only by a pass with two or more used regressors, so collinearity
            // is examined at most once and not at all for a single regressor.
            if (firstPass && ordinary.numUsedX >= 2) {
                firstPass = false;
                if (const int err = collinearity(pass, marked)) {
                    fail(err);
                    break;
                }
            }
            if (m_s.mode == RegressionMode::Ordinary) {
                m_fit = std::move(ordinary);
            } else {
                const Eigen::VectorXd w = weighted() ? gather(m_in.w, m_rows) : Eigen::VectorXd();
                // The user's weights go in only in Weighted mode; another non-ordinary mode passes
                // null. Either way the weights returned are kept for the diagnostics in finish().
                WeightedFit weighted =
                    WeightedRegression(m_x, m_y, m_s.mode == RegressionMode::Weighted ? &w : nullptr);
                m_out.fits += weighted.passes;
                m_fit = std::move(weighted.fit);
                m_weights = std::move(weighted.weights);
                if (m_fit.err) {
                    fail(m_fit.err);
                    break;
                }
            }
            pass.hasTable = true;
            CoefficientTable& t = pass.table;
            t.candidates = marked;
            t.b0 = m_fit.b0;
            t.sdB0 = m_fit.sdB0;
            t.b = m_fit.b.head(m_fit.numUsedX);
            t.sdB = m_fit.sdB.head(m_fit.numUsedX);
            t.df = m_fit.df;
            t.q = quantix::studentQuantile(0.975, m_fit.df);
            // Without the t-test the limit is 0, so a regressor goes only when its |t| is 0 or
            // NaN. With 10 degrees of freedom the limit is about 2.23, and a |t| of 0.3 is
            // dropped.
            const double eliminationQ = m_s.tTest ? t.q : 0.0;
            const WeakestRegressor weakest = weakestRegressor(t.b, t.sdB);
            if (!weakest.dropped(eliminationQ)) break;
            // The index is a position in the marked list: with columns 0, 2, 5 and index 1, column
            // 2 goes and 0, 5 remain. The table took its copy of the list beforehand and still
            // names all three.
            pass.dropped = marked[weakest.index];
            marked.erase(marked.begin() + weakest.index);
        }
        m_out.finalCandidates = marked;
        if (m_out.err == 0) finish(marked);
        return std::move(m_out);
    }

private:
    bool weighted() const { return m_s.mode == RegressionMode::Weighted; }

    void fail(int err) {
        m_out.errorsShown.push_back(err);
        m_out.err = err;
    }

    // Each regressor on the others, over the objects whose regressor cells
    // are all present. Returns the code of a failed fit.
    int collinearity(MulregPass& pass, const std::vector<int>& marked) {
        pass.collinearityWritten = true;
        // The y and weight cells are ignored here, so this step can rest on more objects than the
        // fit of the same pass.
        const std::vector<int> rows = completeRows(nullptr, nullptr, m_in.x, marked);
        const Eigen::MatrixXd all = gather(m_in.x, rows, marked);
        std::vector<double> r;
        ++m_out.fits;
        if (!multipleCorrelations(all, r)) {
            // Not of full rank or a constant column: the fits one by one say
            // which error it is.
            r.clear();
            // The attempt is taken out of the count because each fit below counts itself: 4
            // regressors add at most 4 fits, not 5.
            --m_out.fits;
            const Eigen::Index p = all.cols();
            Eigen::MatrixXd others(all.rows(), p - 1);
            for (Eigen::Index j = 0; j < p; ++j) {
                // The target index c advances only on a copied column, so for j = 1 of 3 the
                // columns 0 and 2 end up side by side.
                for (Eigen::Index k = 0, c = 0; k < p; ++k)
                    if (k != j) others.col(c++) = all.col(k);
                const kelvra::RegressionResult fit = kelvra::fitLeastSquares(others, all.col(j));
                ++m_out.fits;
                if (fit.err) return fit.err;
                r.push_back(std::sqrt((fit.tss - fit.rss) / fit.tss));
            }
        }
        pass.collinearityCandidates = marked;
        pass.collinearity = r;
        return 0;
    }

    void finish(const std::vector<int>& marked);

    const MulregInput& m_in;
    const MulregSettings& m_s;
    MulregResult m_out;
    std::vector<int> m_rows; // objects of the current fit
    Eigen::MatrixXd m_x;
    Eigen::VectorXd m_y, m_weights;
    kelvra::RegressionResult m_fit;
};

void MulregRun::finish(const std::vector<int>& marked) {
    m_out.fit = m_fit;
    m_out.weights = m_weights;
    MulregStatistics& st = m_out.stats;
    const int n = m_fit.numObj, p = m_fit.numUsedX, df = m_fit.df;
    st.n = n;
    st.p = p;
    st.df = df;
    st.rss = m_fit.rss;
    st.tss = m_fit.sdY * m_fit.sdY * (n - 1);
    st.q = quantix::studentQuantile(0.975, df);

    const Eigen::VectorXd b = m_fit.b.head(p);
    Eigen::VectorXd yhat = m_x * b;
    yhat.array() += m_fit.b0;
    const Eigen::VectorXd e = m_y - yhat;

    if (m_s.diagnostics) {
        SameCellText sameText;
        // Without a callback the comparison stays empty. With one, positions within the fit are
        // translated into the object and column numbers of the input.
        if (m_in.sameCellText)
            sameText = [&](int a, int b, int k) {
                return m_in.sameCellText(m_rows[size_t(a)], m_rows[size_t(b)], marked[size_t(k)]);
            };
        st.pureError = PureErrorFromReplicates(m_y, identicalRowGroups(m_x, sameText));
        st.wald = ResidualAutocorrelationTest(e);
    }

    st.r2 = (st.tss - st.rss) / st.tss;
    // For n = 20, p = 2 and r2 = 0.8 this is 17 * 0.8 / (0.2 * 2) = 34.
    st.f = (n - p - 1) * st.r2 / ((1 - st.r2) * p);
    st.meanT2 = (b.array() / m_fit.sdB.head(p).array()).square().mean();
    const double ratio = st.f / st.meanT2;
    // For uncorrelated regressors in an ordinary fit F equals the mean squared t, so the ratio is
    // 1 and the measure 0; a ratio of 3 gives 2 / 4 = 0.5.
    st.multicollinearity = std::abs((ratio - 1) / (ratio + 1));
    st.residualSd = std::sqrt(st.rss / df);
    st.aic = n * std::log(st.rss / n) + 2 * (p + 1);

    // The weights are empty after an ordinary fit, so each use of them below depends on this flag.
    const bool isWeighted = m_s.mode != RegressionMode::Ordinary;
    const Eigen::VectorXd h =
        isWeighted ? ComputeWeightedLeverages(m_x, m_fit, m_weights) : ComputeLeverages(m_x, m_fit);

    // The prediction error divides by 1 - h, so a single object with a leverage of practically 1
    // makes it unavailable for the whole model.
    st.mepValid = ((1 - h.array()) > 1e-15).all();
    if (st.mepValid) st.mep = (e.array() / (1 - h.array())).square().sum() / n;
    st.fCritical = quantix::fisherQuantile(0.95, p, df);
    // Pure error is a divisor in the test, so replicates must show some spread. With rss 30, pure
    // error 10, df 12 and 4 pure-error degrees, the remaining 8 give F = 20 * 4 / (8 * 10) = 1.
    if (m_s.diagnostics && st.pureError.ssPe > 1e-10 && st.pureError.dfPe >= 1) {
        st.dfLof = df - st.pureError.dfPe;
        if (st.dfLof >= 1) {
            st.lackOfFitTested = true;
            st.fLof = (st.rss - st.pureError.ssPe) * st.pureError.dfPe / (st.dfLof * st.pureError.ssPe);
            st.fLofCritical = quantix::fisherQuantile(0.95, st.dfLof, st.pureError.dfPe);
        }
    }
    st.normality = NormalityChi2Test(e);

    // Residual diagnostics per object. The weighted modes studentise the
    // weighted residuals sqrt(w) e against their sum of squares.
    MulregObjects& o = m_out.objects;
    const Eigen::Index all = m_in.y.size();
    o.complete.assign(static_cast<size_t>(all), 0);
    // Arrays cover every input object, and NaN remains for those left out of the fit. It also
    // remains in eJK, dfk and dffits of a fitted object where the conditions below fail.
    for (Eigen::VectorXd* v : {&o.yhat, &o.e, &o.h, &o.eJK, &o.dffits, &o.dfk, &o.u})
        v->setConstant(all, kNaN);
    const Eigen::VectorXd u = normalScores(e);
    const double weightedRss = isWeighted ? (m_weights.array() * e.array().square()).sum() : st.rss;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Eigen::Index i = static_cast<Eigen::Index>(r);
        const int row = m_rows[r];
        o.complete[static_cast<size_t>(row)] = 1;
        o.yhat[row] = yhat[i];
        o.e[row] = e[i];
        o.h[row] = h[i];
        o.u[row] = u[i];
        const double ew = isWeighted ? std::sqrt(m_weights[i]) * e[i] : e[i];
        // In an ordinary fit this is (1 - h) times the residual sum of squares with the object
        // left out. With h = 0.5, rss = 10, e = 1 and df = 5, d is 4 and the jackknife residual is
        // sqrt(4 / 4) = 1.
        const double d = (1 - h[i]) * weightedRss - ew * ew;
        if (df >= 2 && d > 1e-70) {
            const double jk = ew * std::sqrt((df - 1) / d);
            o.eJK[row] = jk;
            o.anyJackknife = true;
            o.absJkMin = std::min(o.absJkMin, std::abs(jk));
            o.absJkMax = std::max(o.absJkMax, std::abs(jk));
            if (!(1 - h[i] <= 1e-35)) {
                o.dfk[row] = jk * jk * h[i] / (1 - h[i]);
                o.dffits[row] = std::sqrt(o.dfk[row]);
            }
        }
        o.yhatMin = std::min(o.yhatMin, yhat[i]);
        o.yhatMax = std::max(o.yhatMax, yhat[i]);
        o.hMin = std::min(o.hMin, h[i]);
        o.hMax = std::max(o.hMax, h[i]);
        if (p == 1) {
            o.xMin = std::min(o.xMin, m_x(i, 0));
            o.xMax = std::max(o.xMax, m_x(i, 0));
        }
    }
    if (p == 1) {
        // The spread of the regressor over the fitted objects.
        const double sxx = (m_x.col(0).array() - m_fit.meanX[0]).square().sum();
        o.hasBand = true;
        // Needs the loop above to be finished, since the band runs over the regressor's range
        // found there.
        o.band = confidenceBand(m_fit.b0, m_fit.b[0], m_fit.meanX[0], sxx, n, st.rss, df, o.xMin, o.xMax);
    }
}

} // namespace

// Input and settings need to live only for this call; the run that refers to them ends with it.
MulregResult analyseMulreg(const MulregInput& in, const MulregSettings& settings) {
    return MulregRun(in, settings).run();
}

} // namespace tabulo::regression
