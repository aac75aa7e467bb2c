#pragma once
// Draws the viewer's scene with the fixed-function pipeline, on the window's
// context and on the offscreen one alike: the context set-up (lights,
// material, depth test), the projection, the view and the vertex arrays.

#include "plot3d/montaro/core/numerics/ViewGeometry.h"

#include <QSize>

class QOpenGLFunctions_2_0;

namespace tabulo::montaro {

enum class DrawStyle { Cage, Tile, Point, TilePoint };

// What one drawing needs; the meshes are built by the window.
struct SceneInput {
    ViewState view;
    DrawStyle style = DrawStyle::Tile;
    bool sceneReady = false;
    bool normalsFlipped = false;
    const MeshArrays* surface = nullptr; // null: no surface shown
    const MeshArrays* points = nullptr;  // null: no points shown
};

struct SceneTarget {
    QSize viewport; // pixels
    // The drawing may be a band of a wider view, as high as the drawing:
    // columns bandLeft .. bandLeft + viewport width of a view viewWidth
    // pixels wide, projected as that view (0: the drawing is the view).
    int viewWidth = 0;
    int bandLeft = 0;
    float pointSize = 5;    // for "Point" and "Ti/Po"
    float lineWidth = 1;    // for "Cage"
    bool offscreen = false; // lights 0 and 1, no smoothing
};

// The set-up of a fresh context: smooth shading, white background, depth
// test "less", the lights fixed to the eye, normalisation of normals.
void setUpContext(QOpenGLFunctions_2_0& gl, bool offscreen);

// The whole scene: projection (40 degrees, near 1, far 20), the view, the
// style's polygon modes, the surface and the points.
void paintScene(QOpenGLFunctions_2_0& gl, const SceneInput& scene, const SceneTarget& target);

} // namespace tabulo::montaro
