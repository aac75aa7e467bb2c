/*
 * Builds the surface format for fixed-function drawing, hands out a context's OpenGL 2.0 functions
 * and tests whether a given format really yields them. The probe creates a context, makes it
 * current, inspects it and releases it, in that order, as each step needs the one before.
 */
#include "shared/gui/FixedFunctionGl.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_0>
#include <QOpenGLVersionFunctionsFactory>

namespace tabulo {

QSurfaceFormat fixedFunctionFormat(int stencilBits) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(stencilBits);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

QOpenGLFunctions_2_0* fixedFunctions(QOpenGLContext* context) {
    if (!context || context->isOpenGLES()) return nullptr;
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_0>(context);
}

QString probeFixedFunctionOpenGL(const QSurfaceFormat& format) {
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create()) return QStringLiteral("Orbiscope Viewer, Cant create a GL rendering context");
    QOffscreenSurface surface;
    // The surface takes the format the context was granted, which may differ from the one
    // requested, so that makeCurrent gets a matching pair.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QStringLiteral("Orbiscope Viewer, Cant activate the GL rendering context");
    const QSurfaceFormat got = context.format();
    const bool fixedPipeline = !context.isOpenGLES() && got.profile() != QSurfaceFormat::CoreProfile;
    // Judged by the granted format, not the request; fixedFunctions has to be asked before
    // doneCurrent, while the context is still current.
    const bool ok = fixedPipeline && got.depthBufferSize() > 0 && fixedFunctions(&context) != nullptr;
    context.doneCurrent();
    if (!ok) return QStringLiteral("Orbiscope Viewer, Cant find a suitable PixelFormat");
    return {};
}

} // namespace tabulo
