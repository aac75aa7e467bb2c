/*
 * Maps points between window pixels and axis units and picks the table row drawn nearest to the
 * pointer. nearestTableRow reads each row's position with cellPosition, turns it into a pixel with
 * toWindow and offers it to a NearestSearch, which keeps the best row so far. toAxis and toWindow
 * undo each other apart from pixel rounding, so a change to one needs the same change in the
 * other.
 */
#include "presentation/core/MouseMapping.h"

#include "shared/core/NumberText.h"
#include "shared/numerics/PixelMath.h"

namespace tabulo::presentation {

QPointF WindowMapping::toAxis(QPoint window) const {
    const double x = axes.xMin + double(window.x() - corner.x() - frame.left) / frame.width() * axes.xRange;
    // Window rows grow downwards and axis values upwards, so y is counted down from yMax, while x
    // counts up from xMin.
    const double y = axes.yMax - double(window.y() - corner.y() - frame.top) / frame.height() * axes.yRange;
    return {x, y};
}

std::optional<QPoint> WindowMapping::toWindow(double x, double y) const {
    const auto u = checkedPixel((x - axes.xMin) / axes.xRange * frame.width() + corner.x() + frame.left);
    const auto v = checkedPixel((axes.yMax - y) / axes.yRange * frame.height() + corner.y() + frame.top);
    if (!u || !v) return std::nullopt;
    return QPoint(*u, *v);
}

QString coordinateText(double v) {
    return FloatToStrF(v, FloatFormat::General, 8, 0);
}

void NearestSearch::offer(int row, QPoint pixel) {
    // Subtracting and squaring in double avoids the int overflow that pixels far outside the
    // window could cause.
    const double dx = double(m_pointer.x()) - pixel.x();
    const double dy = double(m_pointer.y()) - pixel.y();
    const double d = dx * dx + dy * dy;
    if (d < m_best) {
        m_best = d;
        m_row = row;
        m_found = true;
    }
}

std::optional<QPointF> cellPosition(const TextTable& table, int xCol, int yCol, int row) {
    const auto x = table.number(xCol, row), y = table.number(yCol, row);
    if (!x || !y) return std::nullopt;
    return QPointF(*x, *y);
}

NearestSearch nearestTableRow(const TextTable& table, int xCol, int yCol, const WindowMapping& mapping,
                              QPoint pointer, const std::function<bool(int row)>& accept) {
    NearestSearch search(pointer);
    for (int r = 1; r < table.rowCount(); ++r) {
        if (accept && !accept(r)) continue;
        const auto at = cellPosition(table, xCol, yCol, r);
        if (!at) continue;
        if (const auto pixel = mapping.toWindow(at->x(), at->y())) search.offer(r, *pixel);
    }
    return search;
}

} // namespace tabulo::presentation
