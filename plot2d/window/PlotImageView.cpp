/*
 * Shows one owned image at its own pixel size and forwards mouse presses, moves and releases to
 * callbacks set from outside. A caller paints into image() and then calls update itself, while the
 * band is drawn at paint time and never enters the image.
 */
#include "plot2d/window/PlotImageView.h"

#include <QMouseEvent>
#include <QPainter>

namespace tabulo::plot2d {

PlotImageView::PlotImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotImageView::resetImage(QSize size, const QColor& colour) {
    // An empty side becomes 1 pixel, since a QPainter cannot paint on a null image.
    m_image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(colour);
    setFixedSize(m_image.size());
    update();
}

void PlotImageView::setBand(const QRect& band) {
    m_band = band;
    update();
}

void PlotImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_image);
    if (!m_band.isNull()) {
        p.setPen(QPen(Qt::black, 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A band dragged left or up has negative size, so its corners are swapped first.
        p.drawRect(m_band.normalized());
    }
}

void PlotImageView::mousePressEvent(QMouseEvent* event) {
    if (onPress) onPress(event->button(), event->position().toPoint());
}

void PlotImageView::mouseMoveEvent(QMouseEvent* event) {
    if (onMove) onMove(event->buttons(), event->position().toPoint());
}

void PlotImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (onRelease) onRelease(event->button(), event->position().toPoint());
}

} // namespace tabulo::plot2d
