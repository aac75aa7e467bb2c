#pragma once
// A sphere as stacks of quad strips with normals and texture coordinates,
// laid out as the classic GLU quadric sphere (axis along z, s around the
// axis, t from the -z pole to the +z pole).

#include <vector>

namespace tabulo {

struct SphereVertex {
    float x, y, z;    // position
    float nx, ny, nz; // unit normal
    float s, t;       // texture coordinates
};

struct SphereMesh {
    int slices = 0;
    int stacks = 0;
    // stacks strips of 2 * (slices + 1) vertices each, for GL_QUAD_STRIP.
    std::vector<std::vector<SphereVertex>> strips;
};

SphereMesh buildSphere(double radius, int slices, int stacks);

} // namespace tabulo
