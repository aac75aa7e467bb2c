#pragma once
// What the 3D viewer draws, computed without OpenGL: the view (shift, turn,
// zoom) and its changes, and the vertex arrays of the surface and of the
// point spheres. A display table cell P(c, r) lies at s * (y_r, x_c, z) in GL
// axes (s the view scale): GL x carries the header column, GL y the header
// row and GL z the body.

#include "plot3d/core/numerics/XyzTable.h"
#include "shared/numerics/GlGeometry.h"

#include <vector>

namespace tabulo::montaro {

struct ViewState {
    double shiftX = 0.28, shiftY = 0.04, shiftZ = -2.0;
    int angleX = -60, angleY = -1, angleZ = 0; // degrees
    double viewScale = 1.0;
};

// The view a formula drawing starts from.
void resetAngles(ViewState& view);

// A drag by (X - LastX, LastY - Y) pixels turns by as many degrees about the
// GL x and y axes; an angle is taken only while it stays strictly inside
// (-180, 180), the other one still follows.
void dragView(ViewState& view, int dx, int dy);

// The spin buttons: 0.004 on x and y, 0.006 on z per click; zoom by 11/10 up
// and 9/10 down, without limits.
enum class ShiftAxis { X, Y, Z };
void shiftView(ViewState& view, ShiftAxis axis, bool up);
void zoomView(ViewState& view, bool up);

// Triangles as OpenGL vertex arrays: three floats of position, normal and
// colour per vertex.
struct MeshArrays {
    std::vector<float> positions, normals, colours;
    int vertexCount() const { return int(positions.size() / 3); }
    int triangleCount() const { return vertexCount() / 3; }
};

// The surface of the display table: a cell (c, r), c < nx and r < ny, is drawn
// when its four corners and their header values are present, as the
// triangles P(c, r), P(c, r+1), P(c+1, r) and P(c+1, r+1), P(c+1, r),
// P(c, r+1), both with the normal (P(c, r+1) - P(c, r)) x (P(c+1, r) -
// P(c, r)), negated when `normalsFlipped`. Colour (0, 0.6, 0); with
// `contour` (0, g, 0), g = |z(c, r) + z(c+1, r) + z(c, r+1)| / 2 + 0.2.
MeshArrays surfaceMesh(const plot3d::XyzTable& display, double scale, bool normalsFlipped, bool contour);

// A sphere of radius 1/150 (10 slices, 10 stacks) at P(c, r) of every body
// value whose header values are present; colour (0.8, 0.2, 0.8).
MeshArrays pointSpheres(const plot3d::XyzTable& display, double scale);

} // namespace tabulo::montaro
