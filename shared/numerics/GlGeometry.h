#pragma once
// What the fixed-function OpenGL views need of GLU, written here: the
// perspective matrix of gluPerspective and the quadric sphere of gluSphere.

#include <array>
#include <vector>

namespace tabulo {

// The column-major matrix gluPerspective multiplies the current one by: a
// vertical field of view in degrees, width / height, near and far planes.
std::array<double, 16> perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);

// The column-major matrix of glFrustum: the near plane's left, right, bottom
// and top edges, near and far planes.
std::array<double, 16> frustumMatrix(double left, double right, double bottom, double top, double zNear,
                                     double zFar);

// A vertical band of gluPerspective's view, full height, from `fromX` to
// `toX` in fractions of the view's width (0 its left edge, 1 its right; the
// band may reach beyond them): a drawing of the band shows the scene where
// the whole view shows it, and beyond the view's edges what lies there.
std::array<double, 16> perspectiveBandMatrix(double fovyDegrees, double aspect, double zNear, double zFar,
                                             double fromX, double toX);

struct SphereVertex {
    float x, y, z;    // position
    float nx, ny, nz; // unit normal
    float s, t;       // texture coordinates
};

// A sphere as stacks of quad strips with normals and texture coordinates,
// laid out as the classic GLU quadric sphere (axis along z, s around the
// axis, t from the -z pole to the +z pole).
struct SphereMesh {
    int slices = 0;
    int stacks = 0;
    // stacks strips of 2 * (slices + 1) vertices each, for GL_QUAD_STRIP.
    std::vector<std::vector<SphereVertex>> strips;
};

SphereMesh buildSphere(double radius, int slices, int stacks);

} // namespace tabulo
