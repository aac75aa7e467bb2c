/*
 * Draws plot shapes and labels onto a caller's QImage by converting pixel lists and std::string
 * text into calls on one gdi canvas. Pen and font are set once at construction, while each polygon
 * sets its own brush.
 */
#include "plot3d/filigra/ui/ImageShapeCanvas.h"

namespace tabulo::filigra {

namespace {

// Arial 8 pt on the 96 dpi screen the package's layouts assume.
constexpr int kLabelFontPixels = 11;

} // namespace

ImageShapeCanvas::ImageShapeCanvas(QImage& image, gdi::CanvasTrace* trace)
    : m_image(image), m_canvas(image, trace) {
    m_canvas.pen = gdi::Pen{0, 1, gdi::PenStyle::Solid};
    m_canvas.font.face = QStringLiteral("Arial");
    m_canvas.font.height = kLabelFontPixels;
}

void ImageShapeCanvas::clear() {
    m_canvas.fill(plot3d::kWhite);
}

void ImageShapeCanvas::polyline(const std::vector<plot3d::Pixel>& points) {
    // The point buffer is shared with polygon(), so it must be emptied first or the previous
    // shape's vertices would join this one.
    m_points.clear();
    for (const plot3d::Pixel& p : points)
        m_points.emplace_back(p.u, p.v);
    m_canvas.polyline(m_points);
}

void ImageShapeCanvas::polygon(const std::vector<plot3d::Pixel>& points, plot3d::Colour fill) {
    m_points.clear();
    for (const plot3d::Pixel& p : points)
        m_points.emplace_back(p.u, p.v);
    // The brush stays set on the canvas after this call.
    m_canvas.brush = gdi::Brush{fill, gdi::BrushStyle::Solid};
    m_canvas.polygon(m_points);
}

void ImageShapeCanvas::textSize(const std::string& text, int& width, int& height) {
    const QSize size = m_canvas.textExtent(QString::fromStdString(text));
    width = size.width();
    height = size.height();
}

void ImageShapeCanvas::text(int u, int v, const std::string& text) {
    // The canvas anchors a text at its bottom-left corner.
    const QString t = QString::fromStdString(text);
    // Adding the text height makes (u, v) the top-left corner: v = 20 with a height of 14 anchors
    // the bottom at 34.
    m_canvas.textOut(u, v + m_canvas.textExtent(t).height(), t);
}

} // namespace tabulo::filigra
