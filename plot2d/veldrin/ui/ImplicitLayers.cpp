/*
 * Draws the implicit curve's segments and two density curves, one per axis, through hooks that run
 * after the marks and after the ticks. The curve is only read from m_curve, which must have been
 * made ready elsewhere, while the densities are requested from m_density at every drawing with the
 * model's current series and axes. Both drawing methods put the painter's pen back and, when
 * canvas.trace is set, record the pixel coordinates they worked out.
 */
#include "plot2d/veldrin/ui/ImplicitLayers.h"

#include <QPainter>
#include <QPolygon>

namespace tabulo::plot2d {

void ImplicitLayers::afterMarks(const LayerCanvas& canvas) {
    if (canvas.screen) drawCurve(canvas);
}

void ImplicitLayers::afterTicks(const LayerCanvas& canvas) {
    if (options.density) drawDensity(canvas);
    if (!canvas.screen) drawCurve(canvas);
}

void ImplicitLayers::drawCurve(const LayerCanvas& canvas) {
    if (!m_curve.ready()) return;
    QPainter& p = *canvas.painter;
    const QPen old = p.pen();
    QPen pen(Qt::black);
    pen.setWidth(options.lineSize);
    p.setPen(pen);
    std::vector<QLine> lines;
    lines.reserve(m_curve.segments().size());
    for (const IsoSegment& s : m_curve.segments()) {
        const auto a = canvas.pixel(s.from.x, s.from.y);
        const auto b = canvas.pixel(s.to.x, s.to.y);
        // A segment with an end that has no pixel is dropped whole, not clipped.
        if (a && b) lines.emplace_back(*a, *b);
    }
    if (!lines.empty()) p.drawLines(lines.data(), static_cast<int>(lines.size()));
    p.setPen(old);
    if (canvas.trace)
        for (const QLine& l : lines)
            canvas.trace->polylines.push_back({QStringLiteral("iso"), {l.p1(), l.p2()}});
}

void ImplicitLayers::drawDensity(const LayerCanvas& canvas) {
    const AxisState& a = m_model.axes;
    const Series series = gatherSeries(m_model, m_model.yColumn);
    const DensityCurves& curves = m_density.curves(series, a, options.densityConstant);
    const int xCount = canvas.screen ? kDensityScreenXSamples : kDensitySamples;
    // Ratios are densities over their maximum, so the peak is 1. Without a positive finite maximum
    // the vector is empty and no polyline is drawn.
    const std::vector<double> tx = densityRatios(curves.x, xCount);
    const std::vector<double> ty = densityRatios(curves.y, kDensitySamples);
    const PlotRect& r = canvas.rect;
    const int right = MapX(r, 1.0).value_or(0);
    // The x curve hangs from the top of the frame, the y curve from its right.
    const int top = canvas.screen ? MapY(r, 0.0).value_or(0) : MapY(r, 0.9).value_or(0);
    QPolygon xCurve, yCurve;
    for (std::size_t k = 0; k < tx.size() && k < kDensityPolylinePoints; ++k) {
        // Position 2.5 with xMin 0 and xRange 10 is mapped at 0.25.
        const auto x = MapX(r, (curves.x.position[k] - a.xMin) / a.xRange);
        // The ratio is mapped like a coordinate and a tenth of the result becomes the depth, so
        // the peak reaches a tenth of MapY(r, 1.0).
        const auto depth = MapY(r, tx[k]);
        if (!x || !depth) continue;
        xCurve << QPoint(*x, canvas.screen ? top + *depth / 10 : top - *depth / 10);
    }
    for (std::size_t k = 0; k < ty.size() && k < kDensityPolylinePoints; ++k) {
        const auto depth = MapX(r, ty[k]);
        const auto y = MapY(r, (curves.y.position[k] - a.yMin) / a.yRange);
        if (!depth || !y) continue;
        yCurve << QPoint(right - *depth / 10, canvas.screen ? canvas.height - *y : *y);
    }
    QPainter& p = *canvas.painter;
    const QPen old = p.pen();
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform; off screen the painter's
    // current pen stays.
    if (canvas.screen) p.setPen(QPen(Qt::red, 0));
    if (xCurve.size() > 1) p.drawPolyline(xCurve);
    if (yCurve.size() > 1) p.drawPolyline(yCurve);
    p.setPen(old);
    if (canvas.trace) {
        canvas.trace->polylines.push_back({QStringLiteral("density x"), {xCurve.begin(), xCurve.end()}});
        canvas.trace->polylines.push_back({QStringLiteral("density y"), {yCurve.begin(), yCurve.end()}});
    }
    if (canvas.screen) addDensityRows(m_model.display, a, options.plotSide, curves, tx, ty);
}

} // namespace tabulo::plot2d
