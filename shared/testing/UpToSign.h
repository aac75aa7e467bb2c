#pragma once
// Components (eigenvectors, loadings, scores) are determined up to their
// sign: tests compare them column by column after turning each to the
// reference's side. Header only and free of Qt, for the numerics tests too.

#include <Eigen/Core>

#include <algorithm>

namespace tabulo::testing {

// Largest difference of two matrices whose columns may differ in sign,
// relative to the largest element of `reference`.
inline double differenceUpToSign(const Eigen::MatrixXd& got, const Eigen::MatrixXd& reference) {
    double worst = 0;
    for (Eigen::Index k = 0; k < reference.cols(); ++k) {
        const double sign = got.col(k).dot(reference.col(k)) < 0 ? -1.0 : 1.0;
        worst = std::max(worst, (sign * got.col(k) - reference.col(k)).cwiseAbs().maxCoeff());
    }
    return worst / reference.cwiseAbs().maxCoeff();
}

} // namespace tabulo::testing
