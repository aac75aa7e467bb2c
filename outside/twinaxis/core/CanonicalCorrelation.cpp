#include "outside/twinaxis/core/CanonicalCorrelation.h"

#include <algorithm>
#include <cmath>

namespace tabulo::twinaxis {

namespace {

// Relative QR pivot below which a block counts as rank deficient.
constexpr double kRankThreshold = 1e-11;

} // namespace

CcaResult computeCca(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y, int components) {
    CcaResult out;
    const Eigen::Index n = x.rows();
    const Eigen::Index mx = x.cols();
    const Eigen::Index my = y.cols();
    if (components < 1 || n != y.rows() || mx == 0 || my == 0 || n < 2 || !x.allFinite() || !y.allFinite())
        return out;
    if (components > std::min(mx, my)) {
        out.failure = CcaFailure::TooFewData;
        return out;
    }
    const Eigen::MatrixXd xc = x.rowwise() - x.colwise().mean();
    const Eigen::MatrixXd yc = y.rowwise() - y.colwise().mean();
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qx(xc), qy(yc);
    qx.setThreshold(kRankThreshold);
    qy.setThreshold(kRankThreshold);
    if (qx.rank() < mx || qy.rank() < my || mx > n - 1 || my > n - 1) {
        out.failure = CcaFailure::Collinear;
        return out;
    }
    const Eigen::MatrixXd Qx = qx.householderQ() * Eigen::MatrixXd::Identity(n, mx);
    const Eigen::MatrixXd Qy = qy.householderQ() * Eigen::MatrixXd::Identity(n, my);
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(Qx.transpose() * Qy, Eigen::ComputeThinU | Eigen::ComputeThinV);
    const int a = components;
    const double unit = std::sqrt(static_cast<double>(n - 1));
    out.correlations = svd.singularValues().head(a).cwiseMin(1.0);
    out.xScores = unit * Qx * svd.matrixU().leftCols(a);
    out.yScores = unit * Qy * svd.matrixV().leftCols(a);

    // Coefficients: Xc P = Qx R, so Xc (P R^-1 U) = Qx U.
    const Eigen::MatrixXd rx = qx.matrixR().topLeftCorner(mx, mx).triangularView<Eigen::Upper>();
    const Eigen::MatrixXd ry = qy.matrixR().topLeftCorner(my, my).triangularView<Eigen::Upper>();
    out.xCoefficients =
        unit * (qx.colsPermutation() * rx.triangularView<Eigen::Upper>().solve(svd.matrixU().leftCols(a)));
    out.yCoefficients =
        unit * (qy.colsPermutation() * ry.triangularView<Eigen::Upper>().solve(svd.matrixV().leftCols(a)));

    for (int k = 0; k < a; ++k) {
        // Structure correlations of the X columns with the variate.
        const Eigen::VectorXd structure = xc.transpose() * out.xScores.col(k);
        Eigen::Index at = 0;
        double largest = -1;
        for (Eigen::Index j = 0; j < mx; ++j) {
            const double norm = xc.col(j).norm();
            const double r = norm > 0 ? std::abs(structure[j]) / norm : 0.0;
            if (r > largest) {
                largest = r;
                at = j;
            }
        }
        if (structure[at] < 0) {
            out.xScores.col(k) *= -1;
            out.yScores.col(k) *= -1;
            out.xCoefficients.col(k) *= -1;
            out.yCoefficients.col(k) *= -1;
        }
    }
    out.failure = CcaFailure::None;
    return out;
}

} // namespace tabulo::twinaxis
