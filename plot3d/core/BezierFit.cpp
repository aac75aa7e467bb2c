/*
 * Fits a Bezier surface to scattered known heights by linear regression. The points are scaled to
 * the unit square, each becomes one row of basis values, and the regression's intercept and
 * coefficients are then evaluated as a surface grid over the same axis ranges. The degree loop
 * repeats this with ever simpler surfaces until one fit succeeds.
 */
#include "plot3d/core/BezierFit.h"

#include "outside/kelvra/core/LeastSquares.h"
#include "plot3d/core/numerics/BezierSurface.h"
#include "shared/core/NumberText.h"
#include "shared/numerics/Round15.h"

#include <cmath>

namespace tabulo::plot3d {

namespace {

// The known points, row by row: their (u, v) in the unit square and z.
struct DesignPoints {
    std::vector<double> u, v, z;
};

DesignPoints designPoints(const XyzTable& points, const AxisRange& x, const AxisRange& y) {
    DesignPoints d;
    for (int r = 1; r <= points.ny(); ++r) {
        // The range is a divisor here and for u, so both axes need a nonzero extent. With y from
        // 10 to 30, a row at y = 15 gets v = 0.25.
        const double v = (points.y(r) - y.min) / y.range();
        for (int c = 1; c <= points.nx(); ++c) {
            const double z = points.z(c, r);
            // Missing cells add nothing to any of the three vectors, which keeps u, v and z
            // aligned by index.
            if (isMissing(z)) continue;
            d.u.push_back((points.x(c) - x.min) / x.range());
            d.v.push_back(v);
            d.z.push_back(z);
        }
    }
    return d;
}

} // namespace

std::optional<BezierFit> ApproximateBezier(const XyzTable& points, const AxisRange& x, const AxisRange& y,
                                           int degree) {
    // The regression of the design table on numbers: its cells as the
    // package's text grid would give them back (15 digits), the last basis
    // column left out.
    const int q = (degree + 1) * (degree + 1);
    const DesignPoints d = designPoints(points, x, y);
    const Eigen::Index n = Eigen::Index(d.z.size());
    // Degree 2 gives q = 9 basis functions and thus 8 columns here; the intercept takes the place
    // of the ninth.
    Eigen::MatrixXd design(n, q - 1);
    Eigen::VectorXd z(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const std::vector<double> basis = bezierBasis(degree, d.u[std::size_t(i)], d.v[std::size_t(i)]);
        for (int k = 0; k < q - 1; ++k)
            design(i, k) = round15(basis[std::size_t(k)]);
        z[i] = round15(d.z[std::size_t(i)]);
    }
    const kelvra::RegressionResult r = kelvra::fitLeastSquares(design, z);
    if (r.err != kelvra::kRegressionOk) return std::nullopt;
    // Sized for the full basis, since the loop below fills only q - 1 entries and the last one
    // stays 0.
    std::vector<double> coefficients(std::size_t(q), 0.0);
    for (int k = 0; k < q - 1; ++k)
        coefficients[std::size_t(k)] = r.b[k];
    BezierFit fit;
    fit.degree = degree;
    fit.points = int(n);
    fit.explained = 100 * (r.tss - r.rss) / r.tss;
    // Written as a negated comparison so that NaN is caught too: equal heights can give tss = 0
    // and 0/0, for which "explained < 0" would be false. Ordinary case: tss 200 and rss 50 give
    // 75.
    if (!(fit.explained >= 0)) fit.explained = 0;
    fit.surface = bezierSurfaceGrid(degree, r.b0, coefficients, x, y);
    return fit;
}

std::optional<BezierFit> fitWithDegreeLoop(const XyzTable& points, const AxisRange& x, const AxisRange& y,
                                           int degree) {
    // A start degree below 1 skips the loop and returns nothing.
    for (int d = degree; d >= 1; --d)
        if (std::optional<BezierFit> fit = ApproximateBezier(points, x, y, d)) return fit;
    return std::nullopt;
}

QString variabilityText(double explained) {
    return QStringLiteral("Interpreted variability = ") + FloatToStrF(explained, FloatFormat::Fixed, 10, 2) +
           QStringLiteral(" %");
}

} // namespace tabulo::plot3d
