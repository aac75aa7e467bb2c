#pragma once
// The lines panel's part of mouse editing (not in its "Function" mode). Right
// after the "Lines" switch a left press selects the nearest line. Otherwise a
// left press starts the selected line at the press when its row has no point
// yet, a drag shows the rubber band from the line's last point and the
// release adds the point there ("PictPoints ": the nearest point of the point
// table instead). A right press picks the nearest point of the current line
// (polyline and spline) or its nearest Bezier control point, which a right
// drag then moves.

#include "presentation/ui/MouseEditing.h"

namespace tabulo::presentation {

class LinesPanel;
struct LinePen;

class LinesMouseBranch : public MouseBranch {
public:
    explicit LinesMouseBranch(LinesPanel& panel) : m_panel(panel) {}
    void leftPress(MouseEditing& m, const MousePoint& at) override;
    void rightPress(MouseEditing& m, const MousePoint& at) override;
    void move(MouseEditing& m, const MousePoint& at) override;
    void leftRelease(MouseEditing& m, const MousePoint& at) override;

private:
    // The press position, or in "PictPoints " mode the nearest point of the
    // point table.
    QPointF linePoint(MouseEditing& m, const MousePoint& at) const;
    LinePen pen() const;
    void tableChanged(MouseEditing& m);

    LinesPanel& m_panel;
    bool m_rightTarget = false; // the right press found a point to move
};

} // namespace tabulo::presentation
