#pragma once
// A widget that shows one image of the plot window at its own size (the plot
// or a label strip) and passes the mouse on. While a rubber band is dragged it
// draws the band's dotted outline over the image.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>

namespace tabulo::plot2d {

class PlotImageView : public QWidget {
public:
    explicit PlotImageView(QWidget* parent = nullptr);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    // A new image of `size` filled with `colour`; the widget takes its size.
    void resetImage(QSize size, const QColor& colour);

    // The dotted band drawn over the image (empty: none).
    void setBand(const QRect& band);

    std::function<void(Qt::MouseButton, QPoint)> onPress;
    std::function<void(Qt::MouseButtons, QPoint)> onMove;
    std::function<void(Qt::MouseButton, QPoint)> onRelease;

    QSize sizeHint() const override { return m_image.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_image;
    QRect m_band;
};

} // namespace tabulo::plot2d
