#include "plot3d/core/BezierFit.h"

#include "outside/kelvra/Kelvra.h"
#include "plot3d/core/numerics/BezierSurface.h"
#include "shared/core/NumberText.h"

#include <cmath>

namespace tabulo::plot3d {

TextTable bezierDesign(const XyzTable& points, const AxisRange& x, const AxisRange& y, int degree) {
    const int q = (degree + 1) * (degree + 1);
    TextTable design(q + 2, points.presentCount() + 1);
    int row = 0;
    for (int r = 1; r <= points.ny(); ++r) {
        const double v = (points.y(r) - y.min) / y.range();
        for (int c = 1; c <= points.nx(); ++c) {
            const double z = points.z(c, r);
            if (isMissing(z)) continue;
            const double u = (points.x(c) - x.min) / x.range();
            ++row;
            const std::vector<double> basis = bezierBasis(degree, u, v);
            for (int k = 1; k <= q; ++k)
                design.setCell(k, row, FloatToStr(basis[std::size_t(k - 1)]));
            design.setCell(q + 1, row, FloatToStr(z));
        }
    }
    return design;
}

std::optional<BezierFit> ApproximateBezier(const XyzTable& points, const AxisRange& x, const AxisRange& y,
                                           int degree) {
    const int q = (degree + 1) * (degree + 1);
    const TextTable design = bezierDesign(points, x, y, degree);
    TextTable roles(2, q + 2);
    for (int k = 1; k < q; ++k)
        roles.setCell(1, k, QStringLiteral("X"));
    roles.setCell(1, q + 1, QStringLiteral("Y"));
    int usedX = 0, objects = 0, df = 0;
    double meanY = 0, sdY = 0, b0 = 0, sdB0 = 0, tss = 0, rss = 0;
    kelvra::RegPar meanX(std::size_t(q) + 2), sdX(std::size_t(q) + 2), b(std::size_t(q) + 2),
        sdB(std::size_t(q) + 2);
    kelvra::CtvMat R(q + 3, q + 3), Rinv(q + 3, q + 3);
    unsigned char err = 0;
    kelvra::Regrese(q, design, roles, usedX, objects, meanY, sdY, b0, sdB0, meanX, sdX, b, sdB, R, Rinv, tss,
                    rss, df, err);
    if (err != 0) return std::nullopt;
    // Regrese numbers the coefficients by data column; column q was left out.
    std::vector<double> coefficients(std::size_t(q), 0.0);
    for (int k = 1; k < q; ++k)
        coefficients[std::size_t(k - 1)] = b[std::size_t(k)];
    BezierFit fit;
    fit.degree = degree;
    fit.explained = 100 * (tss - rss) / tss;
    if (!(fit.explained >= 0)) fit.explained = 0;
    fit.surface = bezierSurfaceGrid(degree, b0, coefficients, x, y);
    return fit;
}

std::optional<BezierFit> fitWithDegreeLoop(const XyzTable& points, const AxisRange& x, const AxisRange& y,
                                           int degree) {
    for (int d = degree; d >= 1; --d)
        if (std::optional<BezierFit> fit = ApproximateBezier(points, x, y, d)) return fit;
    return std::nullopt;
}

QString variabilityText(double explained) {
    return QStringLiteral("Interpreted variability = ") + FloatToStrF(explained, FloatFormat::Fixed, 10, 2) +
           QStringLiteral(" %");
}

} // namespace tabulo::plot3d
