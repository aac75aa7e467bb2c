#pragma once
// The part of the editor window that shows the picture: its pixels are the
// editor's window pixels, the picture at (0, top) with room below it for the
// position read-out. It passes the mouse's presses, moves and releases on to
// the editor and draws the overlays of mouse editing over the picture.

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>

namespace tabulo::presentation {

// What mouse editing shows over the picture, in canvas (window) pixels.
struct CanvasOverlays {
    std::optional<QLine> rubberBand;
    QRect rubberBandClip;             // the object layer, where the band shows
    std::optional<QRect> markedRect;  // normalised
    std::optional<QPoint> guideCross; // through this pixel, across the picture
    QString positionX, positionY;     // the read-out below the picture
    QPoint positionXAt, positionYAt;  // top-left corners of the read-out lines
};

class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    PictureCanvas(const QImage& picture, QPoint at, QSize size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

    CanvasOverlays& overlays() { return m_overlays; }
    const CanvasOverlays& overlays() const { return m_overlays; }

signals:
    void mousePressed(Qt::MouseButton button, QPoint at);
    void mouseMoved(QPoint at);
    void mouseReleased(Qt::MouseButton button, QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage& m_picture;
    QPoint m_at;
    QSize m_size;
    CanvasOverlays m_overlays;
};

} // namespace tabulo::presentation
