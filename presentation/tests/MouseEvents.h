#pragma once
// Synthetic mouse events on the picture editor's canvas, for the tests of
// mouse editing: a press, moves and a release at window pixels.

#include "presentation/ui/PictureCanvas.h"
#include "presentation/ui/TNPres.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace tabulo::presentation::testing {

inline void sendMouse(TNPres& w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                      QPoint at) {
    QWidget* canvas = w.canvas();
    QMouseEvent e(type, QPointF(at), QPointF(canvas->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &e);
}

inline void press(TNPres& w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(w, QEvent::MouseButtonPress, button, button, at);
}

inline void moveTo(TNPres& w, QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
    sendMouse(w, QEvent::MouseMove, Qt::NoButton, held, at);
}

inline void release(TNPres& w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
}

// A press, moves through `path` and the release at its last point.
inline void drag(TNPres& w, QPoint from, std::initializer_list<QPoint> path,
                 Qt::MouseButton button = Qt::LeftButton) {
    press(w, from, button);
    QPoint last = from;
    for (QPoint p : path) {
        moveTo(w, p, button);
        last = p;
    }
    release(w, last, button);
}

} // namespace tabulo::presentation::testing
