/*
 * Draws a scene into a framebuffer in an OpenGL context of its own and returns it as an opaque
 * image or an error text. A layout is first turned into a target, the target is rendered, and the
 * finished render then gets its blank left strip. Each render builds and drops its context, so
 * nothing is kept between calls.
 */
#include "plot3d/montaro/ui/OffscreenRenderer.h"

#include "shared/gui/FixedFunctionGl.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_0>
#include <QPainter>

#include <memory>

namespace tabulo::montaro {

namespace {

// Makes the context that was current at construction current again.
class CurrentContextGuard {
public:
    CurrentContextGuard() : m_context(QOpenGLContext::currentContext()) {
        if (m_context) m_surface = m_context->surface();
    }
    // Runs on every return path of the render; the earlier context and its surface must still
    // exist then.
    ~CurrentContextGuard() {
        if (m_context && m_surface) m_context->makeCurrent(m_surface);
    }
    CurrentContextGuard(const CurrentContextGuard&) = delete;
    CurrentContextGuard& operator=(const CurrentContextGuard&) = delete;

private:
    QOpenGLContext* m_context;
    QSurface* m_surface = nullptr;
};

OffscreenResult failed(const char* what) {
    return {QImage(), QStringLiteral("3D-Plot, ") + QLatin1String(what)};
}

} // namespace

SceneTarget offscreenTarget(const OffscreenLayout& layout) {
    SceneTarget target;
    target.viewport = QSize(layout.renderHeight, layout.renderHeight);
    target.viewWidth = layout.renderWidth;
    // The view's column cropLeft lands on the picture's column targetLeft: with 95 and 227 the
    // band starts at -132, left of the view.
    target.bandLeft = layout.cropLeft - layout.targetLeft;
    target.pointSize = float(layout.pointSize);
    target.lineWidth = float(layout.lineWidth);
    target.offscreen = true;
    return target;
}

QImage offscreenPicture(const OffscreenLayout& layout, QImage render) {
    QImage picture = render.convertToFormat(QImage::Format_RGB32);
    // The band can also show view columns left of the crop, so they are painted over; a targetLeft
    // of 0 leaves the render whole.
    if (layout.targetLeft > 0) {
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, layout.targetLeft, picture.height()), Qt::white);
    }
    return picture;
}

OffscreenResult GlOffscreenRenderer::render(const SceneInput& scene, const SceneTarget& target) {
    const QSize size = target.viewport;
    if (size.isEmpty()) return failed("Cant create DIBBitmap");
    // Declared before the context and surface, so it is destroyed after them and restores last.
    CurrentContextGuard restore;

    const QSurfaceFormat format = fixedFunctionFormat(8);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    if (!surface.isValid()) return failed("Cant create CompatibileDC");
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(&surface)) return failed("Cant create rendering context");
    QOpenGLFunctions_2_0* gl = fixedFunctions(&context);
    // A core profile has no fixed-function pipeline, so such a context is refused.
    if (!gl || context.format().profile() == QSurfaceFormat::CoreProfile) {
        context.doneCurrent();
        return failed("Cant create rendering context");
    }

    OffscreenResult result;
    {
        // No alpha: the picture is opaque whatever alpha the clear colour has.
        QOpenGLFramebufferObject fbo(size, QOpenGLFramebufferObject::CombinedDepthStencil, GL_TEXTURE_2D,
                                     GL_RGB8);
        if (!fbo.isValid() || !fbo.bind()) {
            result = failed("Cant create DIBSection");
        } else {
            setUpContext(*gl, true);
            paintScene(*gl, scene, target);
            gl->glFinish();
            result.image = fbo.toImage().convertToFormat(QImage::Format_RGB32);
            fbo.release();
            if (result.image.isNull()) result = failed("Cant create DIBBitmap");
        }
    }
    context.doneCurrent();
    return result;
}

} // namespace tabulo::montaro
