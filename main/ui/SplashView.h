#pragma once
// The splash animation drawn with the fixed-function OpenGL pipeline: a
// textured, lit sphere over the main window's client area. The view only
// draws the state it is given; the main window's timer advances it.

#include "main/core/SplashAnimation.h"
#include "shared/numerics/GlGeometry.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QSize>

namespace tabulo {

// The surface format the splash needs (compatibility profile, depth buffer,
// double buffer).
QSurfaceFormat splashSurfaceFormat();

// Checks that OpenGL can run the splash; "" when it can, else the message
// to show ("Orbiscope Viewer, ...").
QString probeSplashOpenGL();

// The splash texture: the picture as 256 x 256 RGB, rows bottom-up as the
// texture expects them. A null image (with `error` set) when unreadable.
QImage loadSplashTexture(const QString& path, QString* error = nullptr);

class SplashView : public QOpenGLWidget {
    Q_OBJECT
public:
    SplashView(const SplashAnimation* animation, QWidget* parent = nullptr);
    ~SplashView() override;

    void setTexture(const QImage& texture);
    // The viewport and the aspect come from the screen, not the widget.
    void setScreenSize(QSize size) { m_screen = size; }
    // Number of frames drawn (tests).
    int framesDrawn() const { return m_frames; }
    // True when OpenGL runs in software (Mesa's llvmpipe, softpipe).
    bool softwareRenderer() const { return m_software; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void uploadTexture();

    const SplashAnimation* m_animation;
    QImage m_texture;
    bool m_textureDirty = false;
    unsigned m_textureId = 0;
    QSize m_screen;
    SphereMesh m_sphere;
    int m_frames = 0;
    bool m_software = false;
};

} // namespace tabulo
