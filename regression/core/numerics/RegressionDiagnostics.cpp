/*
 * Computes the checks made on a model once it is fitted, as free functions that take matrices,
 * vectors and fit values and keep no state between calls. Replicated settings take two steps: the
 * row grouping yields one group number per row, and the pure error sums the scatter of y within
 * those groups. Both kinds of leverage run through one blockwise helper and differ in centring,
 * intercept and weights. The autocorrelation and normality tests and the normal scores need just
 * the residuals, while the band of a straight line is built from the coefficients and sums passed
 * in.
 */
#include "regression/core/numerics/RegressionDiagnostics.h"

#include "outside/quantix/core/Distributions.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tabulo::regression {

// Sorting row numbers brings equal rows together, so rows are compared within a run instead of
// pairwise over the whole table. The values must not be NaN, since a NaN is unequal even to itself
// and would break both the ordering and the runs.
std::vector<int> identicalRowGroups(const Eigen::MatrixXd& x, const SameCellText& sameText) {
    const int n = static_cast<int>(x.rows());
    const int p = static_cast<int>(x.cols());
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto rowLess = [&](int a, int b) {
        for (int k = 0; k < p; ++k)
            if (x(a, k) != x(b, k)) return x(a, k) < x(b, k);
        // The tie-break by row number puts the earliest row of a run first, which is what makes a
        // group's leader its first row.
        return a < b;
    };
    auto sameValues = [&](int a, int b) {
        for (int k = 0; k < p; ++k)
            if (x(a, k) != x(b, k)) return false;
        return true;
    };
    auto sameTexts = [&](int a, int b) {
        for (int k = 0; k < p; ++k)
            if (!sameText(a, b, k)) return false;
        return true;
    };
    std::sort(order.begin(), order.end(), rowLess);
    // Runs of equal values, in row order within a run; the texts split a run
    // further. Each group is named by its first row.
    std::vector<int> leader(n);
    std::vector<int> leaders;
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && sameValues(order[i], order[j]))
            ++j;
        leaders.clear();
        for (int k = i; k < j; ++k) {
            const int r = order[k];
            int found = -1;
            // A row is compared with the leaders alone, so sameText has to behave as an
            // equivalence. Cells "1", "1.0", "1" in rows 0 to 2 give leaders 0 and 1, and row 2
            // joins row 0. Testing for an absent sameText first matters, because calling an empty
            // std::function throws.
            for (int l : leaders)
                if (!sameText || sameTexts(l, r)) {
                    found = l;
                    break;
                }
            if (found < 0) {
                leaders.push_back(r);
                found = r;
            }
            leader[r] = found;
        }
        i = j;
    }
    std::vector<int> groups(n), number(n, -1);
    int next = 0;
    // Walking the rows in table order, not sorted order, gives the numbering by first appearance:
    // values 5, 3, 5 have leaders 0, 1, 0 and become groups 0, 1, 0.
    for (int r = 0; r < n; ++r) {
        int& g = number[leader[r]];
        if (g < 0) g = next++;
        groups[r] = g;
    }
    return groups;
}

// Needs a group number for each y, without gaps, because the highest number plus one is taken as
// the number of groups. For y = 1, 3, 5 in groups 0, 0, 1 the means are 2 and 5, so ssPe = 2 and
// dfPe = 1; a group of one row adds nothing to either.
PureError PureErrorFromReplicates(const Eigen::VectorXd& y, const std::vector<int>& groups) {
    PureError out;
    const int n = static_cast<int>(y.size());
    const int g = groups.empty() ? 0 : *std::max_element(groups.begin(), groups.end()) + 1;
    std::vector<double> sum(g, 0.0);
    std::vector<int> size(g, 0);
    for (int r = 0; r < n; ++r) {
        sum[groups[r]] += y[r];
        ++size[groups[r]];
    }
    for (int r = 0; r < n; ++r) {
        const double d = y[r] - sum[groups[r]] / size[groups[r]];
        out.ssPe += d * d;
    }
    out.dfPe = n - g;
    return out;
}

double ResidualAutocorrelationTest(const Eigen::VectorXd& e) {
    const Eigen::Index m = e.size();
    double num = 0, den = 0;
    for (Eigen::Index i = 1; i < m; ++i) {
        num += e[i] * e[i - 1];
        // The last residual never enters the denominator. For e = 1, 2, 1 the sums are 4 and 5, so
        // r = 0.8 and W = 3 * 0.64 / 0.36, about 5.33. Fewer than two residuals leave 0/0, which
        // is NaN.
        den += e[i - 1] * e[i - 1];
    }
    const double r = num / den;
    return m * r * r / (1 - r * r);
}

namespace {

// h_i = w_i s_i' A s_i with s_i the scaled regressors of object i (the
// intercept column last when `intercept`), in blocks of objects so no
// temporary grows with the number of objects.
Eigen::VectorXd quadraticForms(const Eigen::MatrixXd& x, const Eigen::VectorXd& mean,
                               const Eigen::VectorXd& sd, const Eigen::MatrixXd& a, bool intercept,
                               const Eigen::VectorXd* weights) {
    constexpr Eigen::Index kBlock = 2048;
    const Eigen::Index n = x.rows(), p = x.cols(), q = p + (intercept ? 1 : 0);
    Eigen::VectorXd h(n);
    Eigen::MatrixXd s(kBlock, q), sa(kBlock, q);
    for (Eigen::Index start = 0; start < n; start += kBlock) {
        // The last block may be short: 5000 objects are taken as 2048, 2048 and 904 rows, hence
        // the head and topRows limits on the reused buffers.
        const Eigen::Index rows = std::min(kBlock, n - start);
        for (Eigen::Index k = 0; k < p; ++k)
            s.col(k).head(rows) = (x.col(k).segment(start, rows).array() - mean[k]) / sd[k];
        if (intercept) s.col(p).head(rows).setOnes();
        sa.topRows(rows).noalias() = s.topRows(rows) * a;
        // Multiplying elementwise and summing each row yields just the diagonal of S A S', so the
        // n x n product is never formed.
        h.segment(start, rows) = (sa.topRows(rows).array() * s.topRows(rows).array()).rowwise().sum();
    }
    if (weights) h.array() *= weights->array();
    return h;
}

} // namespace

Eigen::VectorXd ComputeLeverages(const Eigen::MatrixXd& x, const kelvra::RegressionResult& fit) {
    Eigen::VectorXd h =
        quadraticForms(x, fit.meanX.head(x.cols()), fit.sdX.head(x.cols()), fit.rinv, false, nullptr);
    // Centred regressors are orthogonal to the constant column, so the intercept's share of the
    // leverage is simply 1/n and can be added afterwards.
    h.array() += 1.0 / static_cast<double>(x.rows());
    return h;
}

Eigen::VectorXd ComputeWeightedLeverages(const Eigen::MatrixXd& x, const kelvra::RegressionResult& fit,
                                         const Eigen::VectorXd& weights) {
    // Scaled, not centred.
    const Eigen::VectorXd zero = Eigen::VectorXd::Zero(x.cols());
    // The intercept is a column of its own here, so no 1/n is added, and rinv must have one row
    // more than the regressors, with the intercept's last.
    return quadraticForms(x, zero, fit.sdX.head(x.cols()), fit.rinv, true, &weights);
}

NormalityTest NormalityChi2Test(const Eigen::VectorXd& residuals) {
    NormalityTest out;
    const int n = static_cast<int>(residuals.size());
    if (n < 4) return out;
    // Set ahead of the checks so that every early return below reports it; Done is assigned only
    // at the very end.
    out.outcome = NormalityTest::NotPossible;

    std::vector<double> z(residuals.data(), residuals.data() + n);
    std::sort(z.begin(), z.end());
    const double mean = std::accumulate(z.begin(), z.end(), 0.0) / n;
    double ss = 0;
    for (double v : z)
        ss += (v - mean) * (v - mean);
    const double s = std::sqrt(ss / (n - 1));
    if (!(s > 0) || !std::isfinite(s)) return out;
    for (double& v : z)
        v = (v - mean) / s;

    // The classes are laid out about the mean of the standardised values, 0
    // (the residuals' own mean is in other units: a far one would only add
    // empty classes).
    const double reach = std::max(-z.front(), z.back());
    // The 1e-5 keeps exact powers of ten from being floored one too low by rounding. For n = 20, 5
    // log10 n is about 6.5, so k = 6 and g = 7; g is odd for every k.
    const int k = static_cast<int>(std::floor(5 * std::log10(static_cast<double>(n)) + 1e-5));
    const int g = 2 * (k / 2) + 1;
    const int l = (n + 1) / 2;
    const double median = n % 2 ? z[l - 1] : (z[l - 1] + z[l]) / 2;
    // Taking the shorter side keeps a single far value from widening the classes. When the median
    // equals an extreme, as with many ties there, the width is 0 and the test ends as not
    // possible.
    const double halfRange = z.back() - median > median - z.front() ? median - z.front() : z.back() - median;
    const double h = 2 * halfRange / g;
    if (!(h > 0) || !std::isfinite(h) || !std::isfinite(reach)) return out;

    // Classes from the left, each as wide as h, until every value is counted:
    // the first ends at -reach, class c at -reach + (c - 1) h. Each bound is
    // formed directly, so the value at -reach falls into the second class
    // (bounds summed up class by class drift by ulps, and the first one lands
    // above -reach).
    std::vector<int> count;
    std::vector<double> upper;
    int counted = 0;
    // Bounds the loop when the width is tiny compared with the reach, as one distant outlier among
    // close values can make it.
    const int maxClasses = n + 2 * g;
    while (counted < n) {
        if (static_cast<int>(count.size()) >= maxClasses) return out;
        const double hi = -reach + static_cast<double>(count.size()) * h;
        int c = 0;
        // The comparison is strict and no value lies below -reach, so the first class stays empty,
        // yet it still counts towards the number of classes.
        while (counted < n && z[counted] < hi) {
            ++counted;
            ++c;
        }
        count.push_back(c);
        upper.push_back(hi);
    }
    const int classes = static_cast<int>(count.size());
    if (classes - 3 < 1) return out;

    // Mean and deviation are estimated again from the class midpoints, so the expected counts
    // below rest on the grouped data, not on 0 and 1.
    double mg = 0;
    for (int c = 0; c < classes; ++c)
        mg += count[c] * (upper[c] - h / 2);
    mg /= n;
    double sg = 0;
    for (int c = 0; c < classes; ++c) {
        const double d = upper[c] - h / 2 - mg;
        sg += count[c] * d * d;
    }
    sg = std::sqrt(sg / (n - 1));

    double chi2 = 0, below = 0;
    for (int c = 0; c < classes; ++c) {
        // The first class takes the whole lower tail and the last the whole upper tail, so the
        // class probabilities add up to 1.
        const double cdf = c + 1 < classes ? quantix::normalCdf(upper[c], mg, sg) : 1.0;
        const double pc = cdf - below;
        below = cdf;
        // A class with practically no probability is left out, since its expected count is the
        // divisor.
        if (std::abs(pc) > 1e-35) {
            const double d = count[c] - n * pc;
            chi2 += d * d / (n * pc);
        }
    }
    out.degreesOfFreedom = classes - 3;
    out.classCounts = count;
    out.chi2 = chi2;
    out.critical = quantix::chiSquareQuantile(0.95, out.degreesOfFreedom);
    if (!std::isfinite(chi2) || !std::isfinite(out.critical)) return out;
    out.outcome = NormalityTest::Done;
    return out;
}

Eigen::VectorXd normalScores(const Eigen::VectorXd& residuals) {
    const Eigen::Index n = residuals.size();
    std::vector<double> sorted(residuals.data(), residuals.data() + n);
    std::sort(sorted.begin(), sorted.end());
    Eigen::VectorXd u(n);
    for (Eigen::Index k = 0; k < n; ++k) {
        // The search in the sorted copy gives tied residuals one score, and results stay in object
        // order. For 5, 2, 5 the positions are 2, 1, 2 and the probabilities 0.5, 0.2, 0.5, so
        // both fives score 0. The probability stays strictly between 0 and 1, where the quantile
        // is finite.
        const auto below = std::lower_bound(sorted.begin(), sorted.end(), residuals[k]) - sorted.begin();
        const double i = static_cast<double>(below + 1);
        u[k] = quantix::normalQuantile((3 * i - 1) / (3 * static_cast<double>(n) + 1), 0, 1);
    }
    return u;
}

ConfidenceBand confidenceBand(double b0, double b1, double meanX, double sxx, int n, double rss, int df,
                              double xMin, double xMax) {
    constexpr int kSteps = 500;
    ConfidenceBand band;
    band.x.resize(kSteps + 1);
    band.upper.resize(kSteps + 1);
    band.lower.resize(kSteps + 1);
    const double dx = (xMax - xMin) / kSteps;
    const double f = quantix::fisherQuantile(0.95, 2, df);
    for (int k = 0; k <= kSteps; ++k) {
        const double x = k == 0 ? xMin : xMin + k * dx;
        const double d = x - meanX;
        // The band is narrowest at meanX, where only the 1/n term remains, and widens on both
        // sides. It needs sxx above 0 and df of at least 1.
        const double half = std::sqrt((d * d / sxx + 1.0 / n) * 2 * f * rss / df);
        band.x[k] = x;
        band.upper[k] = b0 + b1 * x + half;
        band.lower[k] = b0 + b1 * x - half;
    }
    return band;
}

} // namespace tabulo::regression
