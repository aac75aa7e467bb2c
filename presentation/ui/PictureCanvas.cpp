#include "presentation/ui/PictureCanvas.h"

#include <QPainter>

namespace tabulo::presentation {

PictureCanvas::PictureCanvas(const QImage& picture, QPoint at, QSize size, QWidget* parent)
    : QWidget(parent), m_picture(picture), m_at(at), m_size(size) {
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureCanvas::paintEvent(QPaintEvent*) {
    // Painting only shows the last rendered picture: nothing is computed here.
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!m_picture.isNull()) p.drawImage(m_at, m_picture);
}

} // namespace tabulo::presentation
