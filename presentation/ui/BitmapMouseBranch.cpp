/*
 * Turns mouse events on the picture into edits of the current bitmap object or into a marked
 * rectangle. The left button works through BitmapPanel, which writes the table, while the right
 * button records its corners in the shared MouseState. BitmapPanel reads those corners later, when
 * it cuts out or fills a part of the image.
 */
#include "presentation/ui/BitmapMouseBranch.h"

#include "presentation/ui/BitmapPanel.h"
#include "presentation/ui/TNPres.h"

namespace tabulo::presentation {

void BitmapMouseBranch::anyPress(MouseEditing&, const MousePoint&) {
    m_panel.showObjectThumb();
}

void BitmapMouseBranch::leftPress(MouseEditing& m, const MousePoint& at) {
    if (!m_panel.objectsMovable()) return;
    m_panel.placeCurrentObject(at.axis);
    m.state().lastPos = at.window;
    m.redrawUnlessBusy();
}

void BitmapMouseBranch::rightPress(MouseEditing& m, const MousePoint& at) {
    MouseState& s = m.state();
    s.regionMarked = true;
    m_panel.untickTransparent();
    s.anchor = s.lastPos = at.window;
    m.showMarkedRect(s.anchor, s.lastPos);
}

void BitmapMouseBranch::move(MouseEditing& m, const MousePoint& at) {
    MouseState& s = m.state();
    if (s.leftDown && m_panel.objectsMovable()) {
        m.setCursor(Qt::PointingHandCursor);
        // The object follows one event behind, to the previous position.
        m_panel.moveCurrentObject(m.mapping().toAxis(s.lastPos));
        // Updated after its use above: with moves to 60 and then 61, the object ends at 60.
        s.lastPos = at.window;
        m.redrawUnlessBusy();
    } else if (s.rightDown) {
        s.lastPos = at.window;
        m.showMarkedRect(s.anchor, s.lastPos);
    }
}

void BitmapMouseBranch::rightRelease(MouseEditing& m, const MousePoint& at) {
    m_panel.untickTransparent();
    // The colour comes from the rendered picture; beside it there is none.
    const TNPres& w = m.editor();
    const QPoint p = at.window - w.pictRect().topLeft();
    if (w.picture().rect().contains(p)) m_panel.pickColour(w.picture().pixel(p));
}

} // namespace tabulo::presentation
