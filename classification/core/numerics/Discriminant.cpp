/*
 * Assigns each object without a class to the class with the highest Gaussian score. A first pass
 * splits the objects into class members and targets; then each class in turn gets its mean,
 * covariance, inverse and determinant and fills one row of the score matrix. The last pass picks
 * the best row for each target. A class that fails ends the run early, with the assignments still
 * 0 and its own and later score rows unset.
 */
#include "classification/core/numerics/Discriminant.h"

#include "classification/core/numerics/Dissimilarity.h"
#include "shared/numerics/Round15.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tabulo::classification {

DiscriminantResult discriminate(const Eigen::Ref<const Eigen::MatrixXd>& x, const std::vector<int>& classes,
                                double (*inverseRoundTrip)(double), const GaugeFeed& gauges) {
    DiscriminantResult r;
    const Eigen::Index n = x.rows();
    const Eigen::Index q = x.cols();
    for (Eigen::Index i = 0; i < n; ++i) {
        const int g = classes[size_t(i)];
        if (g <= 0)
            r.toClassify.push_back(int(i));
        else
            r.classes = std::max(r.classes, g);
    }
    r.classified = int(n) - int(r.toClassify.size());
    const int g = r.classes;
    const Eigen::Index k = Eigen::Index(r.toClassify.size());
    r.assigned.assign(size_t(k), 0);
    if (g < 1) return r;

    // Members per class. A class number above N + 1 is never reached: some
    // class up to N / 2 + 1 has fewer than two members before it.
    const int reachable = int(std::min<Eigen::Index>(g, n + 1));
    // Slot 0 stays empty so that class numbers index directly. With four objects in classes 1, 1,
    // 2 and 900, reachable is 5, and class 2 fails before 900 matters.
    std::vector<std::vector<Eigen::Index>> members(size_t(reachable) + 1);
    for (Eigen::Index i = 0; i < n; ++i) {
        const int c = classes[size_t(i)];
        if (c >= 1 && c <= reachable) members[size_t(c)].push_back(i);
    }

    // The objects to classify, one per column.
    Eigen::MatrixXd targets(q, k);
    for (Eigen::Index j = 0; j < k; ++j)
        targets.col(j) = x.row(r.toClassify[size_t(j)]).transpose();

    r.scores.resize(g, k);
    r.determinants.assign(size_t(g), 0.0);
    const double total = double(r.classified);
    Eigen::VectorXd diff(q), w(q);
    for (int c = 1; c <= g; ++c) {
        feed(gauges, 4, c, g);
        if (c > reachable || members[size_t(c)].size() < 2) {
            r.error = DiscriminantError::OneObjectInClass;
            r.failedClass = c;
            return r;
        }
        const std::vector<Eigen::Index>& m = members[size_t(c)];
        const double count = double(m.size());
        Eigen::VectorXd mean = Eigen::VectorXd::Zero(q);
        for (const Eigen::Index i : m)
            mean += x.row(i).transpose();
        // Rounded before centring, so the covariance below refers to the rounded mean.
        mean = (mean / count).unaryExpr([](double v) { return round15(v); });

        Eigen::MatrixXd centred(q, Eigen::Index(m.size()));
        for (size_t t = 0; t < m.size(); ++t)
            centred.col(Eigen::Index(t)) = x.row(m[t]).transpose() - mean;
        Eigen::MatrixXd s =
            (centred * centred.transpose() / (count - 1.0)).unaryExpr([](double v) { return round15(v); });

        // Without metric columns the determinant stays 1 and the score reduces to ln(count /
        // total).
        double det = 1.0;
        if (q > 0) {
            // Replaces s by its inverse; from here on s is no longer the covariance.
            const InversionResult inverted = invertMatrixDet(s, inverseRoundTrip);
            if (inverted.failed) {
                r.error = DiscriminantError::SingularClass;
                r.failedClass = c;
                return r;
            }
            det = inverted.determinant;
        }
        r.determinants[size_t(c - 1)] = det;
        // The part of the score shared by all targets: determinant 4 and 5 of 10 objects give
        // -0.693 - 0.693 = -1.386.
        const double constant = -0.5 * std::log(std::fabs(det)) + std::log(count / total);
        for (Eigen::Index j = 0; j < k; ++j) {
            diff = targets.col(j) - mean;
            w.noalias() = s * diff;
            const double d2 = diff.dot(w);
            r.scores(c - 1, j) = round15(constant - 0.5 * d2);
        }
    }

    // The largest score; a later class only when strictly larger.
    for (Eigen::Index j = 0; j < k; ++j) {
        double best = -std::numeric_limits<double>::infinity();
        // A NaN score fails the comparison, so an object with only NaN scores keeps class 0.
        for (int c = 1; c <= g; ++c)
            if (r.scores(c - 1, j) > best) {
                best = r.scores(c - 1, j);
                r.assigned[size_t(j)] = c;
            }
    }
    return r;
}

} // namespace tabulo::classification
