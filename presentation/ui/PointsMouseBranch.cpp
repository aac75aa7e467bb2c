/*
 * Selects points by mouse and draws the drag aid: the press keeps the nearest row in the shared
 * mouse state and hands it to the panel, while the release undoes the cursor and cross that the
 * drag set.
 */
#include "presentation/ui/PointsMouseBranch.h"

#include "presentation/ui/PointsPanel.h"
#include "presentation/ui/TNPres.h"

namespace tabulo::presentation {

void PointsMouseBranch::leftPress(MouseEditing& m, const MousePoint& at) {
    const TextTable& points = m.editor().document().table(PictureTable::Points);
    const NearestSearch nearest = nearestTableRow(points, 1, 2, m.mapping(), at.window);
    m.state().nearestRow = nearest.row();
    m_panel.selectPoint(nearest.row());
}

void PointsMouseBranch::move(MouseEditing& m, const MousePoint& at) {
    // A pointer passing over without the button held leaves cursor and cross alone.
    if (!m.state().leftDown) return;
    m.state().lastPos = at.window;
    m.setCursor(Qt::BlankCursor);
    m.setGuideCross(true);
    m.redrawUnlessBusy();
}

void PointsMouseBranch::leftRelease(MouseEditing& m, const MousePoint&) {
    m.setCursor(Qt::ArrowCursor);
    m.setGuideCross(false);
    m.redrawUnlessBusy();
}

} // namespace tabulo::presentation
