/*
 * Paints the last rendered image with the overlays on top and reports mouse events as signals in
 * whole widget pixels. The image is held by reference: it must outlive the canvas, and a new
 * rendering into it shows at the next update(). Overlays are changed from outside through
 * overlays(), and the caller then asks for the repaint.
 */
#include "presentation/ui/PictureCanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace tabulo::presentation {

namespace {
const QColor kGuideCrossColour(255, 223, 187);
} // namespace

PictureCanvas::PictureCanvas(const QImage& picture, QPoint at, QSize size, QWidget* parent)
    : QWidget(parent), m_picture(picture), m_at(at), m_size(size) {
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button pressed show the position in the texts panel.
    setMouseTracking(true);
}

void PictureCanvas::paintEvent(QPaintEvent*) {
    // Painting only shows the last rendered picture and the overlays: nothing
    // is computed here.
    QPainter p(this);
    // WA_OpaquePaintEvent tells Qt not to erase the background, so the area around the picture has
    // to be filled here or old read-out text would stay.
    p.fillRect(rect(), palette().window());
    if (!m_picture.isNull()) p.drawImage(m_at, m_picture);
    const CanvasOverlays& o = m_overlays;
    if (o.guideCross && !m_picture.isNull()) {
        p.setPen(QPen(kGuideCrossColour, 1));
        const QRect pict(m_at, m_picture.size());
        p.drawLine(o.guideCross->x(), pict.top(), o.guideCross->x(), pict.bottom());
        p.drawLine(pict.left(), o.guideCross->y(), pict.right(), o.guideCross->y());
    }
    if (o.rubberBand) {
        // Save and restore keep the clip to the band alone; the marked rectangle and the read-out
        // below may lie outside it.
        p.save();
        p.setClipRect(o.rubberBandClip);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(*o.rubberBand);
        p.restore();
    }
    if (o.markedRect) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // drawRect() outlines one pixel more than the width: a rectangle over x 10 to 20 is 11
        // wide and, unadjusted, would get its right edge at 21.
        p.drawRect(o.markedRect->adjusted(0, 0, -1, -1));
    }
    if (!o.positionX.isEmpty() || !o.positionY.isEmpty()) {
        p.setPen(palette().windowText().color());
        const int ascent = fontMetrics().ascent();
        p.drawText(o.positionXAt + QPoint(0, ascent), o.positionX);
        p.drawText(o.positionYAt + QPoint(0, ascent), o.positionY);
    }
}

void PictureCanvas::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), event->position().toPoint());
}

void PictureCanvas::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->position().toPoint());
}

void PictureCanvas::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->position().toPoint());
}

} // namespace tabulo::presentation
