/*
 * Turns window mouse events into calls on the branch registered for the chosen panel, and what
 * that branch wants shown into canvas overlays. press() sets the button's flag in m_state and
 * passes the event on with its axis position; move() drops events that concern no branch;
 * release() clears the flags and takes the rubber band down. The branches share m_state through
 * state(); lastPos is left to them, since events are compared with it here but not recorded in it.
 * The overlay methods store a value in the canvas's CanvasOverlays and ask for a repaint with
 * update().
 */
#include "presentation/ui/MouseEditing.h"

#include "presentation/ui/PictureCanvas.h"
#include "presentation/ui/TNPres.h"
#include "shared/core/NumberText.h"
#include "shared/numerics/RoundHalfEven.h"

#include <algorithm>

namespace tabulo::presentation {

MouseEditing::MouseEditing(TNPres& editor, PictureCanvas& canvas) : m_editor(editor), m_canvas(canvas) {}

void MouseEditing::setBranch(EditorPanel panel, MouseBranch* branch) {
    m_branches[std::size_t(panel)] = branch;
}

// The panel is asked for at every event, so a release goes to the branch of the panel chosen by
// then, even if another one got the press. Null when no branch was set; the callers test for it.
MouseBranch* MouseEditing::branch() {
    return m_branches[std::size_t(m_editor.chosenPanel())];
}

WindowMapping MouseEditing::mapping() const {
    return {m_editor.renderer().mapping(), m_editor.renderer().frame(), m_editor.pictRect().topLeft()};
}

bool MouseEditing::insidePicture(QPoint w) const {
    const QRect r = m_editor.pictRect();
    const int side = m_editor.editorSide();
    // Strict on all four sides: with the corner at (10, 10) and a side of 100, x and y run from 11
    // to 109.
    return w.x() > r.left() && w.x() < r.left() + side && w.y() > r.top() && w.y() < r.top() + side;
}

QRect MouseEditing::layerRect() const {
    const FrameGeometry& g = m_editor.renderer().frame();
    const QPoint corner = m_editor.pictRect().topLeft() + QPoint(g.innerLeft(), g.innerTop());
    return QRect(corner, QSize(g.layerWidth(), g.layerHeight()));
}

void MouseEditing::press(Qt::MouseButton button, QPoint window) {
    MouseBranch* b = branch();
    // Mapped before anyPress, so both handlers of this press get the same axis position even if
    // the first one changes the mapping.
    const MousePoint at = point(window);
    m_state.bandDrawn = false;
    if (b) b->anyPress(*this, at);
    if (button == Qt::LeftButton) {
        m_state.leftDown = true;
        if (b) b->leftPress(*this, at);
    } else if (button == Qt::RightButton) {
        m_state.rightDown = true;
        if (b) b->rightPress(*this, at);
    }
}

void MouseEditing::move(QPoint window) {
    if (!insidePicture(window)) {
        // Leaving the picture ends any drag; no object changes.
        m_state.leftDown = false;
        m_state.rightDown = false;
        hideRubberBand();
        setCursor(Qt::ArrowCursor);
        return;
    }
    // lastPos changes when a branch records it, so a branch that leaves it alone gets a repeated
    // position again.
    if (window == m_state.lastPos) return;
    if (MouseBranch* b = branch()) b->move(*this, point(window));
}

void MouseEditing::release(Qt::MouseButton button, QPoint window) {
    MouseBranch* b = branch();
    const MousePoint at = point(window);
    Q_UNUSED(button); // a release ends whichever drag runs
    // The flag is cleared before the branch is called, so the handler already sees the drag as
    // over. After a drag that left the picture both flags are off, and just the tidying below
    // runs.
    if (m_state.leftDown) {
        m_state.leftDown = false;
        if (b) b->leftRelease(*this, at);
    }
    if (m_state.rightDown) {
        m_state.rightDown = false;
        if (b) b->rightRelease(*this, at);
    }
    m_state.bandDrawn = false;
    hideRubberBand();
    setCursor(Qt::ArrowCursor);
}

void MouseEditing::showRubberBand(QPoint from, QPoint to) {
    CanvasOverlays& o = m_canvas.overlays();
    o.rubberBand = QLine(from, to);
    o.rubberBandClip = layerRect();
    m_canvas.update();
}

void MouseEditing::hideRubberBand() {
    if (!m_canvas.overlays().rubberBand) return;
    m_canvas.overlays().rubberBand.reset();
    m_canvas.update();
}

void MouseEditing::showMarkedRect(QPoint from, QPoint to) {
    // The same rectangle whichever way the user drags: QRect::normalized()
    // would move both corners inwards by a pixel for a drag up or left.
    const QPoint topLeft(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
    const QPoint bottomRight(std::max(from.x(), to.x()), std::max(from.y(), to.y()));
    m_canvas.overlays().markedRect = QRect(topLeft, bottomRight);
    m_canvas.update();
}

void MouseEditing::hideMarkedRect() {
    if (!m_canvas.overlays().markedRect) return;
    m_canvas.overlays().markedRect.reset();
    m_canvas.update();
}

void MouseEditing::setGuideCross(bool on) {
    m_state.guideCross = on;
    if (on)
        m_canvas.overlays().guideCross = m_state.lastPos;
    else
        m_canvas.overlays().guideCross.reset();
    m_canvas.update();
}

void MouseEditing::showPosition(QPointF axis) {
    CanvasOverlays& o = m_canvas.overlays();
    const QRect r = m_editor.pictRect();
    const int side = m_editor.pictSide();
    const QString blanks(9, QLatin1Char(' '));
    o.positionX =
        QStringLiteral("Position X = ") + FloatToStrF(axis.x(), FloatFormat::General, 3, 0) + blanks;
    o.positionY =
        QStringLiteral("Position Y = ") + FloatToStrF(axis.y(), FloatFormat::General, 3, 0) + blanks;
    o.positionXAt = QPoint(r.left(), r.top() + roundHalfEven(side * 1049.0 / 1000));
    o.positionYAt = QPoint(r.left(), r.top() + roundHalfEven(side * 1113.0 / 1000));
    m_canvas.update();
}

void MouseEditing::setCursor(Qt::CursorShape shape) {
    if (m_canvas.cursor().shape() != shape) m_canvas.setCursor(shape);
}

void MouseEditing::endDrags() {
    // lineSelect is a choice rather than part of a drag, so it outlives the reset. The rest
    // returns to its defaults, which puts lastPos back to (0, 0) and nearestRow to 1.
    const bool lineSelect = m_state.lineSelect;
    m_state = MouseState{};
    m_state.lineSelect = lineSelect;
    CanvasOverlays& o = m_canvas.overlays();
    o.rubberBand.reset();
    o.markedRect.reset();
    o.guideCross.reset();
    m_canvas.setCursor(Qt::ArrowCursor);
    m_canvas.update();
}

void MouseEditing::redrawUnlessBusy() {
    if (m_state.guideCross) m_canvas.overlays().guideCross = m_state.lastPos;
    if (!m_editor.busy()) m_editor.redrawPicture(true);
}

} // namespace tabulo::presentation
