#pragma once
// The picture view of the digitiser (Image1): shows the view buffer at its
// own size and passes the mouse on to the window.

#include <QImage>
#include <QWidget>
#include <functional>

namespace tabulo::digitizer {

class PictureView : public QWidget {
public:
    explicit PictureView(QWidget* parent = nullptr);

    // Shows `image` (not owned; it must outlive the view or be replaced);
    // nullptr shows black.
    void setImage(const QImage* image);
    const QImage* image() const { return m_image; }

    std::function<void(Qt::MouseButton, QPoint)> onPress;
    std::function<void(Qt::MouseButtons, QPoint)> onMove;
    std::function<void(Qt::MouseButton, QPoint)> onRelease;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage* m_image = nullptr;
};

} // namespace tabulo::digitizer
