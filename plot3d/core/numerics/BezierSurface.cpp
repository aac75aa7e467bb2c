/*
 * Evaluates the surface from explicit Bernstein polynomials: bezierSurfaceGrid walks the unit
 * square, asks bezierBasis for the products at each point and sums them with the coefficients. The
 * order of those products must match the order of `b`, with j running fastest.
 */
#include "plot3d/core/numerics/BezierSurface.h"

#include <cmath>

namespace tabulo::plot3d {

namespace {

double binomial(int d, int i) {
    double c = 1;
    for (int k = 1; k <= i; ++k)
        c = c * (d - i + k) / k;
    return c;
}

} // namespace

double bernstein(int d, int i, double t) {
    return binomial(d, i) * std::pow(t, i) * std::pow(1 - t, d - i);
}

std::vector<double> bezierBasis(int d, double u, double v) {
    std::vector<double> bu(std::size_t(d) + 1), bv(std::size_t(d) + 1);
    for (int i = 0; i <= d; ++i) {
        bu[std::size_t(i)] = bernstein(d, i, u);
        bv[std::size_t(i)] = bernstein(d, i, v);
    }
    std::vector<double> basis;
    basis.reserve(std::size_t((d + 1) * (d + 1)));
    for (int i = 0; i <= d; ++i)
        for (int j = 0; j <= d; ++j)
            basis.push_back(bu[std::size_t(i)] * bv[std::size_t(j)]);
    return basis;
}

XyzTable bezierSurfaceGrid(int d, double b0, const std::vector<double>& b, const AxisRange& x,
                           const AxisRange& y) {
    constexpr int kPoints = 41;
    constexpr double kStep = 0.025;
    XyzTable t(kPoints, kPoints);
    double v = 0;
    for (int r = 1; r <= kPoints; ++r, v += kStep) {
        t.y(r) = y.range() * v + y.min;
        double u = 0;
        for (int c = 1; c <= kPoints; ++c, u += kStep) {
            // The x values are the same for every row, so the first pass sets them.
            if (r == 1) t.x(c) = x.range() * u + x.min;
            const std::vector<double> basis = bezierBasis(d, u, v);
            double z = b0;
            // Stops at the shorter list: absent coefficients count as 0 and surplus ones are
            // ignored.
            for (std::size_t k = 0; k < basis.size() && k < b.size(); ++k)
                z += b[k] * basis[k];
            t.z(c, r) = z;
        }
    }
    return t;
}

} // namespace tabulo::plot3d
