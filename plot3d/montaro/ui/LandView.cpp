#include "plot3d/montaro/ui/LandView.h"

#include "shared/gui/FixedFunctionGl.h"

#include <QOpenGLFunctions_2_0>

namespace tabulo::montaro {

LandView::LandView(std::function<SceneInput()> scene, QWidget* parent)
    : QOpenGLWidget(parent), m_scene(std::move(scene)) {
    setFormat(fixedFunctionFormat(8));
}

QSize LandView::pixelSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void LandView::paintGL() {
    QOpenGLFunctions_2_0* gl = fixedFunctions(context());
    if (!gl) return;
    // The set-up is renewed before every drawing: an offscreen pass in
    // between has its own context, but this keeps the state plain to see.
    setUpContext(*gl, false);
    SceneTarget target;
    target.viewport = pixelSize();
    paintScene(*gl, m_scene(), target);
    ++m_frames;
}

} // namespace tabulo::montaro
