/*
 * Paints a borrowed image unscaled from the top left corner and passes the three mouse events to
 * whichever handlers are set.
 */
#include "digitizer/ui/PictureView.h"

#include <QMouseEvent>
#include <QPainter>

namespace tabulo::digitizer {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background first, so paintEvent itself fills the whole widget when
    // there is no image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setImage(const QImage* image) {
    m_image = image;
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_image || m_image->isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(QPoint(0, 0), *m_image);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    if (onPress) onPress(event->button(), event->position().toPoint());
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    // A move event has no single button, so the set of held buttons is passed.
    if (onMove) onMove(event->buttons(), event->position().toPoint());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (onRelease) onRelease(event->button(), event->position().toPoint());
}

} // namespace tabulo::digitizer
