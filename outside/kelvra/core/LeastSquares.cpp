#include "outside/kelvra/core/LeastSquares.h"

#include <cmath>

namespace tabulo::kelvra {

namespace {

constexpr double kZeroSd = 1e-35;
// Relative size of a QR pivot below which the regressors count as exactly
// collinear; far below the conditioning of any real design (Longley's
// scaled regressors have a ratio of about 1e-4).
constexpr double kCollinearPivot = 1e-11;

// Mean with one correction pass, so large offsets (years, totals) do not
// cost digits.
double accurateMean(const Eigen::Ref<const Eigen::VectorXd>& v) {
    const double n = static_cast<double>(v.size());
    const double m = v.sum() / n;
    return m + (v.array() - m).sum() / n;
}

} // namespace

RegressionResult fitLeastSquares(const Eigen::MatrixXd& x, const Eigen::VectorXd& y) {
    RegressionResult res;
    const int n = static_cast<int>(y.size());
    const int p = static_cast<int>(x.cols());
    res.numObj = n;
    res.numUsedX = p;
    res.meanX = Eigen::VectorXd::Zero(p);
    res.sdX = Eigen::VectorXd::Zero(p);
    res.b = Eigen::VectorXd::Zero(p);
    res.sdB = Eigen::VectorXd::Zero(p);

    if (n < p + 2) res.err = kTooFewObjects;
    if (n < 1) res.err = kNoObjects;
    if (res.err != kRegressionOk) return res;

    // Centre and scale.
    Eigen::MatrixXd z(n, p);
    for (int k = 0; k < p; ++k) {
        res.meanX[k] = accurateMean(x.col(k));
        z.col(k) = x.col(k).array() - res.meanX[k];
        res.sdX[k] = std::sqrt(z.col(k).squaredNorm() / (n - 1));
        if (!(res.sdX[k] >= kZeroSd)) res.err = kZeroSdX;
    }
    res.meanY = accurateMean(y);
    const Eigen::VectorXd yc = y.array() - res.meanY;
    res.tss = yc.squaredNorm();
    res.sdY = std::sqrt(res.tss / (n - 1));
    if (!(res.sdY >= kZeroSd)) res.err = kZeroSdY;
    res.df = n - p - 1;
    if (res.err == kRegressionOk && res.df <= 0) res.err = kNoDegreesOfFreedom;
    if (res.err != kRegressionOk) return res;
    for (int k = 0; k < p; ++k)
        z.col(k) /= res.sdX[k];

    Eigen::VectorXd beta = Eigen::VectorXd::Zero(p); // coefficients of the scaled regressors
    Eigen::MatrixXd pri;                             // P R^-1 of Z P = Q R: rows in the regressor order
    if (p > 0) {
        Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(z);
        qr.setThreshold(kCollinearPivot);
        if (qr.rank() < p) {
            res.err = kSingular;
            return res;
        }
        beta = qr.solve(yc);
        const Eigen::MatrixXd upper = qr.matrixR().topLeftCorner(p, p).triangularView<Eigen::Upper>();
        const Eigen::MatrixXd ri =
            upper.triangularView<Eigen::Upper>().solve(Eigen::MatrixXd::Identity(p, p));
        // (Z'Z)^-1 = P R^-1 R^-T P'; rows of P R^-1 give it as sums of squares.
        pri = qr.colsPermutation() * ri;
        res.rinv = pri * pri.transpose();
        res.r = z.transpose() * z;
    } else {
        res.rinv.resize(0, 0);
        res.r.resize(0, 0);
    }

    const Eigen::VectorXd resid = yc - z * beta;
    res.rss = resid.squaredNorm();
    const double s = std::sqrt(res.rss / res.df);

    Eigen::VectorXd v(p); // means in units of the scaled regressors
    for (int k = 0; k < p; ++k) {
        res.b[k] = beta[k] / res.sdX[k];
        res.sdB[k] = s * pri.row(k).norm() / res.sdX[k];
        v[k] = res.meanX[k] / res.sdX[k];
    }
    res.b0 = res.meanY - res.b.dot(res.meanX);
    // Var(b0) = s^2 (1/n + v' (Z'Z)^-1 v), the quadratic form as a sum of squares.
    const double quad = p > 0 ? (pri.transpose() * v).squaredNorm() : 0.0;
    res.sdB0 = s * std::sqrt(1.0 / n + quad);
    return res;
}

bool invertInPlace(Eigen::MatrixXd& a) {
    if (a.rows() != a.cols()) return false;
    if (a.rows() == 0) return true;
    if (!a.allFinite()) return false;
    Eigen::FullPivLU<Eigen::MatrixXd> lu(a);
    if (!lu.isInvertible()) return false;
    a = lu.inverse();
    return true;
}

} // namespace tabulo::kelvra
