#pragma once
// The side panel of a window whose picture fills the rest (the 3D viewer, the
// shapes window): a column of controls as wide as they need, which scrolls up
// and down where the window is lower than the column, so that on a small
// screen every control can still be reached.

#include <QScrollArea>

namespace tabulo {

class ControlColumn : public QScrollArea {
public:
    // `background` fills the panel behind and around the controls.
    ControlColumn(QWidget* parent, const QColor& background);

    // The widget that holds the controls: give it their layout.
    QWidget* column() const { return widget(); }
    // The panel's width at `height`: the controls', and the scroll bar's when
    // they are higher than that.
    int widthAt(int height) const;
};

} // namespace tabulo
