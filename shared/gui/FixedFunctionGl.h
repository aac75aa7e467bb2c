#pragma once
// OpenGL with the fixed-function pipeline, as the package's views use it
// (compatibility profile; GLU replaced by shared/numerics/GlGeometry.h).

#include <QString>
#include <QSurfaceFormat>

class QOpenGLContext;
class QOpenGLFunctions_2_0;

namespace tabulo {

// An OpenGL 2.1 compatibility-profile format: RGB 8 bits each, depth 24, the
// given stencil bits, double buffered.
QSurfaceFormat fixedFunctionFormat(int stencilBits);

// The fixed-function entry points of a current context; null for OpenGL ES
// or a context that lacks them.
QOpenGLFunctions_2_0* fixedFunctions(QOpenGLContext* context);

// Checks on an offscreen surface that a context of `format` can be created,
// made current and used with the fixed pipeline. "" when it can, else the
// message of the step that failed: "Orbiscope Viewer, Cant create a GL
// rendering context", "Orbiscope Viewer, Cant activate the GL rendering
// context" or "Orbiscope Viewer, Cant find a suitable PixelFormat".
QString probeFixedFunctionOpenGL(const QSurfaceFormat& format);

} // namespace tabulo
