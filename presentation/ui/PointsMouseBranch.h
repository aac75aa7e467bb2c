#pragma once
// The points panel's part of mouse editing: a press picks the nearest point
// (its row becomes current and its name and size are shown); a drag shows the
// guide cross through the pointer until the release.

#include "presentation/ui/MouseEditing.h"

namespace tabulo::presentation {

class PointsPanel;

class PointsMouseBranch : public MouseBranch {
public:
    explicit PointsMouseBranch(PointsPanel& panel) : m_panel(panel) {}
    void leftPress(MouseEditing& m, const MousePoint& at) override;
    void move(MouseEditing& m, const MousePoint& at) override;
    void leftRelease(MouseEditing& m, const MousePoint& at) override;

private:
    PointsPanel& m_panel;
};

} // namespace tabulo::presentation
