/*
 * Keeps text objects inside the picture frame when the axis limits change. Each text's position
 * goes from axis units to a window pixel under the old limits, and a pixel outside the left or
 * bottom edge goes back to axis units under the new ones.
 */
#include "presentation/core/PictureEdits.h"

#include "presentation/core/MouseMapping.h"

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"

#include <algorithm>

namespace tabulo::presentation {

bool clampTextsToFrame(TextTable& texts, const AxisMapping& m, const FrameGeometry& g, int pictureLeft,
                       int pictureTop, const AxisLimitTexts& limits) {
    const auto xMin = parseNumber(limits.xMin), xMax = parseNumber(limits.xMax);
    const auto yMin = parseNumber(limits.yMin), yMax = parseNumber(limits.yMax);
    if (!xMin || !xMax || !yMin || !yMax) return false;
    // Window pixels with the last drawing's mapping, back to axis units with
    // the new limits.
    const WindowMapping before{m, g, QPoint(pictureLeft, pictureTop)};
    // Frame and window position stay shared; only the limits differ, so one pixel can be read in
    // both systems.
    WindowMapping after = before;
    after.axes.xMin = *xMin;
    after.axes.xRange = *xMax - *xMin;
    after.axes.yMax = *yMax;
    after.axes.yRange = *yMax - *yMin;
    const int L = g.left, B = g.bottom;
    for (int r = 1; r < texts.rowCount(); ++r) {
        if (texts.cell(2, r).isEmpty() || texts.cell(3, r).isEmpty() || texts.cell(4, r).isEmpty()) continue;
        const auto x = parseNumber(texts.cell(2, r)), y = parseNumber(texts.cell(3, r));
        if (!x || !y) continue;
        const auto pixel = before.toWindow(*x, *y);
        if (!pixel) continue;
        const QPoint at(std::max(pixel->x(), pictureLeft), std::min(pixel->y(), pictureTop + g.side));
        // Window y grows downward, so a larger y is below. With pictureLeft 100 and L 40, a pixel
        // x of 120 is under 140, and both coordinates are rewritten.
        if (at.x() < pictureLeft + L || at.y() > pictureTop + B) {
            const QPointF moved = after.toAxis(at);
            texts.setCell(2, r, FloatToStr(moved.x()));
            texts.setCell(3, r, FloatToStr(moved.y()));
        }
        // Read again because the cell may just have been rewritten.
        if (const auto nx = parseNumber(texts.cell(2, r)); nx && *nx > *xMax)
            texts.setCell(2, r, limits.xMax);
        if (const auto ny = parseNumber(texts.cell(3, r)); ny && *ny > *yMax)
            texts.setCell(3, r, limits.yMax);
    }
    return true;
}

} // namespace tabulo::presentation
