#pragma once
// The viewer's OpenGL view: a QOpenGLWidget with a compatibility-profile
// context (depth 24, stencil 8, double buffer) that draws what its window
// gives it; viewport and aspect are its own size in device pixels.

#include "plot3d/montaro/ui/SceneRenderer.h"

#include <QOpenGLWidget>
#include <functional>

namespace tabulo::montaro {

class LandView : public QOpenGLWidget {
public:
    explicit LandView(std::function<SceneInput()> scene, QWidget* parent = nullptr);

    // The size drawn on, in device pixels.
    QSize pixelSize() const;
    int framesDrawn() const { return m_frames; }

protected:
    void paintGL() override;

private:
    std::function<SceneInput()> m_scene;
    int m_frames = 0;
};

} // namespace tabulo::montaro
