#include "shared/ui/ControlColumn.h"

#include <QScrollBar>
#include <QStyle>

namespace tabulo {

ControlColumn::ControlColumn(QWidget* parent, const QColor& background) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* inner = new QWidget;
    for (QWidget* w : {static_cast<QWidget*>(this), viewport(), inner}) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, background);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
    setWidget(inner);
}

int ControlColumn::widthAt(int height) const {
    const QSize need = column()->minimumSizeHint().expandedTo(column()->sizeHint());
    int width = need.width();
    if (column()->minimumSizeHint().height() > height) width += verticalScrollBar()->sizeHint().width();
    return width;
}

} // namespace tabulo
