/*
 * Turns the plotted pairs into contour segments over a sampled grid and writes those segments as
 * display-list lines. The grid has to be laid out before points are collected, because collecting
 * ends by summing the field on that grid and tracing it. The stored segments stay in view
 * coordinates, and the export maps them back to axis units.
 */
#include "plot2d/veldrin/core/ImplicitCurveLayer.h"

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"

#include <cmath>

namespace tabulo::plot2d {

void ImplicitCurveLayer::clear() {
    m_ready = false;
    m_points = {};
    m_segments = {};
}

void ImplicitCurveLayer::buildGrid(int gridSize) {
    m_grid.build(gridSize);
    m_segments.clear();
}

void ImplicitCurveLayer::collectPoints(const PlotModel& model) {
    const Series s = gatherSeries(model, model.yColumn);
    const AxisState& a = model.axes;
    m_points.clear();
    m_points.reserve(s.size());
    for (int i = 0; i < s.size(); ++i)
        m_points.push_back({(s.x[i] - a.xMin) / (a.xMax - a.xMin), (s.y[i] - a.yMin) / (a.yMax - a.yMin)});
    computeField();
}

void ImplicitCurveLayer::computeField() {
    computeInfluenceField(m_grid, m_points, m_radius);
    m_segments = contourSegments(m_grid);
}

void ImplicitCurveLayer::changeRadius(double radius) {
    m_radius = radius;
    // Rescales the sums left by the last computeField without visiting a point, so those sums must
    // still belong to m_points.
    applyInfluenceRadius(m_grid, radius);
    m_segments = contourSegments(m_grid);
}

void ImplicitCurveLayer::exportSegments(DisplayList& display, const AxisState& axes, int lineSize) const {
    const double xRange = axes.xMax - axes.xMin;
    const double yRange = axes.yMax - axes.yMin;
    for (const IsoSegment& s : m_segments) {
        const int line = display.newLine();
        for (const IsoPoint& p : {s.from, s.to})
            display.addLineVertex(QString(), line, isoCoordinateText(xRange * p.x + axes.xMin, xRange),
                                  isoCoordinateText(yRange * p.y + axes.yMin, yRange), kTagOverlay,
                                  kBlackColourCode, lineSize);
    }
}

QString isoCoordinateText(double value, double range) {
    const double allowed = std::fabs(range) / 2000;
    QString text;
    // With value 1234.5678 and range 0.9 the allowed error is 0.00045: 1235, 1234.6 and 1234.57
    // are too far off, and seven digits give 1234.568, which passes.
    for (int digits = 4; digits <= 15; ++digits) {
        text = FloatToStrF(value, FloatFormat::General, digits, 0);
        const auto back = parseNumber(text);
        if (back && std::fabs(*back - value) <= allowed) break;
    }
    return text;
}

} // namespace tabulo::plot2d
