#pragma once
// The shapes drawing on a picture: a 32-bit RGB image painted the way the
// package's canvas paints (no antialiasing, odd-even fills, Arial 8 pt).

#include "plot3d/core/numerics/ShapeDrawing.h"
#include "shared/gui/GdiCanvas.h"

#include <QImage>

namespace tabulo::filigra {

class ImageShapeCanvas final : public plot3d::ShapeCanvas {
public:
    // Paints on `image` (kept alive by the caller) until destroyed.
    explicit ImageShapeCanvas(QImage& image, gdi::CanvasTrace* trace = nullptr);

    int width() const override { return m_image.width(); }
    int height() const override { return m_image.height(); }
    void clear() override;
    void polyline(const std::vector<plot3d::Pixel>& points) override;
    void polygon(const std::vector<plot3d::Pixel>& points, plot3d::Colour fill) override;
    void textSize(const std::string& text, int& width, int& height) override;
    void text(int u, int v, const std::string& text) override;

private:
    QImage& m_image;
    gdi::Canvas m_canvas;
    std::vector<QPoint> m_points;
};

} // namespace tabulo::filigra
