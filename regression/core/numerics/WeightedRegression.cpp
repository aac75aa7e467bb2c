#include "regression/core/numerics/WeightedRegression.h"

#include "regression/core/numerics/ExtendedLeastSquares.h"
#include "regression/core/numerics/MatrixInversions.h"

#include <Eigen/Dense>

#include <cmath>

namespace tabulo::regression {

namespace {

constexpr int kMaxPasses = 1000;

// One weighted fit, in the four steps of the method.
class WeightedPass {
public:
    WeightedPass(const Eigen::MatrixXd& x, const Eigen::VectorXd& y)
        : m_x(x), m_y(y), m_n(static_cast<int>(y.size())), m_p(static_cast<int>(x.cols())) {}

    // Means, deviations and the weights scaled to a mean square of 1.
    // Returns the error code (0, or 1 to 4, or 6 for weights that are all 0).
    int BuildWeightedMatrix(kelvra::RegressionResult& res, Eigen::VectorXd& w) {
        res = kelvra::RegressionResult{};
        res.numObj = m_n;
        res.numUsedX = m_p;
        res.meanX = Eigen::VectorXd::Zero(m_p + 1);
        res.sdX = Eigen::VectorXd::Zero(m_p + 1);
        res.b = Eigen::VectorXd::Zero(m_p);
        res.sdB = Eigen::VectorXd::Zero(m_p);
        if (m_n < m_p + 2) res.err = kelvra::kTooFewObjects;
        if (m_n < 1) res.err = kelvra::kNoObjects;
        if (res.err) return res.err;

        for (int k = 0; k < m_p; ++k) {
            res.meanX[k] = m_x.col(k).mean();
            res.sdX[k] = std::sqrt((m_x.col(k).array() - res.meanX[k]).square().sum() / (m_n - 1));
            if (!(res.sdX[k] >= kelvra::kZeroSd)) res.err = kelvra::kZeroSdX;
        }
        res.sdX[m_p] = 1; // the intercept column is neither centred nor scaled
        res.meanY = m_y.mean();
        res.tss = (m_y.array() - res.meanY).square().sum();
        res.sdY = std::sqrt(res.tss / (m_n - 1));
        if (!(res.sdY >= kelvra::kZeroSd)) res.err = kelvra::kZeroSdY;
        if (res.err) return res.err;

        // Scaled by the largest weight first, so huge weights (1/|e| of tiny
        // residuals) cannot overflow the sum of squares.
        w = w.cwiseAbs();
        const double largest = w.maxCoeff();
        if (!(largest > 0) || !std::isfinite(largest)) return res.err = kelvra::kSingular;
        w /= largest;
        w /= std::sqrt(w.squaredNorm() / m_n);
        return 0;
    }

    // R = Xs' W Xs with Xs the regressors divided by their deviations and the
    // intercept column of ones last.
    void WeightedNormalMatrix(kelvra::RegressionResult& res, const Eigen::VectorXd& w) {
        m_xs.resize(m_n, m_p + 1);
        for (int k = 0; k < m_p; ++k)
            m_xs.col(k) = m_x.col(k) / res.sdX[k];
        m_xs.col(m_p).setOnes();
        const Eigen::MatrixXd weighted = m_xs.array().colwise() * w.array();
        res.r = weighted.transpose() * m_xs;
    }

    // B = S^-1 Rinv S^-1 (X' W y), S the deviations; the intercept last.
    LongVector WeightedCoefficients(const kelvra::RegressionResult& res, const Eigen::VectorXd& w) {
        const Eigen::VectorXd wy = w.cwiseProduct(m_y);
        Eigen::VectorXd g(m_p + 1);
        for (int k = 0; k < m_p; ++k)
            g[k] = m_x.col(k).dot(wy);
        g[m_p] = wy.sum();
        const Eigen::VectorXd scaledG = g.cwiseQuotient(res.sdX);
        return (res.rinv * scaledG).cwiseQuotient(res.sdX).cast<long double>();
    }

    // Residuals (in long double: the self-consistent weights are their
    // reciprocals, and the smallest of them come from cancellation), their
    // sum of squares, the degrees of freedom and the standard errors from
    // `rinv`. Returns the error code.
    int WeightedResiduals(kelvra::RegressionResult& res, const LongVector& coef, const LongMatrix& rinv,
                          LongVector& e) {
        res.b = coef.head(m_p).cast<double>();
        res.b0 = static_cast<double>(coef[m_p]);
        e.resize(m_n);
        long double rss = 0;
        for (int i = 0; i < m_n; ++i) {
            long double v = static_cast<long double>(m_y[i]) - coef[m_p];
            for (int k = 0; k < m_p; ++k)
                v -= coef[k] * static_cast<long double>(m_x(i, k));
            e[i] = v;
            rss += v * v;
        }
        res.rss = static_cast<double>(rss);
        res.df = m_n - m_p - 1;
        long double s = 1e30L;
        if (res.df < 1)
            res.err = kelvra::kNoDegreesOfFreedom;
        else
            s = std::sqrt(rss / res.df);
        for (int k = 0; k < m_p; ++k) {
            const long double sd = res.sdX[k];
            res.sdB[k] = static_cast<double>(std::sqrt(rinv(k, k) / (sd * sd)) * s);
        }
        res.sdB0 = static_cast<double>(std::sqrt(rinv(m_p, m_p)) * s);
        return res.err;
    }

    // One pass with the weights `w` (scaled in place). `e` receives the
    // residuals. The normal matrix decides, by its Cholesky factor, whether
    // it is positive definite; if so, the coefficients and the inverse come
    // from the extended QR of the weighted design, else from the Gauss-Jordan
    // inversion of the normal matrix.
    int run(kelvra::RegressionResult& res, Eigen::VectorXd& w, LongVector& e, bool& choleskyFailed) {
        if (BuildWeightedMatrix(res, w)) return res.err;
        WeightedNormalMatrix(res, w);
        res.rinv = res.r;
        choleskyFailed = CholeskyInverse(res.rinv) != 0;
        if (choleskyFailed) {
            res.rinv = res.r;
            // Both inversions failing is the error of the inversion.
            if (GaussJordanInverse(res.rinv)) return res.err = kelvra::kSingular;
        } else if (extendedWeightedLeastSquares(m_x, m_y, w, res.sdX, m_extended)) {
            res.rinv = m_extended.inverse.cast<double>();
            const LongVector coef = m_extended.coefficients.cwiseQuotient(res.sdX.cast<long double>());
            return WeightedResiduals(res, coef, m_extended.inverse, e);
        }
        return WeightedResiduals(res, WeightedCoefficients(res, w), res.rinv.cast<long double>(), e);
    }

private:
    const Eigen::MatrixXd& m_x;
    const Eigen::VectorXd& m_y;
    int m_n, m_p;
    Eigen::MatrixXd m_xs;
    ExtendedLeastSquares m_extended;
};

// 1/|e|; a residual of exactly 0 gets the largest weight of the others.
// False when every residual is 0.
bool reciprocalResidualWeights(const LongVector& e, Eigen::VectorXd& w) {
    long double smallest = 0;
    for (const long double v : e)
        if (v != 0 && (smallest == 0 || std::abs(v) < smallest)) smallest = std::abs(v);
    if (smallest == 0) return false;
    w.resize(e.size());
    for (Eigen::Index i = 0; i < e.size(); ++i)
        w[i] = static_cast<double>(1 / (e[i] != 0 ? std::abs(e[i]) : smallest));
    return true;
}

} // namespace

WeightedFit WeightedRegression(const Eigen::MatrixXd& x, const Eigen::VectorXd& y,
                               const Eigen::VectorXd* weights) {
    WeightedFit out;
    WeightedPass pass(x, y);
    LongVector e;
    if (weights) {
        out.weights = *weights;
        out.passes = 1;
        pass.run(out.fit, out.weights, e, out.choleskyFailed);
        return out;
    }
    Eigen::VectorXd w = Eigen::VectorXd::Ones(y.size());
    double previousRss = 1e30;
    while (true) {
        ++out.passes;
        out.weights = w;
        if (pass.run(out.fit, out.weights, e, out.choleskyFailed)) break;
        const double rss = out.fit.rss;
        if (std::abs((previousRss - rss) / previousRss) <= 0.01 || out.passes >= kMaxPasses) break;
        previousRss = rss;
        if (!reciprocalResidualWeights(e, w)) break;
    }
    return out;
}

} // namespace tabulo::regression
