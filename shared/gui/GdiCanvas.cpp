/*
 * Paints GDI-style figures, texts and images through a QPainter that stays open on the image for
 * the canvas's lifetime. Callers set the public pen, brush and font; a drawing method first
 * records its call for the trace, then brings the painter's tools up to date and paints. The tools
 * last handed to the painter are remembered, so unchanged ones are not set again. Code that
 * changes the painter's pen or brush by another route must restore it or reset that memory, or
 * later figures use the wrong tool.
 */
#include "shared/gui/GdiCanvas.h"

#include "shared/numerics/PixelMath.h"

#include <QFontMetrics>
#include <QLine>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tabulo::gdi {

namespace {

// Dash patterns of the GDI's cosmetic pens, in pixels.
QList<qreal> dashPattern(PenStyle style, int width) {
    QList<qreal> px;
    switch (style) {
    case PenStyle::Dash:
        px = {18, 6};
        break;
    case PenStyle::Dot:
        px = {3, 3};
        break;
    case PenStyle::DashDot:
        px = {9, 6, 3, 6};
        break;
    default:
        return {};
    }
    // Qt measures dashes in pen widths; keep their pixel lengths, and at least
    // one width, for wide pens.
    const qreal w = std::max(width, 1);
    // With Dash, a pen 3 wide turns {18, 6} into {6, 2}, still 18 and 6 pixels; with Dot, a pen 5
    // wide turns 3 / 5 into 1, so dots and gaps become 5 pixels.
    for (qreal& v : px)
        v = std::max<qreal>(1.0, v / w);
    return px;
}

Qt::BrushStyle qtBrushStyle(BrushStyle s) {
    switch (s) {
    case BrushStyle::Solid:
        return Qt::SolidPattern;
    case BrushStyle::Clear:
        return Qt::NoBrush;
    case BrushStyle::BDiagonal:
        return Qt::BDiagPattern; // ///
    case BrushStyle::FDiagonal:
        return Qt::FDiagPattern; // \\\ (backslashes)
    case BrushStyle::Cross:
        return Qt::CrossPattern;
    case BrushStyle::DiagCross:
        return Qt::DiagCrossPattern;
    case BrushStyle::Horizontal:
        return Qt::HorPattern;
    case BrushStyle::Vertical:
        return Qt::VerPattern;
    }
    return Qt::SolidPattern;
}

// The figure inside a box whose right and bottom edges lie outside it.
QRectF figureBox(int left, int top, int right, int bottom) {
    // Edges may come in either order. A box from 10 to 20 becomes left 10, width 9, because Qt's
    // one-pixel outline also covers the far edge, here pixel 19. The floor of 0 keeps an empty box
    // from turning negative.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return QRectF(left, top, std::max(right - left - 1, 0), std::max(bottom - top - 1, 0));
}

// Qt measures ellipse angles on the circle the ellipse is stretched from; a
// ray of the true angle `rayDegrees` meets the ellipse at this angle.
double ellipseAngle(const QRectF& box, QPoint through) {
    const QPointF c = box.center();
    const double a = std::max(box.width() / 2.0, 1e-9);
    const double b = std::max(box.height() / 2.0, 1e-9);
    // The y difference is reversed because y grows downwards while angles count counter-clockwise.
    // In a box 20 wide and 10 high a ray at 45 degrees gives atan2(10, 5), about 63.4 degrees. The
    // tiny floor on the radii keeps a flat box from cancelling a term.
    const double ray = std::atan2(c.y() - through.y(), through.x() - c.x());
    return std::atan2(a * std::sin(ray), b * std::cos(ray)) * 180.0 / std::numbers::pi;
}

// Start and counter-clockwise span in Qt's sixteenths of a degree; equal rays
// give the whole ellipse.
std::pair<int, int> arcAngles(const QRectF& box, QPoint start, QPoint end) {
    const double a0 = ellipseAngle(box, start);
    double span = ellipseAngle(box, end) - a0;
    // A start at 90 and an end at 0 degrees give -90, which becomes 270, or 4320 sixteenths. Equal
    // rays give 0, which becomes 360, hence the test for <= 0 and not < 0.
    while (span <= 0)
        span += 360.0;
    while (span > 360.0)
        span -= 360.0;
    return {static_cast<int>(std::lround(a0 * 16)), static_cast<int>(std::lround(span * 16))};
}

} // namespace

QImage colourKeyed(const QImage& image, TColor key) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The mask drops the alpha that toRgb sets, so pixels are compared by their colour bits alone:
    // key 0x0000FF becomes 0xFF0000. A match is set to 0, the fully transparent pixel of a
    // premultiplied format.
    const QRgb k = toRgb(key) & 0x00FFFFFFu;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == k) line[x] = 0;
    }
    return out;
}

Canvas::Canvas(QImage& image, CanvasTrace* trace) : m_image(image), m_trace(trace), m_painter(&image) {
    // Without smoothing, edges fall on whole pixels and stretched images get no blended shades;
    // the transparent background mode leaves the gaps of hatches unpainted.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setBackgroundMode(Qt::TransparentMode);
}

Canvas::~Canvas() = default;

// Adds the current tools to the op, so callers fill in only the geometry. They call it before
// their early returns, so a call that paints nothing is traced too.
void Canvas::record(CanvasOp op) {
    if (!m_trace) return;
    op.pen = pen;
    op.brush = brush;
    op.font = font;
    m_trace->ops.push_back(std::move(op));
}

void Canvas::applyPen() {
    // The remembered pen must match what the painter holds. It is empty at first and after
    // textOut, which forces the pen to be set again.
    if (m_appliedPen && *m_appliedPen == pen) return;
    m_appliedPen = pen;
    if (pen.style == PenStyle::Clear) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    QPen p(toQColor(pen.colour));
    if (pen.width <= 1) {
        p.setWidth(0); // cosmetic: one pixel
        p.setCapStyle(Qt::FlatCap);
    } else {
        p.setWidth(pen.width);
        // Dashed wide pens get flat caps, since round ones would reach into the gaps.
        p.setCapStyle(pen.style == PenStyle::Solid ? Qt::RoundCap : Qt::FlatCap);
        p.setJoinStyle(Qt::RoundJoin);
    }
    if (pen.style != PenStyle::Solid) p.setDashPattern(dashPattern(pen.style, pen.width));
    m_painter.setPen(p);
}

void Canvas::applyBrush() {
    if (m_appliedBrush && *m_appliedBrush == brush) return;
    m_appliedBrush = brush;
    m_painter.setBrush(QBrush(toQColor(brush.colour), qtBrushStyle(brush.style)));
}

// True within one canvas size beyond each edge, limits included: for 100 x 50, x from -100 to 200
// and y from -50 to 100. Points outside send line and polyline to clipping against this same box.
bool Canvas::nearCanvas(QPoint p) const {
    return p.x() >= -width() && p.x() <= 2 * width() && p.y() >= -height() && p.y() <= 2 * height();
}

void Canvas::fill(TColor colour) {
    fillRect(QRect(0, 0, width(), height()), colour);
}

void Canvas::fillRect(const QRect& rect, TColor colour) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Fill;
    op.box = rect;
    record(op);
    m_painter.fillRect(rect, toQColor(colour));
}

void Canvas::line(QPoint from, QPoint to) {
    const QPoint pts[2] = {from, to};
    CanvasOp op;
    op.kind = CanvasOp::Kind::Line;
    op.points.assign(std::begin(pts), std::end(pts));
    record(std::move(op));
    applyPen();
    if (nearCanvas(from) && nearCanvas(to)) {
        m_painter.drawLine(from, to);
        return;
    }
    long double x0 = from.x(), y0 = from.y(), x1 = to.x(), y1 = to.y();
    if (clipSegment(x0, y0, x1, y1, -width(), -height(), 2.0L * width(), 2.0L * height()))
        m_painter.drawLine(QPointF(static_cast<double>(x0), static_cast<double>(y0)),
                           QPointF(static_cast<double>(x1), static_cast<double>(y1)));
}

void Canvas::polyline(std::span<const QPoint> points) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Polyline;
    // The points are copied only when a trace will keep them.
    if (m_trace) op.points.assign(points.begin(), points.end());
    record(std::move(op));
    if (points.size() < 2) return;
    applyPen();
    // A single far point sends the whole polyline down the segment path, where the pieces are
    // drawn separately and not joined.
    if (std::all_of(points.begin(), points.end(), [this](QPoint p) { return nearCanvas(p); })) {
        m_painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        return;
    }
    // Far points: each segment clipped to a margin around the canvas.
    std::vector<QLineF> lines;
    lines.reserve(points.size());
    for (std::size_t i = 1; i < points.size(); ++i) {
        long double x0 = points[i - 1].x(), y0 = points[i - 1].y(), x1 = points[i].x(), y1 = points[i].y();
        if (clipSegment(x0, y0, x1, y1, -width(), -height(), 2.0L * width(), 2.0L * height()))
            lines.emplace_back(static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1),
                               static_cast<double>(y1));
    }
    if (!lines.empty()) m_painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void Canvas::polyBezier(std::span<const QPoint> points) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::PolyBezier;
    if (m_trace) op.points.assign(points.begin(), points.end());
    record(std::move(op));
    if (points.size() < 4) return;
    // Leftover points that do not complete a segment are ignored: 9 points give 8 / 3 * 3 + 1 = 7,
    // the start and two segments.
    const std::size_t usable = (points.size() - 1) / 3 * 3 + 1;
    QPainterPath path(points[0]);
    for (std::size_t i = 1; i + 2 < usable; i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    applyPen();
    // An open curve must not be filled. Restoring afterwards puts the painter's brush back, so
    // m_appliedBrush stays true.
    m_painter.save();
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
    m_painter.restore();
}

void Canvas::polygon(std::span<const QPoint> points) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Polygon;
    if (m_trace) op.points.assign(points.begin(), points.end());
    record(std::move(op));
    if (points.size() < 2) return;
    applyPen();
    applyBrush();
    // Qt closes the figure; with the odd-even rule, areas a self-crossing outline encloses twice
    // stay unfilled.
    m_painter.drawPolygon(points.data(), static_cast<int>(points.size()), Qt::OddEvenFill);
}

void Canvas::ellipse(int left, int top, int right, int bottom) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Ellipse;
    // Built from two corner points, this QRect returns the given `right` and `bottom` from its
    // right() and bottom().
    op.box = QRect(QPoint(left, top), QPoint(right, bottom));
    record(std::move(op));
    applyPen();
    applyBrush();
    m_painter.drawEllipse(figureBox(left, top, right, bottom));
}

void Canvas::rectangle(int left, int top, int right, int bottom) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Rectangle;
    op.box = QRect(QPoint(left, top), QPoint(right, bottom));
    record(std::move(op));
    applyPen();
    applyBrush();
    m_painter.drawRect(figureBox(left, top, right, bottom));
}

void Canvas::pie(int left, int top, int right, int bottom, QPoint start, QPoint end) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Pie;
    op.box = QRect(QPoint(left, top), QPoint(right, bottom));
    op.points = {start, end};
    record(std::move(op));
    const QRectF box = figureBox(left, top, right, bottom);
    // The angles are taken from the shrunken box that is drawn, so the rays start at the centre of
    // the visible figure.
    const auto [a, span] = arcAngles(box, start, end);
    applyPen();
    applyBrush();
    m_painter.drawPie(box, a, span);
}

void Canvas::arc(int left, int top, int right, int bottom, QPoint start, QPoint end) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Arc;
    op.box = QRect(QPoint(left, top), QPoint(right, bottom));
    op.points = {start, end};
    record(std::move(op));
    const QRectF box = figureBox(left, top, right, bottom);
    const auto [a, span] = arcAngles(box, start, end);
    // An arc has no interior, so the brush is not applied.
    applyPen();
    m_painter.drawArc(box, a, span);
}

const QFont& Canvas::qfont() {
    Font key = font;
    // Turning and colour do not affect the metrics, so they are left out of the key and changing
    // them keeps the cached font.
    key.escapement = 0;
    key.colour = 0;
    if (m_fontKey && *m_fontKey == key) return m_font;
    m_fontKey = key;
    m_font = QFont(font.face);
    // Qt rejects pixel sizes of 0 or less.
    m_font.setPixelSize(std::max(1, font.height));
    m_font.setBold(font.bold);
    m_font.setItalic(font.italic);
    m_font.setUnderline(font.underline);
    m_font.setStrikeOut(font.strikeOut);
    if (font.pitch == 1) {
        m_font.setFixedPitch(true);
        m_font.setStyleHint(QFont::TypeWriter);
    }
    m_metrics = std::make_unique<QFontMetrics>(m_font, &m_image);
    return m_font;
}

QSize Canvas::textExtent(const QString& text) {
    // Must come first: it creates m_metrics, which is null until the first call, and renews it
    // after a font change.
    qfont();
    return QSize(m_metrics->horizontalAdvance(text), m_metrics->ascent() + m_metrics->descent());
}

void Canvas::textOut(int x, int y, const QString& text) {
    const QFont& f = qfont();
    const QSize size(m_metrics->horizontalAdvance(text), m_metrics->ascent() + m_metrics->descent());
    CanvasOp op;
    op.kind = CanvasOp::Kind::Text;
    op.points = {QPoint(x, y)};
    op.text = text;
    op.textSize = size;
    record(std::move(op));

    // Qt places text by its baseline, which lies `descent` above the bottom edge y. With ascent
    // 12, descent 3 and y = 100 the baseline is 97 and the cell covers rows 85 to 99.
    const int descent = m_metrics->descent();
    m_painter.setFont(f);
    m_painter.setPen(toQColor(font.colour));
    // The painter's pen now holds the text colour, so the next figure has to set its own again.
    m_appliedPen.reset();
    if (font.escapement == 0) {
        if (textBackground)
            m_painter.fillRect(QRect(x, y - size.height(), size.width(), size.height()),
                               toQColor(*textBackground));
        m_painter.drawText(QPoint(x, y - descent), text);
        return;
    }
    m_painter.save();
    // Moving the origin first makes (x, y) the turning point. Qt turns clockwise for positive
    // angles, hence the minus: an escapement of 900 becomes -90 degrees.
    m_painter.translate(x, y);
    m_painter.rotate(-font.escapement / 10.0);
    m_painter.drawText(QPoint(0, -descent), text);
    m_painter.restore();
}

void Canvas::drawImage(const QRect& target, const QImage& image, ImageOp imageOp) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Image;
    op.box = target;
    op.op = imageOp;
    op.textSize = image.size();
    record(std::move(op));
    if (image.isNull() || target.width() <= 0 || target.height() <= 0) return;
    const QRect visible = target.intersected(QRect(0, 0, width(), height()));
    if (visible.isEmpty()) return;
    // Only the visible part is stretched: the matching part of the source.
    const double sx = static_cast<double>(image.width()) / target.width();
    const double sy = static_cast<double>(image.height()) / target.height();
    // A source 100 wide stretched to 200 at left -50 has sx = 0.5; on a canvas 100 wide, columns 0
    // to 99 are visible and take 50 source columns from 25 on.
    const QRectF source((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy,
                        visible.width() * sx, visible.height() * sy);
    // Copy blends by alpha, which is what leaves the canvas showing through the transparent pixels
    // made by colourKeyed.
    m_painter.setCompositionMode(imageOp == ImageOp::Copy ? QPainter::CompositionMode_SourceOver
                                                          : QPainter::RasterOp_SourceAndNotDestination);
    m_painter.drawImage(QRectF(visible), image, source);
    // The other drawing methods rely on this mode and do not set it themselves.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace tabulo::gdi
