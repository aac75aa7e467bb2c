/*
 * Computes the density curves of a series' x and y values and turns them into overlay rows of the
 * display list. The curves are kept between calls and sampled again only when the data, the axis
 * limits or the constant change. The rows combine the sample positions with heights that the
 * caller passes in, matched by index, so the x curve hangs from the top of the plot and the y
 * curve from its right side.
 */
#include "plot2d/veldrin/core/DensityLayer.h"

#include "shared/core/NumberText.h"
#include "shared/numerics/RoundHalfEven.h"

namespace tabulo::plot2d {

namespace {

constexpr int kRedColourCode = 3;

} // namespace

// The reference points into the layer, so a later call with other inputs changes what it shows.
const DensityCurves& DensityLayer::curves(const Series& series, const AxisState& axes, double constant) {
    const bool same = m_valid && m_xMin == axes.xMin && m_xMax == axes.xMax && m_yMin == axes.yMin &&
                      m_yMax == axes.yMax && m_constant == constant && m_x == series.x && m_y == series.y;
    if (same) return m_curves;
    m_x = series.x;
    m_y = series.y;
    m_xMin = axes.xMin;
    m_xMax = axes.xMax;
    m_yMin = axes.yMin;
    m_yMax = axes.yMax;
    m_constant = constant;
    m_curves.x = densitySamples(m_x, axes.xMin, axes.xMax - axes.xMin, constant, kDensitySamples);
    m_curves.y = densitySamples(m_y, axes.yMin, axes.yMax - axes.yMin, constant, kDensitySamples);
    m_valid = true;
    return m_curves;
}

// tx and ty must not be longer than the position lists of their curves; an empty one adds no line.
void addDensityRows(DisplayList& display, const AxisState& axes, int plotSide, const DensityCurves& curves,
                    const std::vector<double>& tx, const std::vector<double>& ty) {
    // The curves stand a tenth of the range inside the frame that the
    // presentation draws at 12 % and 88 % of the side, inset by side div 31.
    const int a = roundHalfEven(0.12 * plotSide);
    const int b = roundHalfEven(0.88 * plotSide);
    const int d = plotSide / 31;
    // For a side of 481: a = 58, b = 423, d = 15, so k = (335 / 365 + 1) / 2, about 0.959. A side
    // too small to separate a and b takes 1 and avoids dividing by zero.
    const double k = b > a ? (static_cast<double>(b - a - 2 * d) / (b - a) + 1) / 2 : 1.0;
    const double xRange = axes.xMax - axes.xMin;
    const double yRange = axes.yMax - axes.yMin;
    const auto row = [&](int line, double x, double y) {
        display.addLineVertex(QString(), line, FloatToStr(x), FloatToStr(y), kTagOverlay, kRedColourCode);
    };
    if (!tx.empty()) {
        const int line = display.newLine();
        // Height 0 lies at k of the range and height 10 at yMin, so larger values reach further
        // down.
        const auto depth = [&](double t) { return axes.yMin + k * (yRange - t * yRange / 10); };
        // The first sample is written twice, here without the 0.003 shift, so n samples give n + 1
        // rows.
        row(line, curves.x.position[0], depth(tx[0]));
        for (std::size_t i = 0; i < tx.size(); ++i)
            row(line, curves.x.position[i], depth(tx[i]) - 0.003 * yRange);
    }
    if (!ty.empty()) {
        const int line = display.newLine();
        const auto depth = [&](double t) { return axes.xMin + k * (xRange - t * xRange / 10); };
        row(line, depth(ty[0]), curves.y.position[0]);
        for (std::size_t i = 0; i < ty.size(); ++i)
            row(line, depth(ty[i]) - 0.003 * xRange, curves.y.position[i]);
    }
}

} // namespace tabulo::plot2d
