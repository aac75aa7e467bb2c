// The projection matrices that stand in for gluPerspective and glFrustum,
// checked against the matrices of the OpenGL 2.1 and GLU 1.3 reference pages
// and against where a band of a view must show the scene.

#include "shared/numerics/GlGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace tabulo {
namespace {

using Matrix = std::array<double, 16>;

// Column-major matrix times (x, y, z, 1), divided by w: normalised device
// coordinates.
std::array<double, 3> project(const Matrix& m, double x, double y, double z) {
    std::array<double, 4> c{};
    for (int row = 0; row < 4; ++row)
        c[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
}

TEST(GlGeometry, FrustumAndPerspectiveAreTheReferenceMatrices) {
    // glFrustum(-1, 3, -2, 2, 1, 10): 2n/(r-l) = 0.5, 2n/(t-b) = 0.5, A = (r+l)/(r-l) = 0.5,
    // B = 0, C = -(f+n)/(f-n) = -11/9, D = -2fn/(f-n) = -20/9.
    const Matrix f = frustumMatrix(-1, 3, -2, 2, 1, 10);
    const Matrix expected{0.5, 0, 0, 0, 0, 0.5, 0, 0, 0.5, 0, -11.0 / 9, -1, 0, 0, -20.0 / 9, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(f[i], expected[i], 1e-15) << i;
    // gluPerspective is the symmetric frustum with top = near * tan(fovy / 2),
    // right = top * aspect; the band from 0 to 1 is the whole view.
    const double top = std::tan(20.0 * std::numbers::pi / 180.0);
    const Matrix p = perspectiveMatrix(40, 1.5, 1, 20);
    const Matrix symmetric = frustumMatrix(-1.5 * top, 1.5 * top, -top, top, 1, 20);
    const Matrix whole = perspectiveBandMatrix(40, 1.5, 1, 20, 0, 1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(p[i], symmetric[i], 1e-14) << i;
        EXPECT_NEAR(p[i], whole[i], 1e-14) << i;
    }
}

TEST(GlGeometry, ABandShowsTheSceneWhereTheWholeViewShowsIt) {
    // A view 1000 x 600 pixels; bands inside it, reaching beyond its left
    // edge and beyond its right edge.
    const double width = 1000, height = 600, aspect = width / height;
    const Matrix view = perspectiveMatrix(40, aspect, 1, 20);
    const struct { double from, to; } bands[] = {{0.3, 0.9}, {-0.25, 0.35}, {0.6, 1.6}};
    for (const auto& band : bands) {
        SCOPED_TRACE(band.from);
        const Matrix part = perspectiveBandMatrix(40, aspect, 1, 20, band.from, band.to);
        for (const std::array<double, 3>& point :
             {std::array<double, 3>{0.2, -0.1, -2.5}, {-0.7, 0.4, -3}, {1.1, 0.3, -4}, {0, 0, -1.5}}) {
            const auto whole = project(view, point[0], point[1], point[2]);
            const auto inBand = project(part, point[0], point[1], point[2]);
            // The pixel column in the whole view and in the band.
            const double column = (whole[0] + 1) / 2 * width;
            const double bandColumn = (inBand[0] + 1) / 2 * (band.to - band.from) * width;
            EXPECT_NEAR(bandColumn, column - band.from * width, 1e-9);
            EXPECT_NEAR(inBand[1], whole[1], 1e-12); // the same rows
            EXPECT_NEAR(inBand[2], whole[2], 1e-12); // the same depth
        }
    }
}

} // namespace
} // namespace tabulo
