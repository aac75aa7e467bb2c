#pragma once
// Drawing on an image with the conventions the package's pictures were made
// with (the Windows GDI): colours as TColor integers (0x00BBGGRR), pens with
// a width in pixels and a style (dashes at every width; wide pens have round
// caps and joins), brushes with a colour and a style (hatches leave their gaps
// transparent), boxes given as left, top, right, bottom with the right and
// bottom edge outside the figure, pies and arcs given by two rays through
// points, texts anchored at their bottom-left corner and turned by an
// escapement in tenths of a degree, images stretched into a rectangle with a
// copy or the SRCERASE raster operation (source AND NOT destination).
//
// A trace, when given, records every drawing call with its arguments, so
// tests can check what was drawn where without looking at pixels.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tabulo::gdi {

using TColor = std::uint32_t;

inline QRgb toRgb(TColor c) {
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}
inline QColor toQColor(TColor c) {
    return QColor(toRgb(c));
}
inline TColor fromRgb(QRgb rgb) {
    return static_cast<TColor>(qRed(rgb)) | (static_cast<TColor>(qGreen(rgb)) << 8) |
           (static_cast<TColor>(qBlue(rgb)) << 16);
}

enum class PenStyle { Solid, Dash, Dot, DashDot, Clear };
enum class BrushStyle { Solid, Clear, BDiagonal, FDiagonal, Cross, DiagCross, Horizontal, Vertical };
enum class ImageOp { Copy, SourceAndNotDestination };

struct Pen {
    TColor colour = 0;
    int width = 1; // 0 and 1 draw one pixel wide
    PenStyle style = PenStyle::Solid;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    TColor colour = 0xFFFFFF;
    BrushStyle style = BrushStyle::Solid;
    bool operator==(const Brush&) const = default;
};

struct Font {
    QString face = QStringLiteral("Arial");
    int height = 11; // character height in pixels
    int pitch = 0;   // 0 default, 1 fixed, 2 variable
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int escapement = 0; // tenths of a degree, counter-clockwise
    TColor colour = 0;
    bool operator==(const Font&) const = default;
};

struct CanvasOp {
    enum class Kind { Fill, Line, Polyline, PolyBezier, Polygon, Ellipse, Rectangle, Pie, Arc, Text, Image };
    Kind kind = Kind::Line;
    std::vector<QPoint> points; // as given (lines, polygons, the pie's and arc's ray points)
    QRect box;                  // left, top, right, bottom as given (QRect's own right() is one less)
    Pen pen;
    Brush brush;
    Font font;
    QString text;
    QSize textSize; // unturned width and height of the text; for images the source size
    ImageOp op = ImageOp::Copy;
};

struct CanvasTrace {
    std::vector<CanvasOp> ops;
    std::vector<const CanvasOp*> of(CanvasOp::Kind kind) const {
        std::vector<const CanvasOp*> r;
        for (const CanvasOp& o : ops)
            if (o.kind == kind) r.push_back(&o);
        return r;
    }
};

// An image whose pixels of colour `key` are transparent (for drawing with a
// transparent colour); other pixels keep their colour.
QImage colourKeyed(const QImage& image, TColor key);

class Canvas {
public:
    // Draws on `image` (kept alive by the caller) until destroyed.
    explicit Canvas(QImage& image, CanvasTrace* trace = nullptr);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Pen pen;
    Brush brush;
    Font font;
    // Texts are drawn on a filled cell of this colour when set (and not turned).
    std::optional<TColor> textBackground;

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

    void fill(TColor colour);
    void fillRect(const QRect& rect, TColor colour);

    void line(QPoint from, QPoint to);
    void polyline(std::span<const QPoint> points);
    // 3n + 1 points: start, then two control points and an end per segment.
    void polyBezier(std::span<const QPoint> points);
    void polygon(std::span<const QPoint> points);
    void ellipse(int left, int top, int right, int bottom);
    void rectangle(int left, int top, int right, int bottom);
    // Counter-clockwise from the ray through `start` to the ray through `end`.
    void pie(int left, int top, int right, int bottom, QPoint start, QPoint end);
    void arc(int left, int top, int right, int bottom, QPoint start, QPoint end);

    // Width and height of the text in the current font, before turning.
    QSize textExtent(const QString& text);
    // Height of the font's cell (ascent + descent), as a text height.
    int textHeight() { return textExtent(QStringLiteral("X")).height(); }
    // The text with its bottom-left corner at (x, y), turned by the font's
    // escapement about that corner.
    void textOut(int x, int y, const QString& text);

    // Stretches the whole image into `target` (clipped to the canvas; no
    // scaled copy is made). Pixels with alpha 0 are not drawn.
    void drawImage(const QRect& target, const QImage& image, ImageOp op = ImageOp::Copy);

    QPainter& painter() { return m_painter; }

private:
    void applyPen();
    void applyBrush();
    const QFont& qfont();
    void record(CanvasOp op);
    bool nearCanvas(QPoint p) const;

    QImage& m_image;
    CanvasTrace* m_trace;
    QPainter m_painter;
    std::optional<Pen> m_appliedPen;
    std::optional<Brush> m_appliedBrush;
    std::optional<Font> m_fontKey;
    QFont m_font;
    std::unique_ptr<QFontMetrics> m_metrics;
};

} // namespace tabulo::gdi
