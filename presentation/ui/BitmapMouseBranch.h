#pragma once
// The bitmap panels' part of mouse editing: a left press places the current
// object when it has no position yet and a drag with the left button moves
// it; the right button marks a rectangle on the picture (for the cut-out and
// the rectangle fill), and its release picks the picture's colour under the
// pointer as the current bitmap colour.

#include "presentation/ui/MouseEditing.h"

namespace tabulo::presentation {

class BitmapPanel;

class BitmapMouseBranch : public MouseBranch {
public:
    explicit BitmapMouseBranch(BitmapPanel& panel) : m_panel(panel) {}
    void anyPress(MouseEditing& m, const MousePoint& at) override;
    void leftPress(MouseEditing& m, const MousePoint& at) override;
    void rightPress(MouseEditing& m, const MousePoint& at) override;
    void move(MouseEditing& m, const MousePoint& at) override;
    void rightRelease(MouseEditing& m, const MousePoint& at) override;

private:
    BitmapPanel& m_panel;
};

} // namespace tabulo::presentation
