/*
 * Builds a packed correlation matrix, extracts factors from packed correlations by repeated eigen
 * decomposition and turns loadings by varimax. The steps share no state, and rotateFactors
 * overwrites the loadings it is given. Eigenvalues and loadings pass through round15 when they are
 * made, so the iteration computes with the rounded eigenvalues. Both the iteration and the
 * rotation are capped and end even when their criterion is not met.
 */
#include "latent/core/numerics/FactorAnalysis.h"

#include "shared/numerics/JacobiEigen.h"
#include "shared/numerics/Round15.h"
#include "shared/numerics/Varimax.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tabulo::latent {

namespace {

using Index = Eigen::Index;

constexpr int kMaxPasses = 5001;
constexpr double kSettled = 1e-15;
// A nearly diagonal matrix can keep the threshold method rotating on rounding
// noise for ever; what the sweeps have reached by then is diagonal enough.
constexpr int kMaxJacobiSweeps = 1000;
constexpr int kMaxRotationCycles = 1000;

void signal(const FactorInfo& info) {
    if (info) info();
}

// VARMX's angle, except that a pair whose angle is not finite (its
// denominator exactly 0) is left as it is instead of filling the loadings
// with non-finite values.
VarimaxPairRotation finiteTurn(double t, double b, double eps) {
    const VarimaxPairRotation turn = varmxPairRotation(t, b, eps);
    if (turn.rotate && !(std::isfinite(turn.cosp) && std::isfinite(turn.sinp))) return {};
    return turn;
}

} // namespace

Eigen::VectorXd buildCorrelationMatrix(const Eigen::MatrixXd& x, const FactorInfo& info) {
    signal(info);
    const Index n = x.rows(), m = x.cols();
    Eigen::VectorXd mean(m);
    for (Index b = 0; b < m; ++b) {
        double sum = 0;
        int count = 0;
        for (Index i = 0; i < n; ++i)
            if (!std::isnan(x(i, b))) {
                sum += x(i, b);
                ++count;
            }
        mean[b] = count > 0 ? sum / count : 0.0;
    }
    Eigen::VectorXd a(m * (m + 1) / 2);
    for (Index b1 = 0; b1 < m; ++b1) {
        signal(info);
        const double* x1 = x.col(b1).data();
        for (Index b2 = b1; b2 < m; ++b2) {
            const double* x2 = x.col(b2).data();
            double s12 = 0, s11 = 0, s22 = 0;
            for (Index i = 0; i < n; ++i) {
                // The means come from whole columns, not from the pair's common objects. With (1,
                // 2, 6) and (2, NaN, 4) both means are 3, the deviations kept are (-2, 3) and (-1,
                // 1), and the result is 5 / sqrt(13 * 2) = 0.98; means over the two common objects
                // would give 1.
                if (std::isnan(x1[i]) || std::isnan(x2[i])) continue;
                const double d1 = x1[i] - mean[b1], d2 = x2[i] - mean[b2];
                s12 += d1 * d2;
                s11 += d1 * d1;
                s22 += d2 * d2;
            }
            a[packedIndex(b1, b2)] = s11 > 0 && s22 > 0 ? s12 / std::sqrt(s11 * s22) : 0.0;
        }
    }
    return a;
}

FactorExtraction extractFactors(const Eigen::VectorXd& correlation, int m, int k, const FactorInfo& info) {
    FactorExtraction out;
    signal(info);
    Eigen::VectorXd a = correlation; // the diagonal takes the communality estimates
    Eigen::VectorXd e;
    Eigen::MatrixXd v;
    Eigen::VectorXd lambda(m); // as the loading table keeps them: 15 digits
    JacobiPolicy policy;
    policy.stopFactor = 1e-10;
    policy.maxSweeps = kMaxJacobiSweeps;
    if (info)
        policy.progress = [&info](JacobiStage stage, Index) {
            if (stage != JacobiStage::Sweep) info();
        };

    // A start that no real sum of communalities comes near, so the first pass cannot count as
    // settled.
    double sum = 1e20;
    double largest = 0;
    const auto communalities = [&] {
        sum = 0;
        largest = -std::numeric_limits<double>::infinity();
        for (Index b = 0; b < m; ++b) {
            double h = 0;
            for (Index j = 0; j < k; ++j)
                h += lambda[j] * v(b, j) * v(b, j);
            a[packedIndex(b, b)] = h;
            sum += h;
            largest = std::max(largest, h);
        }
    };
    const auto eigenvaluesFrom = [&](Index count) {
        // The matrix with communalities on its diagonal can have negative eigenvalues; they become
        // 0 because the loadings take the square root of lambda.
        for (Index i = 0; i < count; ++i)
            lambda[i] = round15(std::max(e[packedIndex(i, i)], 0.0));
    };

    for (;;) {
        const double previous = sum;
        ++out.passes;
        signal(info);
        // The decomposition works in e and leaves the eigenvalues on its diagonal, so a keeps the
        // correlations for the next pass.
        e = a;
        const JacobiResult r = JacobiEigen(m, e, v, policy);
        // At the sweep cap the result is still used, but it is sorted here since the first k are
        // taken as the largest.
        if (r.status == JacobiStatus::SweepLimit) {
            sortEigenDescending(m, e, v, policy);
        } else if (r.status != JacobiStatus::Converged) {
            out.ok = false;
            return out;
        }
        eigenvaluesFrom(m);
        communalities();
        if (largest > 1) { // Heywood case: this pass with the factors scaled down
            // A communality is linear in lambda, so a largest one of 1.44 becomes 1.44 / 1.2 =
            // 1.2. The second call replaces the diagonal and the sum, so that the next pass and
            // the settling test see the scaled factors.
            const double scale = 1 / std::sqrt(largest);
            for (Index j = 0; j < k; ++j)
                lambda[j] = round15(lambda[j] * scale);
            communalities();
        }
        if (std::fabs(sum - previous) / m < kSettled || out.passes >= kMaxPasses) break;
    }

    // Undoes a Heywood scaling of the last pass: e still holds that pass's eigenvalues.
    eigenvaluesFrom(k);
    out.eigenvalues = lambda;
    out.loadings.resize(m, k);
    out.communality.resize(m);
    for (Index b = 0; b < m; ++b) {
        double h = 0;
        for (Index j = 0; j < k; ++j) {
            const double l = std::sqrt(lambda[j]) * v(b, j);
            h += l * l;
        }
        // A row with h = 1.21 is divided by 1.1, which brings its communality to 1 and keeps the
        // ratios of its loadings.
        const double shrink = h > 1 ? std::sqrt(h) : 1.0;
        h = 0;
        for (Index j = 0; j < k; ++j) {
            const double l = std::sqrt(lambda[j]) * v(b, j) / shrink;
            h += l * l;
            out.loadings(b, j) = round15(l);
        }
        out.communality[b] = h;
    }
    signal(info);
    return out;
}

FactorRotation rotateFactors(Eigen::MatrixXd& loadings, const Eigen::VectorXd& rootCommunality) {
    FactorRotation out;
    const Index k = loadings.cols();
    std::vector<Index> rows; // those with a communality
    for (Index i = 0; i < loadings.rows(); ++i)
        if (std::isfinite(rootCommunality[i]) && rootCommunality[i] > 0) rows.push_back(i);
    Eigen::MatrixXd b(static_cast<Index>(rows.size()), k);
    for (size_t r = 0; r < rows.size(); ++r)
        for (Index j = 0; j < k; ++j)
            b(static_cast<Index>(r), j) = loadings(rows[r], j) / rootCommunality[rows[r]];

    VarimaxPolicy policy;
    policy.eps = 0.00116;
    policy.stopTolerance = 1e-10;
    policy.maxCycles = kMaxRotationCycles;
    policy.roundTrip = &round15;
    policy.pairRotation = &finiteTurn;
    const VarimaxResult result = rotateVarimax(b, policy);
    out.cycles = result.cycles;
    out.capped = result.status == VarimaxStatus::CycleLimit;
    if (result.status == VarimaxStatus::ValueNotFinite) return out; // the loadings stay unrotated

    // Each row gets its length back from the root it was divided by; rows left out above are not
    // touched.
    for (size_t r = 0; r < rows.size(); ++r)
        for (Index j = 0; j < k; ++j)
            loadings(rows[r], j) = round15(rootCommunality[rows[r]] * b(static_cast<Index>(r), j));
    return out;
}

} // namespace tabulo::latent
