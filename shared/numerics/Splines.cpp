#include "shared/numerics/Splines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tabulo {

namespace {

bool vectorsHold(int n, std::size_t size) {
    return size >= static_cast<std::size_t>(n) + 1;
}

// 0 when the abscissae X[1..n] are finite and strictly increasing, else 3.
std::uint8_t checkAbscissae(int n, std::span<const double> X) {
    for (int i = 1; i <= n; ++i)
        if (!std::isfinite(X[i])) return 3;
    for (int i = 1; i < n; ++i)
        if (!(X[i + 1] > X[i])) return 3;
    return 0;
}

// The steepest absolute chord slope; replaced only by a strictly larger one.
double steepestSlope(int n, std::span<const double> X, std::span<const double> Y) {
    double s = 0.0;
    for (int i = 1; i < n; ++i) {
        const double si = std::fabs((Y[i + 1] - Y[i]) / (X[i + 1] - X[i]));
        if (si > s) s = si;
    }
    return s;
}

double tension(int i, std::span<const double> X, std::span<const double> Y, double steepest) {
    if (steepest == 0.0) return 10.0;
    return 10.0 * std::fabs((Y[i + 1] - Y[i]) / (X[i + 1] - X[i])) / steepest;
}

double divisor(double p) {
    return 2.0 * p * p + 6.0 * p + 6.0;
}

} // namespace

void SplineSetup(int n, std::span<const double> X, std::span<const double> Y, std::uint8_t KindStart,
                 double ValueStart, std::uint8_t KindEnd, double ValueEnd, std::span<double> M,
                 std::uint8_t& Err) {
    Err = 0;
    if (n < 2 || !vectorsHold(n, X.size()) || !vectorsHold(n, Y.size()) || !vectorsHold(n, M.size())) {
        Err = 1;
        return;
    }
    if ((KindStart != kSplineEndSlope && KindStart != kSplineEndM) ||
        (KindEnd != kSplineEndSlope && KindEnd != kSplineEndM)) {
        Err = 2;
        return;
    }
    Err = checkAbscissae(n, X);
    if (Err != 0) return;

    const double S = steepestSlope(n, X, Y);
    std::vector<double> A(n + 1), B(n + 1), C(n + 1), R(n + 1);

    if (KindStart == kSplineEndSlope) {
        const double h = X[2] - X[1];
        const double p = tension(1, X, Y, S);
        const double d = divisor(p);
        B[1] = 3.0 * (p + 2.0) / d;
        C[1] = 3.0 / d;
        R[1] = 3.0 * ((Y[2] - Y[1]) / h - ValueStart) / h;
    } else {
        B[1] = 1.0;
        C[1] = 0.0;
        R[1] = ValueStart;
    }
    if (KindEnd == kSplineEndSlope) {
        const double h = X[n] - X[n - 1];
        const double p = tension(n - 1, X, Y, S);
        const double d = divisor(p);
        A[n] = 3.0 / d;
        B[n] = 3.0 * (p + 2.0) / d;
        R[n] = 3.0 * (ValueEnd - (Y[n] - Y[n - 1]) / h) / h;
    } else {
        A[n] = 0.0;
        B[n] = 1.0;
        R[n] = ValueEnd;
    }
    for (int k = 2; k <= n - 1; ++k) {
        const double hL = X[k] - X[k - 1];
        const double hR = X[k + 1] - X[k];
        const double pL = tension(k - 1, X, Y, S);
        const double pR = tension(k, X, Y, S);
        A[k] = 3.0 * hL / ((hL + hR) * divisor(pL));
        C[k] = 3.0 * hR / ((hL + hR) * divisor(pR));
        B[k] = (pL + 2.0) * A[k] + (pR + 2.0) * C[k];
        R[k] = 3.0 * ((Y[k + 1] - Y[k]) / hR - (Y[k] - Y[k - 1]) / hL) / (hL + hR);
    }

    // The system is diagonally dominant, so elimination needs no pivoting.
    for (int k = 2; k <= n; ++k) {
        B[k] -= A[k] * C[k - 1] / B[k - 1];
        R[k] -= A[k] * R[k - 1] / B[k - 1];
    }
    R[n] /= B[n];
    for (int k = n - 1; k >= 1; --k)
        R[k] = (R[k] - C[k] * R[k + 1]) / B[k];
    for (int k = 1; k <= n; ++k)
        M[k] = R[k];
}

namespace {

// The value on segment j (from X[j-1] to X[j]) at x.
double segmentValue(int j, std::span<const double> X, std::span<const double> Y, std::span<const double> M,
                    double steepest, double x) {
    return rationalSegmentValue(x, steepest, M[j], M[j - 1], Y[j], Y[j - 1], X[j], X[j - 1]);
}

std::uint8_t evaluationError(int n, std::span<const double> X, std::span<const double> Y,
                             std::span<const double> M) {
    if (n < 2 || n > kSplineMaxPoints || !vectorsHold(n, X.size()) || !vectorsHold(n, Y.size()) ||
        !vectorsHold(n, M.size()))
        return 1;
    return checkAbscissae(n, X);
}

} // namespace

double SplineValue(int n, std::span<const double> X, std::span<const double> Y, std::span<const double> M,
                   double x, std::uint8_t& Err) {
    Err = evaluationError(n, X, Y, M);
    if (Err != 0) return 0.0;

    const double S = steepestSlope(n, X, Y);
    int j = 2;
    while (j < n && x >= X[j])
        ++j;
    return segmentValue(j, X, Y, M, S, x);
}

double rationalSegmentValue(double x, double steepest, double Mb, double Ma, double zb, double za, double b,
                            double a) {
    const double h = b - a;
    const double t = (x - a) / h;
    const double u = 1.0 - t;
    const double p = steepest == 0.0 ? 10.0 : 10.0 * std::fabs((zb - za) / h) / steepest;
    return h * h / divisor(p) * (Mb * (Cube(t) / (p * u + 1.0) - t) + Ma * (Cube(u) / (p * t + 1.0) - u)) +
           t * zb + u * za;
}

SplineEvaluator::SplineEvaluator(int n, std::span<const double> X, std::span<const double> Y,
                                 std::span<const double> M)
    : m_n(n), m_x(X), m_y(Y), m_m(M), m_error(evaluationError(n, X, Y, M)) {
    if (m_error == 0) m_steepest = steepestSlope(n, X, Y);
}

double SplineEvaluator::value(double x, std::uint8_t& Err) {
    Err = m_error;
    if (Err != 0) return 0.0;
    // The segment SplineValue's scan from the start would find: continue from
    // the last one while x does not go back.
    int j = m_segment;
    if (!(j == 2 || x >= m_x[j - 1])) j = 2;
    while (j < m_n && x >= m_x[j])
        ++j;
    m_segment = j;
    return segmentValue(j, m_x, m_y, m_m, m_steepest, x);
}

void mergeCloseAbscissae(std::vector<double>& x, std::vector<double>& y, SplineMergeEnd end,
                         std::vector<int>* groupOf) {
    const std::size_t n = std::min(x.size(), y.size());
    if (groupOf) groupOf->assign(n, -1);
    if (n == 0) return;
    const double tolerance = (x[n - 1] - x[0]) / 100;
    std::vector<double> mx, my;
    std::size_t first = 0;
    auto close = [&](std::size_t stop) {
        double sx = 0, sy = 0;
        for (std::size_t i = first; i < stop; ++i) {
            sx += x[i];
            sy += y[i];
        }
        const double count = static_cast<double>(stop - first);
        if (groupOf)
            for (std::size_t i = first; i < stop; ++i)
                (*groupOf)[i] = static_cast<int>(mx.size());
        mx.push_back(sx / count);
        my.push_back(sy / count);
    };
    for (std::size_t i = 1; i < n; ++i) {
        if (x[i] - x[first] > tolerance) {
            close(i);
            first = i;
        }
    }
    if (end == SplineMergeEnd::GroupMean) {
        close(n);
    } else if (mx.empty() || x[n - 1] - mx.back() > tolerance) {
        if (groupOf) (*groupOf)[n - 1] = static_cast<int>(mx.size());
        mx.push_back(x[n - 1]);
        my.push_back(y[n - 1]);
    }
    x = std::move(mx);
    y = std::move(my);
}

} // namespace tabulo
