/*
 * Turns the plot model into pixels, either on the screen window's plot and axis strips or on a
 * square bitmap whose tick labels go onto a page. Both entry points refresh the axis ranges, fill
 * a Target with the painter, size and fonts, and then run drawColumn once for each Y column. All
 * data positions go through the target's current rectangle, so that rectangle has to be set before
 * anything is mapped. Overlay labels take two steps: drawOverlays leaves their pixel positions and
 * text in the line table, and drawOverlayLabels reads them back at the end of the column. A screen
 * pass also records the drawn lines, points and texts in the model's display, which these drawing
 * steps leave alone on paper.
 */
#include "plot2d/render/PlotRenderer.h"

#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QFontMetrics>
#include <QLine>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tabulo::plot2d {

namespace {

// Screen circles get this fill; paper circles are filled white.
const QColor kCircleFill(255, 255, 238);
const QColor kCrossColour(255, 223, 187);
const QColor kDarkGreen(0, 128, 0);

// A data point on a canvas: the exact pixel (rounded as the mapping rules
// say) when it is near the canvas, and the unrounded position for clipping
// lines that leave it.
struct Px {
    long double x = 0, y = 0;
    // A point that is not finite interrupts a polyline: neither the segment before it nor the one
    // after it is drawn.
    bool finite = false;
    // Empty when the point is too far off the canvas or its pixel fails the checked conversion.
    // Marks and labels are then skipped, while lines still use x and y after clipping.
    std::optional<QPoint> exact;
};

// Integer division as Pascal's div (towards zero); C++ does the same.
int pdiv(int a, int b) {
    return a / b;
}

// Delphi's Font.Height: negative pixel height of a font given in points.
int fontHeight(const QFont& font, const QPaintDevice* device) {
    // Qt reports -1 as the pixel size of a font that was set in points, so a positive value means
    // the font was given in pixels and needs no resolution.
    if (font.pixelSize() > 0) return -font.pixelSize();
    const int dpi = device ? device->logicalDpiY() : 96;
    // A 12 point font at 96 dpi gives 12 * 96 / 72 = 16, returned as -16.
    return -roundHalfEven(font.pointSizeF() * dpi / 72.0);
}

// Ends of clipped segments lie within the clip box, well inside the range of
// the checked conversion.
int roundClipped(long double v) {
    return checkedPixel(v).value_or(0);
}

// Draws many equal circles: each size is rasterised once into a transparent
// image and stamped, which gives the same pixels as drawing every ellipse
// (aliased rasterisation does not depend on whole-pixel offsets) at a
// fraction of the cost. Painters with a scaling transform or antialiasing
// draw each ellipse.
class CircleStamp {
public:
    // The choice between stamping and direct drawing is made once, here. Pen and brush are read
    // later, when a size is first needed, and stay in the cached image, so the painter's pen,
    // brush and transform must not change while the object is in use.
    explicit CircleStamp(QPainter& p)
        : m_p(p), m_stamp(!p.worldTransform().isScaling() && !p.worldTransform().isRotating() &&
                          !p.testRenderHint(QPainter::Antialiasing) && p.pen().widthF() <= 1.0) {}

    void draw(const QRect& box) {
        // Large circles are drawn directly, which keeps the cached images small.
        if (!m_stamp || box.width() > 256 || box.height() > 256) {
            m_p.drawEllipse(box);
            return;
        }
        // The ellipse sits kPad pixels inside its image, so the image is placed that much further
        // up and left to bring the ellipse back onto the box.
        m_p.drawImage(box.topLeft() - QPoint(kPad, kPad), sprite(box.size()));
    }

private:
    static constexpr int kPad = 2;

    // The reference points into m_sprites and may dangle once another size is added, so it has to
    // be used before the next call, as draw does.
    const QImage& sprite(QSize size) {
        for (const auto& [s, img] : m_sprites)
            if (s == size) return img;
        // Padding on both sides plus one pixel, because Qt's outline reaches one pixel past the
        // right and bottom of the rectangle. A 7 x 7 box gets a 12 x 12 image.
        QImage img(size.width() + 2 * kPad + 1, size.height() + 2 * kPad + 1,
                   QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter sp(&img);
        sp.setPen(m_p.pen());
        sp.setBrush(m_p.brush());
        sp.drawEllipse(QRect(QPoint(kPad, kPad), size));
        // The painter must let go of the image before the image is moved into the cache.
        sp.end();
        m_sprites.emplace_back(size, std::move(img));
        return m_sprites.back().second;
    }

    QPainter& m_p;
    bool m_stamp;
    std::vector<std::pair<QSize, QImage>> m_sprites;
};

} // namespace

// Here y is the top of the text, while Qt's drawText expects the baseline, hence the added ascent.
// textBox uses the same top-left corner, so its rectangle matches text drawn here.
void textOut(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + QFontMetrics(p.font(), p.device()).ascent()), text);
}

QRect textBox(const QPainter& p, int x, int y, const QString& text) {
    const QFontMetrics fm(p.font(), p.device());
    return QRect(x, y, fm.horizontalAdvance(text), fm.height());
}

// The mapped y is turned over on the screen only: with a height of 400 a mapped 100 becomes 300.
// On paper it is used as it comes. No point is returned if either coordinate cannot be converted.
std::optional<QPoint> LayerCanvas::pixel(double u, double v) const {
    const auto x = MapX(rect, u);
    const auto y = MapY(rect, v);
    if (!x || !y) return std::nullopt;
    return QPoint(*x, screen ? height - *y : *y);
}

// The state of one drawing pass, shared by the steps of drawColumn. In a screen pass `s` is set
// and `paper` is null; in a paper pass it is the other way round, so code must test `screen`
// before following either pointer.
struct PlotRenderer::Target {
    bool screen = true;
    QPainter* p = nullptr;
    int width = 0;
    int height = 0;
    const ScreenSurfaces* s = nullptr;
    const PaperSurfaces* paper = nullptr;
    RenderTrace* trace = nullptr;
    RenderStatus status;
    // The mapping rectangle of the current step. drawColumn changes it between lines and marks, so
    // a pixel computed earlier need not match one computed later for the same data.
    PlotRect rect;
    QFont numberFont;
    // Paper keeps its own overlay rule here, so printing or copying does not disturb the one the
    // model holds for the screen.
    OverlayDrawRule paperRule;

    Px pixel(const AxisState& a, double x, double y) const {
        Px r;
        const long double rx = mapXReal(rect, a.tx(x));
        const long double ryRaw = mapYReal(rect, a.ty(y));
        r.x = rx;
        r.y = screen ? height - ryRaw : ryRaw;
        r.finite = std::isfinite(r.x) && std::isfinite(r.y);
        // Points well off the canvas are only used as ends of clipped lines.
        const auto inBox = [](long double v, int size) { return v >= -size && v <= 2.0L * size; };
        // The accepted area reaches one canvas size beyond each edge: for a width of 400, x may
        // run from -400 to 800. Rounding is done on the mapped value before the flip, the same
        // order as in LayerCanvas::pixel, so that layers and marks agree on the pixel.
        if (r.finite && inBox(r.x, width) && inBox(r.y, height)) {
            const auto cx = checkedPixel(rx);
            const auto cy = checkedPixel(ryRaw);
            if (cx && cy) r.exact = QPoint(*cx, screen ? height - *cy : *cy);
        }
        return r;
    }

    // Lines between consecutive points; a non-finite point breaks the line.
    void polyline(const std::vector<Px>& pts, const QString& kind) {
        std::vector<QLine> lines;
        lines.reserve(pts.size());
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const Px& a = pts[i - 1];
            const Px& b = pts[i];
            if (!a.finite || !b.finite) continue;
            if (a.exact && b.exact) {
                lines.emplace_back(*a.exact, *b.exact);
                continue;
            }
            // At least one end is far outside, so the unrounded segment is cut to the box from
            // minus one to plus two canvas sizes and rounded afterwards. Moving the far end before
            // clipping would change the slope of the visible part.
            long double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
            if (clipSegment(x0, y0, x1, y1, -width, -height, 2.0L * width, 2.0L * height))
                lines.emplace_back(roundClipped(x0), roundClipped(y0), roundClipped(x1), roundClipped(y1));
        }
        if (!lines.empty()) p->drawLines(lines.data(), static_cast<int>(lines.size()));
        if (trace) {
            RenderTrace::Polyline pl{kind, {}};
            // The trace lists just the points that have an exact pixel, and it gets an entry even
            // when no segment was drawn.
            for (const Px& q : pts)
                if (q.exact) pl.points.push_back(*q.exact);
            trace->polylines.push_back(std::move(pl));
        }
    }

    void text(QPainter& painter, int x, int y, const QString& t, const QString& surface) {
        textOut(painter, x, y, t);
        // Only text put on the page itself is collected in pageTexts, where the page code later
        // uses the boxes to keep the axis titles clear of the tick labels. Overlay labels go to
        // the bitmap painter and are not collected.
        const bool onPage = paper && paper->pageTexts && &painter == paper->page;
        if (!onPage && !trace) return;
        const QRect box = textBox(painter, x, y, t);
        if (onPage) paper->pageTexts->push_back(box);
        if (trace) trace->texts.push_back({t, QPoint(x, y), surface, box});
    }
};

RenderStatus PlotRenderer::redrawScreen(const ScreenSurfaces& s, RenderTrace* trace) {
    PlotModel& m = m_model;
    if (!m.plotted || !s.plot || m.yColumns.empty()) return {};
    // The ranges must be current before the first point is mapped, since both the axis transform
    // and the ticks are taken from m.axes.
    m.axes.updateRanges();

    Target t;
    t.screen = true;
    t.p = s.plot;
    t.width = s.plotSize.width();
    t.height = s.plotSize.height();
    t.s = &s;
    t.trace = trace;
    t.numberFont = s.plotFont;

    m.display.beginDrawing();
    QPainter& p = *s.plot;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    // Qt's outlined rectangle covers one pixel more than its size, so H - 1 fills pixels 0 to H -
    // 1. The white brush wipes the previous picture, which is why this comes once, before the
    // column loop.
    p.drawRect(0, 0, t.height - 1, t.height - 1); // Rectangle(0, 0, H, H)
    p.setFont(s.plotFont);

    for (int y : m.yColumns) {
        // The steps below read m.yColumn for cell texts, overlays, the axis caption and problem
        // reports, so it has to be set before drawColumn.
        m.yColumn = y;
        drawColumn(t, gatherSeries(m, y));
    }
    return std::move(t.status);
}

RenderStatus PlotRenderer::redrawPaper(const PaperSurfaces& paper, RenderTrace* trace) {
    PlotModel& m = m_model;
    if (!m.plotted || !paper.bitmap || m.yColumns.empty()) return {};
    m.axes.updateRanges();

    Target t;
    t.screen = false;
    t.p = paper.bitmap;
    t.width = t.height = paper.side;
    t.paper = &paper;
    t.trace = trace;
    t.numberFont = paper.plotFont;
    // Keeps the numbers in proportion to the plot: from a 400 pixel screen plot to a 1224 pixel
    // bitmap the scale is 3.06, and a 12 pixel font becomes 37. The lower limit of 1 keeps the
    // size valid for Qt.
    if (paper.screenHeight > 0) {
        const double scale = static_cast<double>(paper.side) / paper.screenHeight;
        if (t.numberFont.pixelSize() > 0)
            t.numberFont.setPixelSize(std::max(1, roundHalfEven(t.numberFont.pixelSize() * scale)));
        else
            t.numberFont.setPointSizeF(std::max(1.0, t.numberFont.pointSizeF() * scale));
    }
    paper.bitmap->setRenderHint(QPainter::Antialiasing, false);
    paper.bitmap->setPen(QPen(Qt::black, 0));
    paper.bitmap->setFont(t.numberFont);

    for (int y : m.yColumns) {
        m.yColumn = y;
        drawColumn(t, gatherSeries(m, y));
    }
    return std::move(t.status);
}

void PlotRenderer::clearAxisStrips(const ScreenSurfaces& s) {
    if (s.xStrip) s.xStrip->fillRect(QRect(QPoint(0, 0), s.xStripSize), s.stripColour);
    if (s.yStrip) s.yStrip->fillRect(QRect(QPoint(0, 0), s.yStripSize), s.stripColour);
    m_model.display.clearOverlayTexts();
    m_model.file.lineTable.clearLabels();
}

// Draws one Y column from back to front: connecting line, drop lines, spline, marks, layers,
// ticks, cross and overlay labels. What comes later covers what came before, so changing the order
// changes the picture.
void PlotRenderer::drawColumn(Target& t, const Series& series) {
    PlotModel& m = m_model;
    QPainter& p = *t.p;
    const PlotRect markRect =
        t.screen ? screenPlotRect(m.canvas.width > 0 ? m.canvas : Canvas{0, 0, t.width, t.height}, m.markSize)
                 : bitmapPlotRect(t.width, m.markSize);
    // A screen pass also leaves the rectangle in the model, where the last one set remains after
    // drawing. Paper must not do this, because its rectangle belongs to the bitmap.
    auto setRect = [&](const PlotRect& r) {
        t.rect = r;
        if (t.screen) m.plotRect = r;
    };
    auto blackPen = [&] {
        p.setPen(QPen(Qt::black, 0));
        m.colourCode = kBlackColourCode;
    };

    // The rule starts afresh for each Y column but not between the drawOverlays calls within one
    // column. On paper with connecting lines there are two such calls, here and with the marks,
    // and they share the same rule.
    if (t.screen)
        m.overlayRule.reset();
    else
        t.paperRule.reset();

    if (m.options.connect) {
        setRect(markRect);
        blackPen();
        if (!m.options.curve) drawConnectingLine(t, series);
        if (!t.screen) drawOverlays(t);
    }
    if (m.options.vert) {
        setRect(markRect);
        blackPen();
        drawVerticals(t, series);
    }
    // Sets no rectangle or pen of its own; it relies on the connect branch above having run.
    if (m.options.connect && m.options.curve) drawSplineCurve(t, series);

    switch (m.options.mark) {
    case MarkKind::Number:
        if (t.screen) {
            const QFontMetrics fm(t.numberFont, p.device());
            const QString n = QString::number(series.size());
            // Room for the numbers is measured from the text of the point count: with 120 points,
            // the width of "120" and the height of the font.
            setRect(numberPlotRect(m.canvas.width > 0 ? m.canvas : Canvas{0, 0, t.width, t.height},
                                   fm.height(), fm.horizontalAdvance(n), fm.height()));
        } else {
            setRect(markRect);
        }
        drawOverlays(t);
        drawNumbers(t, series);
        break;
    case MarkKind::Circle:
        blackPen();
        setRect(markRect);
        drawOverlays(t);
        drawCircles(t, series);
        break;
    case MarkKind::Point:
        blackPen();
        setRect(markRect);
        drawOverlays(t);
        // No mark is painted for this kind; the points are just entered in the display record and
        // the trace.
        if (t.screen)
            recordPoints(t, series, QString::number(roundHalfEven(1000 * m.markSize)), kBlackColourCode);
        break;
    }

    // Built after the mark switch, so the layers get the rectangle the marks were drawn with. The
    // ticks below use that rectangle too.
    const auto layerCanvas = [&] {
        LayerCanvas c;
        c.painter = t.p;
        c.screen = t.screen;
        c.width = t.width;
        c.height = t.height;
        c.rect = t.rect;
        c.trace = t.trace;
        return c;
    };
    if (m_layers) m_layers->afterMarks(layerCanvas());
    // With several plots the strips are wiped for every column before its ticks are drawn, so they
    // end up showing the scale and caption of the last one.
    if (t.screen && m.options.multiPlots && t.s) clearAxisStrips(*t.s);
    drawTicks(t);
    if (m_layers) m_layers->afterTicks(layerCanvas());

    if (t.screen) {
        if (t.s && t.s->xStrip) {
            QPainter& xs = *t.s->xStrip;
            xs.setFont(t.s->stripFont);
            xs.setPen(Qt::black);
            const TextTable& d = m.file.data;
            t.text(xs, 0, pdiv(t.s->xStripSize.height(), 2),
                   QStringLiteral("Axis x: ") + d.cell(m.xColumn, 0) + QStringLiteral("   Axis y: ") +
                       d.cell(m.yColumn, 0),
                   QStringLiteral("x"));
        }
        m.display.copyCounts();
        if (m.options.cross) {
            const QPen old = p.pen();
            p.setPen(QPen(kCrossColour, 1));
            p.drawLine(m.crossX, 1, m.crossX, t.width - 1);
            p.drawLine(1, m.crossY, t.height - 1, m.crossY);
            p.setPen(old);
        }
    }
    drawOverlayLabels(t);
}

void PlotRenderer::drawConnectingLine(Target& t, const Series& s) {
    PlotModel& m = m_model;
    const std::vector<int> order = connectionOrder(s);
    std::vector<Px> pts;
    pts.reserve(order.size());
    const int line = t.screen ? m.display.newLine() : 0;
    const TextTable& values = m.curveData.isEmpty() ? m.file.data : m.curveData;
    bool first = true;
    for (int i : order) {
        pts.push_back(t.pixel(m.axes, s.x[i], s.y[i]));
        if (t.screen) {
            // i counts the points of the series, while the tables are addressed by row, so s.rows
            // has to translate. The names come from the file even when the values are taken from
            // curveData.
            const int row = s.rows[i];
            m.display.addLineVertex(m.file.data.cell(0, row), line, values.cell(m.xColumn, row),
                                    values.cell(m.yColumn, row), first ? kTagDataFirst : kTagDataNext,
                                    m.colourCode);
        }
        first = false;
    }
    t.polyline(pts, QStringLiteral("data"));
}

void PlotRenderer::drawVerticals(Target& t, const Series& s) {
    PlotModel& m = m_model;
    const NiceScale& xs = m.axes.xScale;
    // The base line runs from a third of a step before start + step to a third of a step past
    // start + (count - 2) * step. With start 0, step 3, count 6 and mag 1 it goes from 2 to 13.
    const double xa = (xs.start + xs.step - xs.step / 3) * xs.mag;
    const double xb = (xs.start + (xs.count - 2) * xs.step + xs.step / 3) * xs.mag;
    const TextTable& values = m.curveData.isEmpty() ? m.file.data : m.curveData;
    const QString zero = QStringLiteral("0");
    // An empty series has no first row to read; the base line is still drawn, under an empty name.
    const QString firstName = s.size() > 0 ? m.file.data.cell(0, s.rows[0]) : QString();

    if (t.screen) {
        const int line = m.display.newLine();
        m.display.addLineVertex(firstName, line, FloatToStr(xa), zero, kTagDataFirst, m.colourCode);
        m.display.addLineVertex(firstName, line, FloatToStr(xb), zero, kTagDataNext, m.colourCode);
    }
    t.polyline({t.pixel(m.axes, xa, 0.0), t.pixel(m.axes, xb, 0.0)}, QStringLiteral("vert"));
    for (int i = 0; i < s.size(); ++i) {
        const int row = s.rows[i];
        if (t.screen) {
            const int line = m.display.newLine();
            const QString& name = m.file.data.cell(0, row);
            const QString& xText = values.cell(m.xColumn, row);
            m.display.addLineVertex(name, line, xText, zero, kTagDataFirst, m.colourCode);
            m.display.addLineVertex(name, line, xText, values.cell(m.yColumn, row), kTagDataNext,
                                    m.colourCode);
        }
        t.polyline({t.pixel(m.axes, s.x[i], 0.0), t.pixel(m.axes, s.x[i], s.y[i])}, QStringLiteral("vert"));
    }
}

void PlotRenderer::drawSplineCurve(Target& t, const Series& s) {
    PlotModel& m = m_model;
    const SplineCurve c = splineCurve(s);
    auto problem = [&](const QString& message) { t.status.problems.push_back({m.yColumn, message}); };
    if (c.setupError != 0) {
        if (t.screen && c.setupError == 3)
            problem(QStringLiteral(" Data are not sorted in x-axis "));
        else
            problem(QStringLiteral("Error in calculation of Splines No ") + QString::number(c.setupError));
        return;
    }
    std::vector<Px> pts;
    pts.reserve(c.x.size());
    const int line = t.screen ? m.display.newLine() : 0;
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        pts.push_back(t.pixel(m.axes, c.x[i], c.y[i]));
        if (t.screen)
            m.display.addLineVertex(QString(), line, FloatToStr(c.x[i]), FloatToStr(c.y[i]),
                                    i == 0 ? kTagSplineFirst : kTagSplineNext, m.colourCode);
    }
    // By now the points that were calculated are already in the display record, even though the
    // screen leaves the curve undrawn. Paper goes on and draws them.
    if (c.valueError != 0) {
        problem(QStringLiteral("Error in calculation of Splines No ") + QString::number(c.valueError));
        if (t.screen) return; // the screen draws the curve only when complete
    }
    t.polyline(pts, QStringLiteral("spline"));
}

void PlotRenderer::drawOverlays(Target& t) {
    PlotModel& m = m_model;
    const LineTable& lt = m.file.lineTable;
    const int lmc = m.file.lineMaxCount;
    QPainter& p = *t.p;
    const QPen paperPen = p.pen();
    for (const OverlayPair& pair : overlayEvents(lt, m.xColumn, m.yColumn)) {
        OverlayDrawRule& rule = t.screen ? m.overlayRule : t.paperRule;
        if (!rule.shouldDraw(lt, pair, lmc)) continue;
        const Overlay o = interpretOverlay(lt, pair, lmc);
        if (t.screen) {
            switch (o.colour.pen) {
            case OverlayPen::Black:
                p.setPen(QPen(Qt::black, 0));
                break;
            case OverlayPen::Blue:
                p.setPen(QPen(Qt::blue, 0));
                break;
            case OverlayPen::DarkGreen:
                p.setPen(QPen(kDarkGreen, 0));
                break;
            case OverlayPen::Red:
                p.setPen(QPen(Qt::red, 0));
                break;
            case OverlayPen::Unchanged:
                break;
            }
            if (o.colour.presentationCode != 0) m.colourCode = o.colour.presentationCode;
        }
        // Kept in the order of o.polylines, because a label names its place by polyline and vertex
        // index.
        std::vector<std::vector<Px>> pixels;
        for (const OverlayPolyline& pl : o.polylines) {
            const int line = t.screen ? m.display.newLine() : 0;
            std::vector<Px> pts;
            pts.reserve(pl.vertices.size());
            for (const OverlayVertex& v : pl.vertices) {
                pts.push_back(t.pixel(m.axes, v.x, v.y));
                if (t.screen)
                    m.display.addLineVertex(QString(), line, v.xText, v.yText, kTagOverlay, m.colourCode);
            }
            t.polyline(pts, QStringLiteral("overlay"));
            pixels.push_back(std::move(pts));
        }
        // Label bookkeeping: the last label of a block is drawn later from
        // rows below the blocks (screen +1..+3, paper +4..+6).
        const QFont labelFont = t.screen ? t.numberFont : p.font();
        // fontHeight is negative, so this moves the label up by half its height: -16 gives a lift
        // of -8, which centres the text on the vertex.
        const int lift = fontHeight(labelFont, p.device()) / 2;
        // With lmc = 100 the screen writes rows 101 to 103 and paper rows 104 to 106, so neither
        // overwrites the other's positions. drawOverlayLabels must use the same base.
        const int base = lmc + (t.screen ? 1 : 4);
        LineTable& ltw = m.file.lineTable;
        for (const OverlayLabel& l : o.labels) {
            const Px& at = pixels[l.polyline][l.vertex];
            if (at.exact) {
                ltw.setLabelCell(pair.xBlock, base, QString::number(at.exact->x()));
                ltw.setLabelCell(pair.xBlock, base + 1, QString::number(at.exact->y() + lift));
                ltw.setLabelCell(pair.xBlock, base + 2, l.text);
            }
            if (t.screen && !l.text.trimmed().isEmpty()) {
                const OverlayVertex& v = o.polylines[l.polyline].vertices[l.vertex];
                m.display.addText(v.xText, v.yText, overlayLabelRtf(l.text));
            }
        }
        // Back to black after each overlay; otherwise one that leaves the pen unchanged would
        // inherit the colour of the overlay before it.
        if (t.screen) {
            p.setPen(QPen(Qt::black, 0));
            m.colourCode = kBlackColourCode;
        } else {
            p.setPen(paperPen);
        }
    }
    if (t.screen) {
        p.setPen(QPen(Qt::black, 0));
        m.colourCode = kBlackColourCode;
    }
}

void PlotRenderer::drawNumbers(Target& t, const Series& s) {
    PlotModel& m = m_model;
    QPainter& p = *t.p;
    p.setFont(t.numberFont);
    p.setPen(Qt::black);
    const QFontMetrics fm(t.numberFont, p.device());
    const TextTable& values = m.curveData.isEmpty() ? m.file.data : m.curveData;
    for (int i = 0; i < s.size(); ++i) {
        const int row = s.rows[i];
        const Px at = t.pixel(m.axes, s.x[i], s.y[i]);
        if (at.exact) {
            const QString label = QString::number(row);
            // The label is the table row number, centred on the point: a text 25 pixels wide
            // starts 12 pixels to its left.
            const int x = at.exact->x() - pdiv(fm.horizontalAdvance(label), 2);
            const int y = at.exact->y() - pdiv(fm.height(), 2);
            textOut(p, x, y, label);
            if (t.trace) t.trace->marks.push_back({row, *at.exact});
        }
        if (t.screen)
            m.display.addPoint(m.file.data.cell(0, row), values.cell(m.xColumn, row),
                               values.cell(m.yColumn, row), QStringLiteral("5"), 3);
    }
}

void PlotRenderer::drawCircles(Target& t, const Series& s) {
    PlotModel& m = m_model;
    QPainter& p = *t.p;
    const AxisState& a = m.axes;
    if (m.file.markerSpokes) {
        // All spokes share one display line, which returns to the origin before each point. They
        // are drawn before the circles, so the circles cover their outer ends.
        const int line = t.screen ? m.display.newLine() : 0;
        const Px origin = t.pixel(a, 0.0, 0.0);
        const TextTable& values = m.curveData.isEmpty() ? m.file.data : m.curveData;
        const QString zero = QStringLiteral("0");
        const QString black = QString::number(kBlackColourCode);
        for (int i = 0; i < s.size(); ++i) {
            t.polyline({origin, t.pixel(a, s.x[i], s.y[i])}, QStringLiteral("spoke"));
            if (t.screen) {
                const int row = s.rows[i];
                const QString& name = m.file.data.cell(0, row);
                m.display.addLineVertex(name, line, zero, zero, kTagDataNext, kBlackColourCode);
                m.display.addLineVertex(name, line, values.cell(m.xColumn, row), values.cell(m.yColumn, row),
                                        kTagDataNext, kBlackColourCode);
            }
        }
    }
    p.setBrush(t.screen ? kCircleFill : QColor(Qt::white));
    CircleStamp circles(p);
    // The radius is added after tx and ty, so it is measured in plot coordinates and not in data
    // units.
    const double r = 3 * m.markSize;
    for (int i = 0; i < s.size(); ++i) {
        const double tx = a.tx(s.x[i]);
        const double ty = a.ty(s.y[i]);
        const auto x1 = MapX(t.rect, tx - r);
        const auto x2 = MapX(t.rect, tx + r);
        const auto y1 = MapY(t.rect, ty - r);
        const auto y2 = MapY(t.rect, ty + r);
        // Leaves out the drawing of this circle; recordPoints below still enters the point.
        if (!x1 || !x2 || !y1 || !y2) continue;
        const int ya = t.screen ? t.height - *y1 : *y1;
        const int yb = t.screen ? t.height - *y2 : *y2;
        const int l = std::min(*x1, *x2), rgt = std::max(*x1, *x2);
        const int top = std::min(ya, yb), bot = std::max(ya, yb);
        // Bounds exclude the right and bottom edges, as the box of Ellipse does.
        if (rgt < -t.width || l > 2 * t.width || bot < -t.height || top > 2 * t.height) continue;
        // Edges at 10 and 17 give a width of 6, and Qt's outline then covers pixels 10 to 16,
        // leaving out the edge at 17. Tiny circles are held at size 0 instead of going negative.
        const QRect box(l, top, std::max(rgt - l - 1, 0), std::max(bot - top - 1, 0));
        circles.draw(box);
        if (t.trace) {
            t.trace->ellipses.push_back(box);
            const Px at = t.pixel(a, s.x[i], s.y[i]);
            if (at.exact) t.trace->marks.push_back({s.rows[i], *at.exact});
        }
    }
    if (t.screen) recordPoints(t, s, QString::number(roundHalfEven(1000 * m.markSize)), kBlackColourCode);
    p.setBrush(Qt::white);
}

void PlotRenderer::recordPoints(Target& t, const Series& s, const QString& size, int colour) {
    PlotModel& m = m_model;
    const TextTable& values = m.curveData.isEmpty() ? m.file.data : m.curveData;
    for (int i = 0; i < s.size(); ++i) {
        const int row = s.rows[i];
        m.display.addPoint(m.file.data.cell(0, row), values.cell(m.xColumn, row), values.cell(m.yColumn, row),
                           size, colour);
        // Circles and numbers add their own trace marks while drawing, so adding them here for
        // those kinds would list them twice.
        if (t.trace && m.options.mark == MarkKind::Point) {
            const Px at = t.pixel(m.axes, s.x[i], s.y[i]);
            if (at.exact) t.trace->marks.push_back({row, *at.exact});
        }
    }
}

void PlotRenderer::drawTicks(Target& t) {
    PlotModel& m = m_model;
    QPainter& p = *t.p;
    const int H = t.height;
    const int W = t.width;
    p.setPen(QPen(Qt::black, 0));
    if (t.screen) {
        const ScreenSurfaces& s = *t.s;
        if (m.axes.xScale.count > 2) {
            for (const Tick& k : xTicks(m.axes, t.rect, m.axisRule)) {
                p.drawLine(k.pixel, H, k.pixel, H - pdiv(H * 2, 100));
                p.drawLine(k.pixel, 0, k.pixel, pdiv(H * 2, 100));
                if (s.xStrip) {
                    s.xStrip->setFont(s.stripFont);
                    s.xStrip->setPen(Qt::black);
                    const int w = QFontMetrics(s.stripFont, s.xStrip->device()).horizontalAdvance(k.label);
                    t.text(*s.xStrip, k.pixel - pdiv(w, 2), pdiv(H, 100), k.label, QStringLiteral("x"));
                }
            }
        }
        // On the screen a split plot gets no y ticks from here; the paper branch does not look at
        // the split option.
        if (m.axes.yScale.count > 2 && !m.options.split) {
            for (const Tick& k : yTicksScreen(m.axes, t.rect, H, m.axisRule)) {
                p.drawLine(0, k.pixel, pdiv(H * 2, 100), k.pixel);
                p.drawLine(W, k.pixel, H - pdiv(W * 2, 100), k.pixel);
                if (s.yStrip) {
                    s.yStrip->setFont(s.stripFont);
                    s.yStrip->setPen(Qt::black);
                    const int h = QFontMetrics(s.stripFont, s.yStrip->device()).height();
                    t.text(*s.yStrip, 1, k.pixel - pdiv(h, 2), k.label, QStringLiteral("y"));
                }
            }
        }
        return;
    }
    const PaperSurfaces& pp = *t.paper;
    QPainter* page = pp.page;
    if (page) {
        page->setFont(pp.pageFont);
        page->setPen(Qt::black);
    }
    const QFontMetrics fm = page ? QFontMetrics(pp.pageFont, page->device()) : QFontMetrics(pp.pageFont);
    if (m.axes.xScale.count > 2) {
        for (const Tick& k : xTicks(m.axes, t.rect, m.axisRule)) {
            p.drawLine(k.pixel, H, k.pixel, H - pdiv(H * 2, 100));
            p.drawLine(k.pixel, 0, k.pixel, pdiv(H * 2, 100));
            // Labels lie outside the bitmap, so they are drawn on the page and shifted by the
            // bitmap's position. For a 1224 pixel bitmap at x = 184, x labels start 24 pixels
            // below it and y labels begin at 184 - 159 = 25. Without a page the tick lines are
            // still drawn.
            if (page)
                t.text(*page, pp.bitmapPos.x() + k.pixel - pdiv(fm.horizontalAdvance(k.label), 2),
                       pp.bitmapPos.y() + H + pdiv(H * 2, 100), k.label, QStringLiteral("page"));
        }
    }
    if (m.axes.yScale.count > 2) {
        for (const Tick& k : yTicksBitmap(m.axes, t.rect, m.axisRule)) {
            p.drawLine(0, k.pixel, pdiv(H * 2, 100), k.pixel);
            p.drawLine(W, k.pixel, H - pdiv(W * 2, 100), k.pixel);
            if (page)
                t.text(*page, pp.bitmapPos.x() - pdiv(W * 13, 100),
                       pp.bitmapPos.y() + k.pixel - pdiv(fm.height(), 2), k.label, QStringLiteral("page"));
        }
    }
}

void PlotRenderer::drawOverlayLabels(Target& t) {
    PlotModel& m = m_model;
    const LineTable& l = m.file.lineTable;
    const int lmc = m.file.lineMaxCount;
    const int base = lmc + (t.screen ? 1 : 4);
    QPainter& p = *t.p;
    QFont font = t.numberFont;
    if (!t.screen && t.paper->labelPointSize > 0) {
        font.setPointSize(t.paper->labelPointSize);
    } else if (!t.screen) {
        // The number font was already scaled to the bitmap by redrawPaper, so this comes on top:
        // 37 pixels become 56.
        if (font.pixelSize() > 0)
            font.setPixelSize(roundHalfEven(font.pixelSize() * 1.5));
        else
            font.setPointSizeF(font.pointSizeF() * 1.5);
    }
    const QPen old = p.pen();
    p.setFont(font);
    p.setPen(Qt::red);
    for (int c : l.labelledBlocks()) {
        const QString& xs = l.cell(c, base);
        const QString& ys = l.cell(c, base + 1);
        // A block without a stored position for this kind of surface is skipped, since an empty
        // cell would otherwise be read as pixel 0.
        if (xs.isEmpty() || ys.isEmpty()) continue;
        t.text(p, xs.toInt(), ys.toInt(), l.cell(c, base + 2), QStringLiteral("plot"));
    }
    p.setPen(old);
    // On paper drawOverlays takes its label lift from the painter's font, so leaving the enlarged
    // font set would shift the labels of the next Y column.
    p.setFont(t.numberFont);
}

} // namespace tabulo::plot2d
