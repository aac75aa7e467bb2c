/*
 * Draws a picture document into a square image through two canvases: the picture itself and a
 * layer for the area inside the frame. The background, axis, frame and lower bitmaps come first,
 * then shapes, lines and points go on the layer, which is copied into the picture before the texts
 * and upper bitmaps. The axis step also refreshes the mapping from axis values to pixels that the
 * later steps use, so the order matters. Mapping, label metrics and the layer's pen and brush stay
 * in the renderer between passes, and processed bitmaps and mapped curves are cached there until
 * their inputs change.
 */
#include "presentation/render/PictureRenderer.h"

#include "presentation/core/PictureStyles.h"
#include "presentation/core/numerics/PointLines.h"
#include "presentation/core/numerics/TextArrangement.h"
#include "shared/gui/RotateImage.h"
#include "shared/numerics/PixelMath.h"
#include "shared/numerics/RoundHalfEven.h"

#include <cmath>

namespace tabulo::presentation {

namespace {

using gdi::BrushStyle;
using gdi::PenStyle;

constexpr TColor kGuideCrossColour = 0xBBDFFF; // red 255, green 223, blue 187
const QString kOutOfRange = QStringLiteral("Any point is out of range");
const QString kSplineError = QStringLiteral("Error in calculation of Splines No ");

PenStyle penStyle(PenCode c) {
    switch (c) {
    case PenCode::Solid:
        return PenStyle::Solid;
    case PenCode::Dash:
        return PenStyle::Dash;
    case PenCode::Dot:
        return PenStyle::Dot;
    case PenCode::DashDot:
        return PenStyle::DashDot;
    }
    // Reached only by a value outside the enumeration, which then draws solid.
    return PenStyle::Solid;
}

BrushStyle brushStyle(FillCode c) {
    switch (c) {
    case FillCode::Solid:
        return BrushStyle::Solid;
    case FillCode::None:
        return BrushStyle::Clear;
    case FillCode::BDiagonal:
        return BrushStyle::BDiagonal;
    case FillCode::FDiagonal:
        return BrushStyle::FDiagonal;
    case FillCode::Cross:
        return BrushStyle::Cross;
    case FillCode::DiagCross:
        return BrushStyle::DiagCross;
    case FillCode::Horizontal:
        return BrushStyle::Horizontal;
    case FillCode::Vertical:
        return BrushStyle::Vertical;
    }
    return BrushStyle::Solid;
}

// A pen width from a cell: Round(width * scale); a cell that holds no number
// keeps the width.
void setPenWidth(gdi::Pen& pen, double cell, double scale) {
    if (const auto w = checkedPixel(static_cast<double>(cell) * scale)) pen.width = *w;
}

// Delphi's Font.Size to a pixel height at 96 pixels per inch.
int pointsToPixels(int points) {
    // 12 points give 16 pixels and 10 points give 13 (13.33 rounded). The sign is dropped, so a
    // negative size gives the same height.
    return static_cast<int>(std::lround(std::fabs(points) * 96.0 / 72.0));
}

// Samples mapped to layer pixels, as pieces between samples that give none.
std::vector<std::vector<QPoint>> pixelPieces(const AxisMapping& m, const FrameGeometry& g,
                                             const std::vector<double>& x, const std::vector<double>& y) {
    // Starts with one empty piece so that back() is valid. A new piece is opened only after a
    // filled one, so several bad samples in a row make a single break: good, good, bad, bad, good
    // gives pieces of 2 and 1 points. At most the last piece can stay empty, and it is removed at
    // the end. y must hold at least as many samples as x.
    std::vector<std::vector<QPoint>> pieces(1);
    pieces.back().reserve(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const auto px = m.layerX(g, x[i]);
        const auto py = m.layerY(g, y[i]);
        if (px && py) {
            pieces.back().emplace_back(*px, *py);
        } else if (!pieces.back().empty()) {
            pieces.emplace_back();
        }
    }
    if (pieces.back().empty()) pieces.pop_back();
    return pieces;
}

} // namespace

QStringList RenderProblems::messages() const {
    QStringList m;
    if (pointOutOfRange) m << kOutOfRange;
    for (int code : splineErrors) {
        // Several splines can fail with the same code; the message is listed once, where the code
        // first occurs.
        const QString text = kSplineError + QString::number(code);
        if (!m.contains(text)) m << text;
    }
    return m;
}

// The working state of one pass. It refers to the caller's document, images and settings, so it
// must not outlive the call. The canvases are optional because they can be made only once
// beginPass has sized the images; they are declared after the layer, so they are destroyed before
// it.
struct PictureRenderer::Pass {
    Pass(PictureDocument& d, const BitmapObjectStore& i, const RenderSettings& settings, QImage& p,
         RenderTraces* t)
        : doc(d), images(i), s(settings), picture(p), traces(t) {}
    PictureDocument& doc;
    const BitmapObjectStore& images;
    const RenderSettings& s;
    QImage& picture;
    RenderTraces* traces;
    double scale = 1.0;
    int penWidth = 1;
    QImage layer;
    bool layerValid = false;
    std::optional<gdi::Canvas> pic;
    std::optional<gdi::Canvas> lay;
    RenderOutcome outcome;

    const PictureHeader& h() const { return doc.header; }
};

PictureRenderer::PictureRenderer() {
    // Starting pen and brush for the first pass only; later passes begin with what the previous
    // one left on the layer canvas.
    m_layerPen = gdi::Pen{0, 1, PenStyle::Solid};
    m_layerBrush = gdi::Brush{0xFFFFFF, BrushStyle::Solid};
}

void PictureRenderer::beginPass(Pass& p) {
    const PictureHeader& h = p.h();
    const int side = std::clamp(p.s.side, kMinPictureSide, kMaxPictureSide);
    // Pen widths, marker sizes and fonts are multiplied by this: a side of 900 for an editor side
    // of 600 gives 1.5. Without an editor side they keep their stored sizes.
    p.scale = p.s.editorSide > 0 ? static_cast<double>(side) / p.s.editorSide : 1.0;
    // An image that already fits is drawn over in place; drawFrame fills it completely, so its old
    // content does not matter.
    if (p.picture.width() != side || p.picture.height() != side || p.picture.format() != QImage::Format_RGB32)
        p.picture = QImage(side, side, QImage::Format_RGB32);
    // 96 pixels per inch.
    p.picture.setDotsPerMeterX(3780);
    p.picture.setDotsPerMeterY(3780);

    m_frame =
        frameGeometry(side, h.frameLeftPercent, h.frameRightPercent, h.frameTopPercent, h.frameBottomPercent);
    // The frame's pixel positions are written back into the caller's document, which is why a pass
    // needs it writable.
    PictureHeader& w = p.doc.header;
    w.frameLeft = m_frame.left;
    w.frameRight = m_frame.right;
    w.frameTop = m_frame.top;
    w.frameBottom = m_frame.bottom;
    w.innerLeft = m_frame.innerLeft();
    w.innerRight = m_frame.innerRight();
    w.innerTop = m_frame.innerTop();
    w.innerBottom = m_frame.innerBottom();

    // A frame with no room inside still gets a 1 by 1 layer, so the drawing steps need no special
    // case; layerValid then keeps that layer out of the picture.
    p.layerValid = m_frame.layerWidth() > 0 && m_frame.layerHeight() > 0;
    p.layer = QImage(p.layerValid ? m_frame.layerWidth() : 1, p.layerValid ? m_frame.layerHeight() : 1,
                     QImage::Format_RGB32);
    p.layer.setDotsPerMeterX(3780);
    p.layer.setDotsPerMeterY(3780);
    // Made only now, because the picture may have been replaced above and the canvases must draw
    // on the final images.
    p.pic.emplace(p.picture, p.traces ? &p.traces->picture : nullptr);
    p.lay.emplace(p.layer, p.traces ? &p.traces->layer : nullptr);
    p.lay->pen = m_layerPen;
    p.lay->brush = m_layerBrush;
    p.penWidth = roundHalfEven(h.framePenWidth * p.scale);
    // Must run before any drawing step, since they all take their items from the scene.
    m_scene.update(p.doc);
    // Happens once per request. After that only drawAxis refreshes the mapping, so a pass without
    // the axis keeps the one it has.
    if (m_mappingFromLimits) {
        takeMappingFromLimits(h);
        m_mappingFromLimits = false;
    }
}

void PictureRenderer::takeMappingFromLimits(const PictureHeader& h) {
    // An axis whose maximum does not exceed its minimum keeps the mapping it
    // has.
    if (h.xMax > h.xMin) {
        m_mapping.xMin = h.xMin;
        m_mapping.xMax = h.xMax;
    }
    if (h.yMax > h.yMin) {
        m_mapping.yMin = h.yMin;
        m_mapping.yMax = h.yMax;
    }
    // Recomputed even for an axis that kept its limits, so the ranges agree with the minimum and
    // maximum; bitmap sizes are divided by them.
    m_mapping.xRange = m_mapping.xMax - m_mapping.xMin;
    m_mapping.yRange = m_mapping.yMax - m_mapping.yMin;
}

// Runs only the first part of a render. The layer is drawn on but not copied, so the result shows
// just what went onto the picture canvas.
void PictureRenderer::renderFrame(PictureDocument& doc, const BitmapObjectStore& images,
                                  const RenderSettings& s, QImage& picture, RenderTraces* traces) {
    Pass p{doc, images, s, picture, traces};
    beginPass(p);
    drawFrame(p);
    m_layerPen = p.lay->pen;
    m_layerBrush = p.lay->brush;
}

RenderOutcome PictureRenderer::render(PictureDocument& doc, const BitmapObjectStore& images,
                                      const RenderSettings& s, QImage& picture, RenderTraces* traces) {
    Pass p{doc, images, s, picture, traces};
    beginPass(p);
    const PictureHeader& h = doc.header;
    drawFrame(p);
    // Drawn a second time because drawFrame has put the lower bitmaps over the first marks and
    // labels. The first call is needed too, as it sets the mapping that places those bitmaps.
    if (s.drawAxis) drawAxis(p);
    if (h.shapeCount > 0) drawShapes(p);
    // Point lines go before function lines, and the layer's pen passes from one to the other, so
    // swapping them can change how a function line without its own pen looks.
    if (h.lineCount + h.functionLineCount > 0) {
        drawPointLines(p);
        drawFunctionLines(p);
    }
    if (doc.pointCount > 0) drawPoints(p);

    // Pen and brush must be saved before reset() destroys the canvas, and the canvas is gone
    // before the layer is read as an image.
    m_layerPen = p.lay->pen;
    m_layerBrush = p.lay->brush;
    p.lay.reset();
    if (p.layerValid) {
        const QRect at(m_frame.innerLeft(), m_frame.innerTop(), p.layer.width(), p.layer.height());
        if (s.mask) {
            // The layer's own colour (its bottom-left pixel) lets what is
            // underneath show through.
            const TColor key = gdi::fromRgb(p.layer.pixel(0, p.layer.height() - 1));
            p.pic->drawImage(at, gdi::colourKeyed(p.layer, key));
        } else {
            p.pic->drawImage(at, p.layer);
        }
    }

    if (h.textCount > 0) drawTexts(p);
    if (s.guideCross) {
        gdi::Canvas& c = *p.pic;
        // The cross is placed in picture pixels and spans the whole side; the old pen is put back
        // so its colour does not stay on the canvas.
        const gdi::Pen old = c.pen;
        c.pen = {kGuideCrossColour, 1, PenStyle::Solid};
        c.line({s.guideCross->x(), 0}, {s.guideCross->x(), m_frame.side});
        c.line({0, s.guideCross->y()}, {m_frame.side, s.guideCross->y()});
        c.pen = old;
    }
    if (h.bitmapCount > 0 && s.upperBitmaps) drawBitmapObjects(p, true);
    return p.outcome;
}

void PictureRenderer::drawFrame(Pass& p) {
    const PictureHeader& h = p.h();
    p.pic->fill(h.backgroundColour);
    p.lay->fill(h.plotColour);
    // Before the bitmaps, because it refreshes the mapping that gives their place and size.
    if (p.s.drawAxis) drawAxis(p);
    drawBitmapObjects(p, false);
    // Without the axis the outline is left out as well. With it, the outline comes after the lower
    // bitmaps, so they cannot hide it.
    if (!p.s.drawAxis) return;
    gdi::Canvas& c = *p.pic;
    c.pen = {h.frameColour, p.penWidth, PenStyle::Solid};
    const int L = m_frame.left, R = m_frame.right, T = m_frame.top, B = m_frame.bottom;
    if (h.boxMode) {
        // The first corner is repeated to close the box, as a polyline does not close itself. The
        // open form draws only the left and bottom sides.
        const QPoint box[] = {{L, T}, {L, B}, {R, B}, {R, T}, {L, T}};
        c.polyline(box);
    } else {
        const QPoint axes[] = {{L, T}, {L, B}, {R, B}};
        c.polyline(axes);
    }
}

void PictureRenderer::drawAxis(Pass& p) {
    PictureHeader& h = p.doc.header;
    gdi::Canvas& c = *p.pic;
    c.pen = {h.frameColour, p.penWidth, PenStyle::Solid};
    MarkOptions o;
    // At least one division keeps the step widths below from dividing by zero.
    o.xDivisions = std::clamp(h.xDivisions, 1, 20);
    o.yDivisions = std::clamp(h.yDivisions, 1, 20);
    o.boxMode = h.boxMode;
    o.marksCross = h.marksCross;
    o.endMarks = h.endMarks;
    o.xInter = h.xInterMarks;
    o.xInterCount = std::clamp(h.xInterCount, kMinInterMarks, kMaxInterMarks);
    o.yInter = h.yInterMarks;
    o.yInterCount = std::clamp(h.yInterCount, kMinInterMarks, kMaxInterMarks);
    for (const Segment& s : axisMarks(m_frame, o))
        c.line({s.x0, s.y0}, {s.x1, s.y1});

    // Label font: the axis font scaled, bold or italic by its style code.
    if (h.axisFontStyle >= 0 && h.axisFontStyle <= 2) m_labelStyle = h.axisFontStyle;
    gdi::Font font;
    font.face = h.axisFontName;
    // Rounded twice, first to whole points and then to pixels: size 9 at scale 1.5 is 13.5,
    // becomes 14 points and then 19 pixels. The minimum of 1 keeps a small picture from asking for
    // a font of height 0.
    font.height = std::max(1, pointsToPixels(roundHalfEven(h.axisFontSize * p.scale)));
    // m_labelStyle holds the last code from 0 to 2, so a header value outside that range repeats
    // the earlier style.
    font.bold = m_labelStyle == 1;
    font.italic = m_labelStyle == 2;
    font.colour = h.axisFontColour;
    c.font = font;
    // Set for the labels only and reset at the end, because drawTexts writes on the same canvas.
    c.textBackground = h.backgroundColour;

    const int L = m_frame.left, B = m_frame.bottom;
    const int half = m_frame.markHalf();
    // Crossing marks reach half their length outside the frame, so the labels move outwards by the
    // same amount.
    const int cross = h.marksCross ? half : 0;
    const double stepX = static_cast<double>(m_frame.width()) / o.xDivisions;
    const double stepY = static_cast<double>(m_frame.height()) / o.yDivisions;

    if (h.xMax > h.xMin) {
        const int n = axisLabelCount(o.xDivisions, h.boxMode, h.endMarks);
        const AxisLabels labels =
            axisLabels(h.xMin, h.xMax, o.xDivisions, n, p.doc.reversedX, h.xDigits, h.xExponent);
        // The exponent goes back into the header, so the second drawAxis call of a render starts
        // from the one the first call gave.
        h.xExponent = labels.exponent;
        p.outcome.xExponentShown = labels.exponentShown;
        for (int i = 1; i <= n; ++i) {
            const QString& text = labels.texts[i - 1];
            const QSize e = c.textExtent(text);
            // Centres the label on its mark: with L = 100, a step of 80, i = 2 and a width of 15,
            // x is 100 + 160 - 7 = 253. Counting starts at 1, so the mark at the origin has no
            // label.
            const int x = roundHalfEven(L + i * stepX - e.width() / 2);
            const int bottom = B + cross + (3 * e.height()) / 2;
            c.textOut(x, bottom, text);
            // Kept for drawTexts, like the font height below. Both change only when the x axis has
            // a valid range; otherwise the values of an earlier pass stay.
            m_xLabelBaseline = bottom;
        }
        m_axisFontHeight = -font.height;
    }
    if (h.yMax > h.yMin) {
        const int n = axisLabelCount(o.yDivisions, h.boxMode, h.endMarks);
        // Only the x axis can be reversed, hence the fixed false.
        const AxisLabels labels = axisLabels(h.yMin, h.yMax, o.yDivisions, n, false, h.yDigits, h.yExponent);
        h.yExponent = labels.exponent;
        p.outcome.yExponentShown = labels.exponentShown;
        for (int i = 1; i <= n; ++i) {
            const QString& text = labels.texts[i - 1];
            const QSize e = c.textExtent(text);
            // Labels end half a text height left of the frame and are lowered by half a height to
            // sit level with their mark. With L = 100, no crossing marks, height 16 and width 30,
            // the text runs from 62 to 92.
            const int right = L - cross - e.height() / 2;
            c.textOut(right - e.width(), roundHalfEven(B - i * stepY + e.height() / 2), text);
        }
    }
    c.textBackground.reset();
    // From here on, everything drawn uses the header's current limits.
    takeMappingFromLimits(h);
}

const QImage& PictureRenderer::processedBitmap(const BitmapItem& item, const QImage& stored,
                                               std::uint64_t revision, TColor fill) {
    // The fill colour matters only to a rotated bitmap, so it joins the cache key only then; a new
    // plot colour leaves the other bitmaps cached. Neutral cells are known by their exact text, so
    // "0.0" still counts as a rotation.
    const bool rotates = item.rotationText != QLatin1String("0");
    const QString effects =
        QStringList{item.brightnessText, item.contrastText, item.skewXText,
                    item.skewYText,      item.rotationText, rotates ? QString::number(fill) : QString()}
            .join(QLatin1Char('|'));
    ProcessedBitmap& entry = m_bitmaps[item.row];
    if (entry.imageRevision == revision && entry.effects == effects && !entry.image.isNull())
        return entry.image;
    entry.imageRevision = revision;
    entry.effects = effects;
    // The keyed copy was made from the old image, so it must go too.
    entry.key.reset();
    entry.keyed = QImage();

    // Each change starts again from the stored image, so effects do not pile up. Levels come
    // first, then the skews, and rotation last. Skews are cut to whole numbers (12.7 becomes 12),
    // and a skew or rotation that is not finite is skipped.
    QImage img = stored;
    if (!(item.brightnessText == QLatin1String("128") && item.contrastText == QLatin1String("128")))
        applyLevels(img, buildLevelsTable(item.brightness, item.contrast));
    if (item.skewXText != QLatin1String("0") && std::isfinite(item.skewX))
        img = skewHorizontally(img, truncToInt(item.skewX));
    if (item.skewYText != QLatin1String("0") && std::isfinite(item.skewY))
        img = skewVertically(img, truncToInt(item.skewY));
    if (rotates && std::isfinite(item.rotation)) img = rotateImage(img, item.rotation, gdi::toRgb(fill));
    entry.image = std::move(img);
    return entry.image;
}

// Needs processedBitmap to have run for the same row just before, because it works on the image
// that call left in the entry. The copy is remade when the key colour changes or the entry was
// renewed.
const QImage& PictureRenderer::keyedBitmap(const BitmapItem& item, TColor key) {
    ProcessedBitmap& entry = m_bitmaps[item.row];
    if (!entry.key || *entry.key != key) {
        entry.key = key;
        entry.keyed = gdi::colourKeyed(entry.image, key);
    }
    return entry.keyed;
}

void PictureRenderer::drawBitmapObjects(Pass& p, bool upper) {
    const PictureHeader& h = p.h();
    for (const BitmapItem& item : m_scene.bitmaps()) {
        if (item.top != upper) continue;
        const QImage* stored = p.images.image(item.row);
        if (!stored) continue; // its file was missing
        // The size is given in axis units and scaled by a percentage: 50 percent of width 4 on an
        // x range of 10 in a frame 500 pixels wide gives 0.5 * 4 / 10 * 500 = 100 pixels.
        const auto w = checkedPixel(static_cast<double>(item.widthPercent) / 100 * item.width /
                                    m_mapping.xRange * m_frame.width());
        const auto ht = checkedPixel(static_cast<double>(item.heightPercent) / 100 * item.height /
                                     m_mapping.yRange * m_frame.height());
        const auto cx = m_mapping.pictureX(m_frame, item.x);
        const auto cy = m_mapping.pictureY(m_frame, item.y);
        if (!w || !ht || !cx || !cy || *w <= 0 || *ht <= 0) continue;
        // Called even for a keyed bitmap, since keyedBitmap reads the entry it fills.
        const QImage& processed = processedBitmap(item, *stored, p.images.revision(item.row), h.plotColour);
        const bool keyed = item.transparent && item.transparentColour;
        const QImage& image = keyed ? keyedBitmap(item, *item.transparentColour) : processed;
        // The item's position is its centre: cx = 300 and a width of 101 put the left edge at 250.
        const QRect target(*cx - *w / 2, *cy - *ht / 2, *w, *ht);
        if (upper) {
            // With the mask on, an upper bitmap that is not transparent is combined with the
            // pixels beneath it and does not simply replace them.
            const bool erase = p.s.mask && !item.transparent;
            p.pic->drawImage(target, image,
                             erase ? gdi::ImageOp::SourceAndNotDestination : gdi::ImageOp::Copy);
        } else {
            p.pic->drawImage(target, image);
            // Needed on the layer as well, because without the mask the layer is copied over the
            // whole inside of the frame and would hide the bitmap. The shift turns picture
            // coordinates into layer coordinates.
            if (p.layerValid)
                p.lay->drawImage(target.translated(-m_frame.innerLeft(), -m_frame.innerTop()), image);
        }
    }
}

void PictureRenderer::drawShapes(Pass& p) {
    gdi::Canvas& c = *p.lay;
    for (const ShapeItem& s : m_scene.shapes()) {
        // Brush style, colour and pen width carry over from shape to shape: a cell that is missing
        // or has no known code keeps the previous shape's value. This happens even for a shape
        // that is then skipped for its position.
        if (s.fillStyle)
            if (const auto f = fillStyleOfCode(*s.fillStyle)) c.brush.style = brushStyle(*f);
        if (s.colour)
            if (const auto col = shapeColour(*s.colour)) c.brush.colour = *col;
        setPenWidth(c.pen, s.penWidth, p.scale);
        c.pen.colour = s.blackBorder ? 0 : c.brush.colour;
        c.pen.style = PenStyle::Solid;
        const auto cx = m_mapping.layerX(m_frame, s.x);
        const auto cy = m_mapping.layerY(m_frame, s.y);
        if (!cx || !cy) continue;
        std::vector<QPoint> v;
        // Vertices are offsets from the shape's centre. One that gives no pixel is dropped, and as
        // the number left decides the figure, this can change what is drawn.
        for (const auto& [dx, dy] : s.offsets) {
            const auto ox = checkedPixel(static_cast<double>(m_mapping.xPixels(m_frame, dx)));
            const auto oy = checkedPixel(static_cast<double>(m_mapping.yPixels(m_frame, dy)));
            if (ox && oy) v.emplace_back(*cx + *ox, *cy + *oy);
        }
        // Two vertices are opposite corners of an ellipse's box. Pies and arcs use the first two
        // the same way and take the third and fourth as their rays; other shapes with three or
        // more are polygons.
        if (v.size() == 2) {
            c.ellipse(v[0].x(), v[0].y(), v[1].x(), v[1].y());
        } else if (v.size() >= 3) {
            if (s.lastKind == QLatin1String("1") || s.lastKind == QLatin1String("2")) {
                // A pie or arc needs its two rays; with three vertices the
                // second is missing and nothing is drawn.
                if (v.size() < 4) continue;
                if (s.lastKind == QLatin1String("1"))
                    c.pie(v[0].x(), v[0].y(), v[1].x(), v[1].y(), v[2], v[3]);
                else
                    c.arc(v[0].x(), v[0].y(), v[1].x(), v[1].y(), v[2], v[3]);
            } else {
                c.polygon(v);
            }
        }
    }
    // Only the brush is reset; the lines drawn next start with the last shape's pen.
    c.brush = {p.h().defaultBrushColour, BrushStyle::Solid};
}

// Keeps the pixel pieces of a table's curves until the table's version, the mapping or the frame
// changes. The map function must add exactly one entry per item in scene order, because the
// callers walk the items and the entries side by side.
const PictureRenderer::MappedLines&
PictureRenderer::mappedLines(MappedLines& cache, PictureTable part,
                             const std::function<void(std::vector<std::vector<std::vector<QPoint>>>&)>& map) {
    const std::uint64_t version = m_scene.version(part);
    if (cache.version != version || !(cache.mapping == m_mapping) || !(cache.frame == m_frame)) {
        cache.version = version;
        cache.mapping = m_mapping;
        cache.frame = m_frame;
        cache.lines.clear();
        map(cache.lines);
    }
    return cache;
}

void PictureRenderer::drawPointLines(Pass& p) {
    gdi::Canvas& c = *p.lay;
    const bool reversed = p.doc.reversedX;
    const auto pixel = [&](double x, double y, bool mirrored) -> std::optional<PixelPoint> {
        const auto px = m_mapping.layerX(m_frame, x, mirrored);
        const auto py = m_mapping.layerY(m_frame, y);
        if (!px || !py) return std::nullopt;
        return PixelPoint{*px, *py};
    };
    const MappedLines& splines = mappedLines(m_splinePixels, PictureTable::Lines, [&](auto& lines) {
        // A line with no spline or a failed one still adds an empty entry, so that the index below
        // stays in step.
        for (const PointLineItem& line : m_scene.pointLines())
            lines.push_back(line.spline && line.spline->error == 0
                                ? pixelPieces(m_mapping, m_frame, line.spline->x, line.spline->y)
                                : std::vector<std::vector<QPoint>>{});
    });
    std::size_t index = 0;
    for (const PointLineItem& line : m_scene.pointLines()) {
        const auto& splinePieces = splines.lines[index++];
        // Every row sets the pen; the last row's pen draws.
        for (const LineRowItem& r : line.rows) {
            setPenWidth(c.pen, r.penWidth, p.scale);
            if (r.style)
                if (const auto s = penStyleOfCode(*r.style)) c.pen.style = penStyle(*s);
            if (r.colourCode)
                if (const auto col = colourOfCode(*r.colourCode)) c.pen.colour = *col;
        }
        if (line.spline) {
            // A failed spline is reported and not drawn, but its rows have already set the pen for
            // the lines that follow.
            if (line.spline->error != 0) {
                p.outcome.problems.splineErrors.push_back(line.spline->error);
                continue;
            }
            for (const auto& piece : splinePieces)
                c.polyline(piece);
            continue;
        }
        std::vector<PointLineRow> rows;
        rows.reserve(line.rows.size());
        for (const LineRowItem& r : line.rows) {
            PointLineRow row;
            row.kind = static_cast<int>(r.kind.value_or(0));
            // On a reversed x axis only these three kinds are mirrored; rows of other kinds keep
            // their normal place.
            const bool mirrored =
                reversed && (row.kind == kPolyline || row.kind == kBezier || row.kind == kCyclicBezier);
            row.point = pixel(r.x, r.y, mirrored);
            if (r.hasControls) {
                const auto a = pixel(r.c1x, r.c1y, mirrored);
                const auto b = pixel(r.c2x, r.c2y, mirrored);
                // Control points count only as a pair; if either gives no pixel, the row has none.
                if (a && b) row.controls = std::pair{*a, *b};
            }
            if (r.hasNext) row.next = pixel(r.nextX, r.nextY, mirrored);
            rows.push_back(row);
        }
        // The rows together decide the figure. A kind other than polyline or Bezier draws nothing.
        const PointLineFigure f = pointLineFigure(rows);
        std::vector<QPoint> pts;
        pts.reserve(f.points.size());
        for (const PixelPoint& q : f.points)
            pts.emplace_back(q.x, q.y);
        if (f.kind == PointLineFigure::Kind::Polyline) c.polyline(pts);
        if (f.kind == PointLineFigure::Kind::Bezier) c.polyBezier(pts);
    }
}

void PictureRenderer::drawFunctionLines(Pass& p) {
    gdi::Canvas& c = *p.lay;
    // A sample that gives no pixel ("INF", "NAN", far off) breaks the line.
    const MappedLines& mapped = mappedLines(m_functionPixels, PictureTable::FunctionLines, [&](auto& lines) {
        for (const FunctionLineItem& f : m_scene.functionLines())
            lines.push_back(pixelPieces(m_mapping, m_frame, f.x, f.y));
    });
    std::size_t index = 0;
    for (const FunctionLineItem& f : m_scene.functionLines()) {
        const auto& pieces = mapped.lines[index++];
        // A line without its own pen uses the one left by the line before it, or by drawPointLines
        // for the first.
        if (f.hasPen) {
            if (f.style)
                if (const auto s = penStyleOfCode(*f.style)) c.pen.style = penStyle(*s);
            if (f.colourCode)
                if (const auto col = colourOfCode(*f.colourCode)) c.pen.colour = *col;
            setPenWidth(c.pen, f.penWidth, p.scale);
        }
        for (const auto& piece : pieces)
            c.polyline(piece);
    }
}

void PictureRenderer::drawPoints(Pass& p) {
    gdi::Canvas& c = *p.lay;
    const PictureHeader& h = p.h();
    // The last line may have left a dashed pen, which would break up the marker borders.
    c.pen.style = PenStyle::Solid;
    c.brush = {h.plotColour, BrushStyle::Solid};
    const int layerW = p.layer.width(), layerH = p.layer.height();
    for (const PointItem& pt : m_scene.points()) {
        const auto xp = m_mapping.layerX(m_frame, pt.x);
        const auto yp = m_mapping.layerY(m_frame, pt.y);
        if (!xp || !yp) {
            p.outcome.problems.pointOutOfRange = true;
            continue;
        }
        // A point outside the layer is reported but still drawn, as part of its marker may reach
        // inside. Only a point that gives no pixel at all is skipped.
        if (*xp < 0 || *yp < 0 || *xp > layerW || *yp > layerH) p.outcome.problems.pointOutOfRange = true;
        setPenWidth(c.pen, pt.penWidth, p.scale);
        if (pt.colourCode)
            if (const auto col = colourOfCode(*pt.colourCode)) c.pen.colour = *col;
        // Markers are filled in their border colour unless the style asks for white. A point
        // without a valid colour code keeps the previous point's colour.
        c.brush.colour = c.pen.colour;
        const auto rr = checkedPixel(static_cast<double>(pt.size) * p.scale);
        if (!rr) continue;
        const int r = *rr, x = *xp, y = *yp;
        const MarkerStyle m = markerOfCode(pt.kind);
        if (m.whiteFill) c.brush.colour = 0xFFFFFF;
        switch (m.marker) {
        case Marker::Circle:
            c.ellipse(x - r, y - r, x + r, y + r);
            break;
        case Marker::Square:
            c.rectangle(x - r, y - r, x + r, y + r);
            break;
        case Marker::Triangle: {
            // An equilateral triangle of side 2r around the point: the base lies r/√3 below it and
            // the tip 2r/√3 above. For y = 100 and r = 10 the base is at 106 and the tip at 88.
            const int base = roundHalfEven(y + r * 0.57735);
            const QPoint tri[] = {{x + r, base}, {x - r, base}, {x, roundHalfEven(y - r * 1.1547)}};
            c.polygon(tri);
            break;
        }
        case Marker::Cross:
            c.line({x - r + 1, y - r + 1}, {x + r, y + r});
            c.line({x + r - 1, y - r + 1}, {x - r, y + r});
            break;
        case Marker::None:
            break;
        }
        c.brush.colour = h.defaultBrushColour;
    }
}

void PictureRenderer::drawTexts(Pass& p) {
    gdi::Canvas& c = *p.pic;
    const PictureHeader& h = p.h();
    // Font height and baseline come from the last drawAxis that set them, so the axis must be
    // drawn before the texts.
    const ArrangementFrame frame{m_frame, m_mapping, p.scale, m_axisFontHeight, m_xLabelBaseline};
    struct Glyph {
        QString text;
        gdi::Font font;
        int offset = 0;
    };
    std::vector<Glyph> glyphs;
    std::vector<GlyphBox> boxes;
    for (const TextItem& item : m_scene.texts()) {
        // Clamped before narrowing, so a huge number becomes 0 or 9, which the next line refuses,
        // and cannot wrap round to a valid arrangement.
        const int a = static_cast<int>(std::clamp<long long>(item.arrangement, 0, 9));
        if (a < 1 || a > 8) continue;
        // Arrangement 1 is the only one that works without a radius or angle.
        if (a >= 2 && !(item.hasRadius && std::isfinite(item.radiusOrAngle))) continue;
        glyphs.clear();
        boxes.clear();
        for (const RtfRun& run : item.text.runs) {
            gdi::Font f;
            f.face = run.face;
            f.pitch = run.pitch;
            f.bold = run.bold;
            f.italic = run.italic;
            f.underline = run.underline;
            f.strikeOut = run.strikeOut;
            f.colour = run.colour;
            // A 24 point run at 50 percent text size and scale 1.5 gets the height 24 * 50 * 1.5 /
            // 100 = 18.
            f.height = roundHalfEven(run.pointSize() * h.textSizePercent * p.scale / 100);
            const QString& text = run.text;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] == QLatin1Char('\n'))
                    continue; // texts are one line: breaks are neither drawn nor counted
                // A surrogate pair is kept together as one glyph, since half of it cannot be
                // drawn; the index then skips the second half.
                const qsizetype n =
                    text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
                glyphs.push_back({text.mid(i, n), f, run.offsetTwips});
                i += n - 1;
            }
        }
        // All glyphs are measured before any is placed, because arrangeGlyphs works on the boxes
        // of the whole text. Boxes, places and glyphs share one index, so none may be left out
        // here.
        for (const Glyph& g : glyphs) {
            c.font = g.font;
            const QSize e = c.textExtent(g.text);
            boxes.push_back({e.width(), e.height(), g.offset});
        }
        const auto places = arrangeGlyphs({a, item.x, item.y, item.radiusOrAngle}, boxes, frame);
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (!places[i]) continue;
            c.font = glyphs[i].font;
            c.font.escapement = places[i]->escapement;
            c.textOut(places[i]->x, places[i]->y, glyphs[i].text);
        }
    }
    // Clears the slant of the last glyph so that it does not stay on the picture canvas.
    c.font.escapement = 0;
}

} // namespace tabulo::presentation
