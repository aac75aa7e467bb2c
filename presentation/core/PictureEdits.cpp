#include "presentation/core/PictureEdits.h"

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/numerics/PixelMath.h"

#include <algorithm>

namespace tabulo::presentation {

bool clampTextsToFrame(TextTable& texts, const AxisMapping& m, const FrameGeometry& g, int pictureLeft,
                       int pictureTop, const AxisLimitTexts& limits) {
    const auto xMin = parseNumber(limits.xMin), xMax = parseNumber(limits.xMax);
    const auto yMin = parseNumber(limits.yMin), yMax = parseNumber(limits.yMax);
    if (!xMin || !xMax || !yMin || !yMax) return false;
    const int L = g.left, T = g.top, B = g.bottom;
    for (int r = 1; r < texts.rowCount(); ++r) {
        if (texts.cell(2, r).isEmpty() || texts.cell(3, r).isEmpty() || texts.cell(4, r).isEmpty()) continue;
        const auto x = parseNumber(texts.cell(2, r)), y = parseNumber(texts.cell(3, r));
        if (!x || !y) continue;
        auto u = checkedPixel(static_cast<double>(*x - m.xMin) / m.xRange * g.width() + pictureLeft + L);
        auto v = checkedPixel(static_cast<double>(m.yMax - *y) / m.yRange * g.height() + pictureTop + T);
        if (!u || !v) continue;
        u = std::max(*u, pictureLeft);
        v = std::min(*v, pictureTop + g.side);
        if (*u < pictureLeft + L || *v > pictureTop + B) {
            texts.setCell(
                2, r,
                FloatToStr(*xMin + static_cast<double>(*u - pictureLeft - L) / g.width() * (*xMax - *xMin)));
            texts.setCell(
                3, r,
                FloatToStr(*yMax - static_cast<double>(*v - pictureTop - T) / g.height() * (*yMax - *yMin)));
        }
        if (const auto nx = parseNumber(texts.cell(2, r)); nx && *nx > *xMax)
            texts.setCell(2, r, limits.xMax);
        if (const auto ny = parseNumber(texts.cell(3, r)); ny && *ny > *yMax)
            texts.setCell(3, r, limits.yMax);
    }
    return true;
}

} // namespace tabulo::presentation
