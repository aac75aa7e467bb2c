/*
 * Inverts a square matrix in its own storage, reusing each eliminated pivot column for a column of
 * the inverse. Each step picks a pivot, moves its row onto the diagonal and clears the rest of the
 * column. The row exchanges are recorded on the way and replayed on the columns at the end, so
 * both loops depend on the same list. A singular matrix returns before that replay, with the
 * determinant still 0.
 */
#include "shared/numerics/GaussJordan.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tabulo {

namespace {

// True when (j1, k1) comes before (j2, k2) in the row-by-row search order.
bool searchedBefore(Eigen::Index j1, Eigen::Index k1, Eigen::Index j2, Eigen::Index k2) {
    return j1 < j2 || (j1 == j2 && k1 < k2);
}

} // namespace

GaussJordanResult invertGaussJordan(Eigen::MatrixXd& a, const GaussJordanPolicy& policy) {
    GaussJordanResult result;
    const Eigen::Index n = a.rows();
    const auto keep = [&policy](double v) { return policy.roundTrip ? policy.roundTrip(v) : v; };
    if (n == 0) {
        result.determinant = 1.0;
        return result;
    }
    if (n == 1 && policy.singleElementUnchecked) {
        result.determinant = a(0, 0);
        a(0, 0) = keep(1.0 / a(0, 0));
        return result;
    }

    // Entry i marks both row i and column i as used, because the exchange puts each pivot on the
    // diagonal; it only ever goes from 0 to 1.
    std::vector<int> pivotCount(static_cast<size_t>(n), 0);
    std::vector<std::pair<Eigen::Index, Eigen::Index>> exchanges(static_cast<size_t>(n));
    std::vector<double> factor(static_cast<size_t>(n));
    double det = 1.0;
    for (Eigen::Index step = 0; step < n; ++step) {
        // The search runs column by column (the storage order); the order
        // rule keeps the element the row-by-row search would find.
        double amax = 0.0;
        Eigen::Index irow = -1, icol = -1;
        for (Eigen::Index k = 0; k < n; ++k) {
            if (pivotCount[size_t(k)] != 0) continue;
            const double* column = a.col(k).data();
            for (Eigen::Index j = 0; j < n; ++j) {
                if (pivotCount[size_t(j)] == 1) continue;
                const double v = std::fabs(column[j]);
                bool better = v > amax;
                if (!better && v == amax) {
                    // With equal magnitudes at (0, 1) and (1, 0), this scan meets (1, 0) first.
                    // FirstFound then replaces it by (0, 1), which a row-by-row search reaches
                    // earlier; LastFound keeps (1, 0).
                    better = policy.tie == PivotTie::FirstFound
                                 ? irow >= 0 && searchedBefore(j, k, irow, icol)
                                 : irow < 0 || searchedBefore(irow, icol, j, k);
                }
                if (better) {
                    amax = v;
                    irow = j;
                    icol = k;
                }
            }
        }
        // NaN fails both comparisons in the search, so when only NaN is left, irow is still -1 and
        // the step ends here.
        if (irow < 0 || !(amax > policy.pivotThreshold)) {
            result.singular = true;
            result.failedStep = static_cast<int>(step) + 1;
            return result;
        }

        ++pivotCount[size_t(icol)];
        if (irow != icol) {
            a.row(irow).swap(a.row(icol));
            det = -det;
        }
        exchanges[size_t(step)] = {irow, icol};
        const double pivot = a(icol, icol);
        det *= pivot;
        a(icol, icol) = 1.0;
        for (Eigen::Index m = 0; m < n; ++m)
            a(icol, m) = keep(a(icol, m) / pivot);

        // The old column is saved before it is zeroed, so the elimination leaves -factor / pivot
        // there. For rows (4, 2) and (2, 3) the first step gives (0.25, 0.5) and (-0.5, 2).
        for (Eigen::Index l = 0; l < n; ++l) {
            factor[size_t(l)] = l == icol ? 0.0 : a(l, icol);
            if (l != icol) a(l, icol) = 0.0;
        }
        // Every other row l: a(l, m) -= a(icol, m) * factor(l). Column by
        // column over all rows (factor(icol) is 0), then the pivot row's
        // element put back, so the loop has no branch.
        const double* f = factor.data();
        for (Eigen::Index m = 0; m < n; ++m) {
            const double p = a(icol, m);
            double* column = a.col(m).data();
            if (policy.roundTrip) {
                for (Eigen::Index l = 0; l < n; ++l)
                    column[l] = policy.roundTrip(column[l] - p * f[l]);
            } else {
                for (Eigen::Index l = 0; l < n; ++l)
                    column[l] -= p * f[l];
            }
            column[icol] = p;
        }
    }
    // Inverting the row-exchanged matrix yields the inverse with its columns exchanged, hence the
    // undoing on columns, last exchange first.
    for (Eigen::Index step = n - 1; step >= 0; --step) {
        const auto [r, c] = exchanges[size_t(step)];
        if (r != c) a.col(r).swap(a.col(c));
    }
    result.determinant = det;
    return result;
}

} // namespace tabulo
