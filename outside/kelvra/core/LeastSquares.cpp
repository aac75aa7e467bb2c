#include "outside/kelvra/core/LeastSquares.h"

#include <cmath>

namespace tabulo::kelvra {

namespace {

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

LeastSquaresDesign::LeastSquaresDesign(const Eigen::MatrixXd& x)
    : m_n(static_cast<int>(x.rows())), m_p(static_cast<int>(x.cols())) {
    const int n = m_n, p = m_p;
    m_meanX = Eigen::VectorXd::Zero(p);
    m_sdX = Eigen::VectorXd::Zero(p);
    if (n < p + 2 || n < 1) return;
    // Centre and scale.
    m_z.resize(n, p);
    for (int k = 0; k < p; ++k) {
        m_meanX[k] = accurateMean(x.col(k));
        m_z.col(k) = x.col(k).array() - m_meanX[k];
        m_sdX[k] = std::sqrt(m_z.col(k).squaredNorm() / (n - 1));
        if (!(m_sdX[k] >= kZeroSd)) m_zeroSdX = true;
    }
    if (m_zeroSdX || n - p - 1 <= 0) return;
    for (int k = 0; k < p; ++k)
        m_z.col(k) /= m_sdX[k];
    m_v.resize(p);
    for (int k = 0; k < p; ++k)
        m_v[k] = m_meanX[k] / m_sdX[k];
    if (p > 0) {
        m_qr.setThreshold(kCollinearPivot);
        m_qr.compute(m_z);
        if (m_qr.rank() < p) {
            m_singular = true;
            return;
        }
        const Eigen::MatrixXd upper = m_qr.matrixR().topLeftCorner(p, p).triangularView<Eigen::Upper>();
        const Eigen::MatrixXd ri =
            upper.triangularView<Eigen::Upper>().solve(Eigen::MatrixXd::Identity(p, p));
        // (Z'Z)^-1 = P R^-1 R^-T P'; rows of P R^-1 give it as sums of squares.
        m_pri = m_qr.colsPermutation() * ri;
        m_rinv = m_pri * m_pri.transpose();
        m_r = m_z.transpose() * m_z;
        // Var(b0) = s^2 (1/n + v' (Z'Z)^-1 v), the quadratic form as a sum of squares.
        m_quad = (m_pri.transpose() * m_v).squaredNorm();
    }
}

RegressionResult LeastSquaresDesign::fit(const Eigen::VectorXd& y) const {
    RegressionResult res;
    const int n = m_n;
    const int p = m_p;
    res.numObj = n;
    res.numUsedX = p;
    res.meanX = m_meanX;
    res.sdX = m_sdX;
    res.b = Eigen::VectorXd::Zero(p);
    res.sdB = Eigen::VectorXd::Zero(p);

    if (n < p + 2) res.err = kTooFewObjects;
    if (n < 1) res.err = kNoObjects;
    if (res.err != kRegressionOk) return res;

    if (m_zeroSdX) res.err = kZeroSdX;
    res.meanY = accurateMean(y);
    const Eigen::VectorXd yc = y.array() - res.meanY;
    res.tss = yc.squaredNorm();
    res.sdY = std::sqrt(res.tss / (n - 1));
    if (!(res.sdY >= kZeroSd)) res.err = kZeroSdY;
    res.df = n - p - 1;
    if (res.err == kRegressionOk && res.df <= 0) res.err = kNoDegreesOfFreedom;
    if (res.err != kRegressionOk) return res;

    Eigen::VectorXd beta = Eigen::VectorXd::Zero(p); // coefficients of the scaled regressors
    if (p > 0) {
        if (m_singular) {
            res.err = kSingular;
            return res;
        }
        beta = m_qr.solve(yc);
        res.rinv = m_rinv;
        res.r = m_r;
    } else {
        res.rinv.resize(0, 0);
        res.r.resize(0, 0);
    }

    const Eigen::VectorXd resid = yc - m_z * beta;
    res.rss = resid.squaredNorm();
    const double s = std::sqrt(res.rss / res.df);
    for (int k = 0; k < p; ++k) {
        res.b[k] = beta[k] / m_sdX[k];
        res.sdB[k] = s * m_pri.row(k).norm() / m_sdX[k];
    }
    res.b0 = res.meanY - res.b.dot(res.meanX);
    res.sdB0 = s * std::sqrt(1.0 / n + (p > 0 ? m_quad : 0.0));
    return res;
}

RegressionResult fitLeastSquares(const Eigen::MatrixXd& x, const Eigen::VectorXd& y) {
    return LeastSquaresDesign(x).fit(y);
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
