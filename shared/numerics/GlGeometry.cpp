/*
 * Computes projection matrices and sphere vertices as plain data, without calling OpenGL. The band
 * matrix turns its fractions into near-plane edges and leaves the rest to frustumMatrix. The
 * matrix functions divide by the view's extents and by zNear - zFar, so these must not be zero.
 */
#include "shared/numerics/GlGeometry.h"

#include <cmath>
#include <numbers>

namespace tabulo {

std::array<double, 16> perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar) {
    // Dividing by 360 rather than 180 gives half the angle in radians: 90 degrees gives tan(45
    // degrees) = 1, so f = 1.
    const double f = 1.0 / std::tan(fovyDegrees * std::numbers::pi / 360.0);
    std::array<double, 16> m{};
    m[0] = f / aspect;
    m[5] = f;
    // Together with m[14] this maps depth -zNear to -1 and -zFar to 1 after the division by w =
    // -z. Planes 1 and 3 give -2 and -3: at z = -3, (6 - 3) / 3 = 1.
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1.0;
    m[14] = 2.0 * zFar * zNear / (zNear - zFar);
    return m;
}

std::array<double, 16> frustumMatrix(double left, double right, double bottom, double top, double zNear,
                                     double zFar) {
    std::array<double, 16> m{};
    m[0] = 2.0 * zNear / (right - left);
    m[5] = 2.0 * zNear / (top - bottom);
    m[8] = (right + left) / (right - left);
    m[9] = (top + bottom) / (top - bottom);
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1.0;
    m[14] = 2.0 * zFar * zNear / (zNear - zFar);
    return m;
}

std::array<double, 16> perspectiveBandMatrix(double fovyDegrees, double aspect, double zNear, double zFar,
                                             double fromX, double toX) {
    const double top = zNear * std::tan(fovyDegrees * std::numbers::pi / 360.0);
    const double halfWidth = top * aspect;
    // With halfWidth 2, a band from 0.5 to 1 has edges 0 and 2.
    return frustumMatrix(-halfWidth + 2.0 * halfWidth * fromX, -halfWidth + 2.0 * halfWidth * toX, -top, top,
                         zNear, zFar);
}

SphereMesh buildSphere(double radius, int slices, int stacks) {
    SphereMesh mesh;
    // Too few slices or stacks to enclose a volume: the mesh stays empty, with both counts 0.
    if (slices < 3 || stacks < 2) return mesh;
    mesh.slices = slices;
    mesh.stacks = stacks;
    const double pi = std::numbers::pi;
    auto vertex = [&](int slice, int stack) {
        const double rho = pi - pi * stack / stacks; // from the -z pole upwards
        // The last slice reuses angle 0 exactly, so the seam closes without a rounding gap while s
        // still reaches 1.
        const double theta = slice == slices ? 0.0 : 2.0 * pi * slice / slices;
        const double nx = std::sin(theta) * std::sin(rho);
        const double ny = std::cos(theta) * std::sin(rho);
        const double nz = std::cos(rho);
        return SphereVertex{float(radius * nx),
                            float(radius * ny),
                            float(radius * nz),
                            float(nx),
                            float(ny),
                            float(nz),
                            float(slice) / float(slices),
                            1.0f - float(stack) / float(stacks)};
    };
    for (int j = 0; j < stacks; ++j) {
        std::vector<SphereVertex> strip;
        strip.reserve(2 * (slices + 1));
        for (int i = 0; i <= slices; ++i) {
            // Swapping the two vertices of a pair would reverse the facing of every quad.
            strip.push_back(vertex(i, j + 1));
            strip.push_back(vertex(i, j));
        }
        mesh.strips.push_back(std::move(strip));
    }
    return mesh;
}

} // namespace tabulo
