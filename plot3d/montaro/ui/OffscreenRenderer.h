#pragma once
// The viewer's scene drawn a second time, away from the screen, at print
// size: the real renderer uses a context of its own on an offscreen surface
// and a framebuffer object with a depth buffer; tests install a stand-in.

#include "plot3d/montaro/core/numerics/OffscreenLayout.h"
#include "plot3d/montaro/ui/SceneRenderer.h"

#include <QImage>
#include <QString>

namespace tabulo::montaro {

struct OffscreenResult {
    QImage image;  // the render, RGB
    QString error; // "3D-Plot, ..." when a step failed
    bool ok() const { return error.isEmpty(); }
};

class OffscreenRenderer {
public:
    virtual ~OffscreenRenderer() = default;
    // `target.viewport` is the size of the picture to render.
    virtual OffscreenResult render(const SceneInput& scene, const SceneTarget& target) = 0;
};

// What the offscreen pass of `layout` draws: the square picture, as the band
// of the view that the picture shows, at the layout's point size and line width.
SceneTarget offscreenTarget(const OffscreenLayout& layout);

// The picture from the render of offscreenTarget(layout): the columns left of
// the layout's targetLeft turn white.
QImage offscreenPicture(const OffscreenLayout& layout, QImage render);

// OpenGL through QOffscreenSurface, QOpenGLContext and
// QOpenGLFramebufferObject. The context current before the call is current
// again afterwards.
class GlOffscreenRenderer final : public OffscreenRenderer {
public:
    OffscreenResult render(const SceneInput& scene, const SceneTarget& target) override;
};

} // namespace tabulo::montaro
