#include "presentation/ui/TextMouseBranch.h"

#include "presentation/ui/TNPres.h"

#include <algorithm>

namespace tabulo::presentation {

void TextMouseBranch::leftPress(MouseEditing& m, const MousePoint& at) {
    TNPres& w = m.editor();
    MouseState& s = m.state();
    s.textGrabbed = false;
    const int current = w.currentText();
    TextTable& texts = w.document().edit(PictureTable::Texts);
    if (cellPosition(texts, 2, 3, current)) {
        const int count = w.document().header.textCount;
        const NearestSearch nearest =
            nearestTableRow(texts, 2, 3, m.mapping(), at.window, [count](int row) { return row <= count; });
        s.nearestRow = nearest.row();
        if (nearest.found()) {
            s.textGrabbed = true;
            w.chooseText(nearest.row());
        }
        return;
    }
    // Place the current text at the press.
    texts.setCell(0, current, QString::number(current));
    texts.setCell(2, current, coordinateText(at.axis.x()));
    texts.setCell(3, current, coordinateText(at.axis.y()));
    int count = 0;
    for (int r = 1; r < texts.rowCount(); ++r)
        if (const auto n = texts.number(1, r)) count = std::max(count, int(std::clamp(*n, 0.0, 1e6)));
    w.document().header.textCount = count;
    w.textCountChanged();
    m.redrawUnlessBusy();
}

void TextMouseBranch::move(MouseEditing& m, const MousePoint& at) {
    m.showPosition(at.axis);
    MouseState& s = m.state();
    if (!s.leftDown || !s.textGrabbed) return;
    TNPres& w = m.editor();
    TextTable& texts = w.document().edit(PictureTable::Texts);
    texts.setCell(2, w.currentText(), coordinateText(at.axis.x()));
    texts.setCell(3, w.currentText(), coordinateText(at.axis.y()));
    s.lastPos = at.window;
    m.setGuideCross(true);
    m.redrawUnlessBusy();
}

void TextMouseBranch::leftRelease(MouseEditing& m, const MousePoint&) {
    m.setCursor(Qt::ArrowCursor);
    m.setGuideCross(false);
    m.redrawUnlessBusy();
}

} // namespace tabulo::presentation
