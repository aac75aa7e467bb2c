#pragma once
// The part of the editor window that shows the picture: its pixels are the
// editor's window pixels, the picture at (0, top) with room below it for the
// position read-out.

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace tabulo::presentation {

class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    PictureCanvas(const QImage& picture, QPoint at, QSize size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& m_picture;
    QPoint m_at;
    QSize m_size;
};

} // namespace tabulo::presentation
