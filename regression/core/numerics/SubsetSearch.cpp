#include "regression/core/numerics/SubsetSearch.h"

#include "outside/kelvra/core/LeastSquares.h"
#include "outside/quantix/core/Distributions.h"
#include "regression/core/numerics/BackwardElimination.h"

#include <Eigen/Dense>

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace tabulo::regression {

std::vector<SubsetMask> EnumerateSubsets(int candidates, int kmax) {
    std::vector<SubsetMask> out;
    if (candidates < 1 || candidates > 32 || kmax < 1) return out;
    std::uint64_t count = 0, binomial = 1; // the sum of C(candidates, 1..kmax)
    for (int k = 1; k <= std::min(kmax, candidates); ++k) {
        binomial = binomial * std::uint64_t(candidates - k + 1) / std::uint64_t(k);
        count += binomial;
    }
    out.reserve(size_t(std::min<std::uint64_t>(count, std::uint64_t(1) << 26)));
    const std::uint64_t end = std::uint64_t(1) << candidates;
    std::uint64_t v = 1;
    while (v < end) {
        if (std::popcount(v) <= kmax) {
            out.push_back(static_cast<SubsetMask>(v));
            ++v;
        } else {
            // Every value up to v + lowest bit - 1 keeps v's bits: skip them.
            v += v & (~v + 1);
        }
    }
    return out;
}

namespace {

constexpr double kCollinearPivot = 1e-11; // as the ordinary fit
constexpr int kMaxRows = 31;              // candidates + y of the shared factor
constexpr int kMaxCols = 6;               // a subset of up to five, and y

using SmallMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, kMaxRows, kMaxCols>;

// Mean with one correction pass, as the ordinary fit takes it.
double accurateMean(const Eigen::Ref<const Eigen::VectorXd>& v) {
    const double n = static_cast<double>(v.size());
    const double m = v.sum() / n;
    return m + (v.array() - m).sum() / n;
}

SubsetFit fromOrdinaryFit(const kelvra::RegressionResult& r) {
    SubsetFit f;
    f.err = r.err;
    if (r.err) return f;
    f.df = r.df;
    f.rss = r.rss;
    f.absT.resize(r.numUsedX);
    for (int k = 0; k < r.numUsedX; ++k)
        f.absT[k] = std::abs(r.b[k] / r.sdB[k]);
    return f;
}

// The fit of the last column of `r` on the columns `cols` of it, `r` the
// triangular factor of [Z yc] over n objects (Z centred, divided by the
// deviations): the least squares of the factor equal those of the objects.
SubsetFit fitOnFactor(const Eigen::Ref<const Eigen::MatrixXd>& r, const int* cols, int s, int n,
                      bool constantX, bool constantY) {
    SubsetFit f;
    if (n < s + 2) f.err = kelvra::kTooFewObjects;
    if (n < 1) f.err = kelvra::kNoObjects;
    if (f.err) return f;
    if (constantX) f.err = kelvra::kZeroSdX;
    if (constantY) f.err = kelvra::kZeroSdY;
    f.df = n - s - 1;
    if (f.err == 0 && f.df <= 0) f.err = kelvra::kNoDegreesOfFreedom;
    if (f.err) return f;

    const Eigen::Index m = r.rows();
    SmallMatrix a(m, s);
    for (int c = 0; c < s; ++c)
        a.col(c) = r.col(cols[c]);
    const Eigen::Matrix<double, Eigen::Dynamic, 1, 0, kMaxRows, 1> yr = r.col(r.cols() - 1);
    Eigen::ColPivHouseholderQR<SmallMatrix> qr(a);
    qr.setThreshold(kCollinearPivot);
    if (qr.rank() < s) {
        f.err = kelvra::kSingular;
        return f;
    }
    const Eigen::Matrix<double, Eigen::Dynamic, 1, 0, kMaxCols, 1> beta = qr.solve(yr);
    f.rss = (yr - a * beta).squaredNorm();
    const double sd = std::sqrt(f.rss / f.df);
    // sd(beta_k) = s ||row k of P R^-1||; the deviations of the columns cancel in t.
    using Small = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, kMaxCols, kMaxCols>;
    const Small ri =
        qr.matrixR().topLeftCorner(s, s).template triangularView<Eigen::Upper>().solve(Small::Identity(s, s));
    const Small pri = qr.colsPermutation() * ri;
    f.absT.resize(s);
    for (int k = 0; k < s; ++k)
        f.absT[k] = std::abs(beta[k] / (sd * pri.row(k).norm()));
    return f;
}

// Centres column `j` of `w` (n objects) and, with `scale`, divides it by its
// deviation; false (the column only centred) when the deviation is below 1e-35.
bool standardise(Eigen::Ref<Eigen::MatrixXd> w, Eigen::Index j, int n, bool scale = true) {
    auto col = w.col(j);
    col.array() -= accurateMean(col);
    const double sd = std::sqrt(col.squaredNorm() / (n - 1));
    if (!(sd >= kelvra::kZeroSd)) return false;
    if (scale) col /= sd;
    return true;
}

} // namespace

struct SubsetFitter::Impl {
    const Eigen::MatrixXd& x;
    const Eigen::VectorXd& y;
    bool complete = true; // every object has every cell
    bool shared = true;   // the fits come from the factor of the whole design
    // The whole design, when every object is complete: the triangular factor
    // of [Z yc], Z the candidates centred and divided by their deviations.
    Eigen::MatrixXd r;
    std::vector<char> constant; // candidates with a deviation below 1e-35
    bool constantY = false;
    int n = 0;
    // Objects whose cell is present, 64 to a word: y's, and each candidate's.
    std::vector<std::uint64_t> yPresent;
    std::vector<std::vector<std::uint64_t>> xPresent;
    mutable Eigen::MatrixXd buffer; // work space of the fits on own objects

    Impl(const Eigen::MatrixXd& xs, const Eigen::VectorXd& ys) : x(xs), y(ys) {
        complete = !x.hasNaN() && !y.hasNaN();
        const int k = static_cast<int>(x.cols());
        n = static_cast<int>(y.size());
        if (!complete) {
            auto present = [this](const auto& column) {
                std::vector<std::uint64_t> bits(size_t((n + 63) / 64), 0);
                for (int i = 0; i < n; ++i)
                    if (!std::isnan(column[i])) bits[size_t(i / 64)] |= std::uint64_t(1) << (i % 64);
                return bits;
            };
            yPresent = present(y);
            for (int j = 0; j < k; ++j)
                xPresent.push_back(present(x.col(j)));
        }
        shared = complete && k + 1 <= kMaxRows && n >= 2;
        if (!shared) return;
        Eigen::MatrixXd w(n, k + 1);
        w.leftCols(k) = x;
        w.col(k) = y;
        constant.assign(size_t(k), 0);
        for (int j = 0; j < k; ++j)
            constant[size_t(j)] = !standardise(w, j, n);
        constantY = !standardise(w, k, n, false);
        Eigen::HouseholderQR<Eigen::MatrixXd> qr(w);
        const int m = std::min(n, k + 1);
        r = qr.matrixQR().topRows(m).triangularView<Eigen::Upper>();
    }

    SubsetFit fitShared(SubsetMask subset) const {
        int cols[kMaxCols];
        int c = 0;
        bool constantX = false;
        for (int j = 0; j < static_cast<int>(constant.size()); ++j)
            if (subset >> j & 1u) {
                cols[c++] = j;
                constantX = constantX || constant[size_t(j)];
            }
        return fitOnFactor(r, cols, c, n, constantX, constantY);
    }

    SubsetFit fitOwnObjects(SubsetMask subset) const {
        std::vector<int> cols;
        for (int j = 0; j < static_cast<int>(x.cols()); ++j)
            if (subset >> j & 1u) cols.push_back(j);
        std::vector<int> rows;
        rows.reserve(size_t(n));
        if (complete) {
            for (int i = 0; i < n; ++i)
                rows.push_back(i);
        } else {
            for (size_t w = 0; w < yPresent.size(); ++w) {
                std::uint64_t bits = yPresent[w];
                for (int c : cols)
                    bits &= xPresent[size_t(c)][w];
                while (bits) {
                    rows.push_back(int(w * 64) + std::countr_zero(bits));
                    bits &= bits - 1;
                }
            }
        }
        const int m = static_cast<int>(rows.size());
        const int s = static_cast<int>(cols.size());
        if (s + 1 > kMaxCols) return fitOrdinary(rows, cols);
        if (m < s + 2) return fitOnFactor(Eigen::MatrixXd(), nullptr, s, m, false, false);
        // [Z yc] of the subset's own objects, factored in place in a buffer
        // that every fit reuses.
        if (buffer.rows() < n) buffer.resize(n, kMaxCols);
        Eigen::Map<Eigen::MatrixXd> w(buffer.data(), m, s + 1);
        for (int c = 0; c < s; ++c) {
            const double* column = x.col(cols[size_t(c)]).data();
            for (int r = 0; r < m; ++r)
                w(r, c) = column[rows[size_t(r)]];
        }
        for (int r = 0; r < m; ++r)
            w(r, s) = y[rows[size_t(r)]];
        bool constantX = false;
        for (int c = 0; c < s; ++c)
            constantX = !standardise(w, c, m) || constantX;
        const bool constantYHere = !standardise(w, s, m, false);
        Eigen::HouseholderQR<Eigen::Ref<Eigen::MatrixXd>> qr(w);
        const Eigen::MatrixXd factor =
            qr.matrixQR().topRows(std::min(m, s + 1)).triangularView<Eigen::Upper>();
        int index[kMaxCols];
        for (int c = 0; c < s; ++c)
            index[c] = c;
        return fitOnFactor(factor, index, s, m, constantX, constantYHere);
    }

    // The ordinary fit itself, for subsets too large for the small factors.
    SubsetFit fitOrdinary(const std::vector<int>& rows, const std::vector<int>& cols) const {
        Eigen::MatrixXd xs(rows.size(), cols.size());
        Eigen::VectorXd ys(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            ys[Eigen::Index(r)] = y[rows[r]];
            for (size_t c = 0; c < cols.size(); ++c)
                xs(Eigen::Index(r), Eigen::Index(c)) = x(rows[r], cols[c]);
        }
        return fromOrdinaryFit(kelvra::fitLeastSquares(xs, ys));
    }
};

SubsetFitter::SubsetFitter(const Eigen::MatrixXd& x, const Eigen::VectorXd& y)
    : m_impl(std::make_unique<Impl>(x, y)) {}

SubsetFitter::~SubsetFitter() = default;

bool SubsetFitter::everyObjectComplete() const {
    return m_impl->complete;
}

SubsetFit SubsetFitter::fit(SubsetMask subset) const {
    if (m_impl->shared && std::popcount(subset) + 1 <= kMaxCols) return m_impl->fitShared(subset);
    return m_impl->fitOwnObjects(subset);
}

namespace {

class Evaluator {
public:
    Evaluator(const std::vector<SubsetMask>& subsets, const SubsetFitter& fitter)
        : m_subsets(subsets), m_fitter(fitter), m_done(subsets.size(), 0) {
        m_out.outcomes.resize(subsets.size());
    }

    const SubsetOutcome& evaluate(size_t index) {
        if (m_done[index]) return m_out.outcomes[index];
        m_done[index] = 1;
        SubsetOutcome& o = m_out.outcomes[index];
        const SubsetMask subset = m_subsets[index];
        const SubsetFit f = m_fitter.fit(subset);
        ++m_out.fits;
        if (f.err || f.absT.size() == 0) return o;
        const WeakestRegressor weakest = weakestRegressor(f.absT);
        if (!weakest.dropped(quantile(f.df))) {
            o.valid = true;
            o.final = subset;
            o.criterion = f.rss / f.df;
            return o;
        }
        // The weakest candidate goes; what follows is the smaller subset's
        // own elimination. Losing the last regressor leaves no model.
        SubsetMask bit = subset;
        for (int k = 0; k < weakest.index; ++k)
            bit &= bit - 1;
        const SubsetMask smaller = subset & ~(bit & (~bit + 1));
        if (smaller == 0) return o;
        const auto it = std::lower_bound(m_subsets.begin(), m_subsets.end(), smaller);
        if (it == m_subsets.end() || *it != smaller) return o;
        const SubsetOutcome reached = evaluate(size_t(it - m_subsets.begin()));
        m_out.outcomes[index] = reached;
        return m_out.outcomes[index];
    }

    SubsetEvaluation take() { return std::move(m_out); }

private:
    double quantile(int df) {
        const auto it = m_quantiles.find(df);
        if (it != m_quantiles.end()) return it->second;
        return m_quantiles[df] = quantix::studentQuantile(0.975, df);
    }

    const std::vector<SubsetMask>& m_subsets;
    const SubsetFitter& m_fitter;
    std::vector<char> m_done;
    SubsetEvaluation m_out;
    std::unordered_map<int, double> m_quantiles;
};

} // namespace

SubsetEvaluation EvaluateSubsets(const std::vector<SubsetMask>& subsets, const SubsetFitter& fitter,
                                 const std::function<void(int done)>& progress) {
    Evaluator e(subsets, fitter);
    for (size_t i = 0; i < subsets.size(); ++i) {
        e.evaluate(i);
        if (progress && (i % 256 == 255 || i + 1 == subsets.size())) progress(static_cast<int>(i + 1));
    }
    return e.take();
}

void QuickSortCriterion(std::vector<double>& key, std::vector<int>& index, int lo, int hi) {
    const double pivot = key[size_t((lo + hi) / 2)];
    int i = lo, j = hi;
    do {
        while (key[size_t(i)] < pivot)
            ++i;
        while (key[size_t(j)] > pivot)
            --j;
        if (i <= j) {
            std::swap(key[size_t(i)], key[size_t(j)]);
            std::swap(index[size_t(i)], index[size_t(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) QuickSortCriterion(key, index, lo, j);
    if (i < hi) QuickSortCriterion(key, index, i, hi);
}

} // namespace tabulo::regression
