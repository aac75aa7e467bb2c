#pragma once
// The texts panel's part of mouse editing: a press places the current text
// when it has no position yet, and otherwise picks the nearest placed text,
// which a drag then moves; every move shows the pointer's position below the
// picture.

#include "presentation/ui/MouseEditing.h"

namespace tabulo::presentation {

class TextMouseBranch : public MouseBranch {
public:
    void leftPress(MouseEditing& m, const MousePoint& at) override;
    void move(MouseEditing& m, const MousePoint& at) override;
    void leftRelease(MouseEditing& m, const MousePoint& at) override;
};

} // namespace tabulo::presentation
