#pragma once
// Axis scaling of the plot windows: a data range rounded to nice tick
// positions, the plot rectangle inside the square canvas, the data-to-pixel
// mapping and the interior ticks with their labels.

#include "plot2d/core/PixelMath.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tabulo::plot2d {

// The 2D plot window ends an axis at the first tick more than a step above the
// maximum and then drops a tick that is not needed; the implicit-curve window
// stops half a step above the maximum.
enum class AxisRule { PlotWindow, ImplicitWindow };

// Tick k (0..count-1) lies at (start + k * step) * mag. The positions are kept
// as whole numbers of a unit (1/unitsPerOne of mag) so that tick values are
// computed from an integer index and a tick at zero is exactly zero.
struct NiceScale {
    double start = 0.0; // in units of mag
    double step = 1.0;  // 2, 1, 0.5 or 0.2
    double mag = 1.0;   // 10^exponent
    int count = 2;      // tick positions including both ends

    std::int64_t startUnits = 0;
    int stepUnits = 1;
    int unitsPerOne = 1;
    int exponent = 0;

    double tickValue(int k) const;
    double axisMin() const { return tickValue(0); }
    double axisMax() const { return tickValue(count - 1); }
};

// Rounds [min, max] to nice numbers. Never hangs: a non-finite end, a reversed
// range (swapped) or a range too small to resolve around its values (equal
// ends included) is first widened to a sensible range around its centre.
NiceScale NiceAxisScale(double min, double max, AxisRule rule = AxisRule::PlotWindow);

// The range NiceAxisScale actually scales (after the fall-backs above).
struct AxisRange {
    double min = 0.0;
    double max = 1.0;
};
AxisRange sanitizedAxisRange(double min, double max);

// Tick labels, at most 10 characters: the 2D plot window's general form with 3
// significant digits, trailing zeros dropped, fixed for an integer part of at
// most 3 digits and |v| >= 0.00001 ("1.5E+03", "0.2", "100", "0.00001"); and
// the implicit-curve window's form ("0", "1.50E+03", "12.50", "5.00E-03").
// The ticks of an axis use more digits where three would make two
// neighbouring labels read the same.
QString FormatTickLabel(double v, int digits = 3);
QString FormatImplicitTickLabel(double v, double mag, int moreDigits = 0);

struct PlotRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PlotRect&) const = default;
};

struct Canvas {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Plot rectangles: margins of 4.5 * markSize of the side on screen; for
// number marks from the text sizes; on the plot bitmap of side `side` with the
// top edge stored as the larger row (y is mapped without flip there).
PlotRect screenPlotRect(const Canvas& canvas, double markSize);
PlotRect numberPlotRect(const Canvas& canvas, int textHeightOne, int textWidthCount, int textHeightCount);
PlotRect bitmapPlotRect(int side, double markSize);

// Unrounded and rounded mapping of the normalised position t (0 at the Min
// end, 1 at the Max end). The rounded forms give no pixel for a non-finite t
// or a position far off the canvas.
long double mapXReal(const PlotRect& r, double t);
long double mapYReal(const PlotRect& r, double t);
std::optional<int> MapX(const PlotRect& r, double t);
std::optional<int> MapY(const PlotRect& r, double t);

// The axis state of a plot window: shown ranges and their nice scales.
struct AxisState {
    double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
    double xRange = 1.0, yRange = 1.0;
    NiceScale xScale, yScale;

    void updateRanges() {
        xRange = xMax - xMin;
        yRange = yMax - yMin;
    }
    double tx(double x) const { return (x - xMin) / xRange; }
    double ty(double y) const { return (y - yMin) / yRange; }
};

// Pixel of a data point: on screen y is flipped (row = height - MapY), on the
// plot bitmap it is not.
struct PixelMapper {
    const AxisState* axes = nullptr;
    PlotRect rect;
    int flipHeight = 0; // canvas height on screen, 0 on the bitmap
    bool flip = true;

    long double xReal(double x) const { return mapXReal(rect, axes->tx(x)); }
    long double yReal(double y) const;
    std::optional<int> px(double x) const { return checkedPixel(xReal(x)); }
    std::optional<int> py(double y) const;
};

struct Tick {
    double value = 0.0;
    int pixel = 0;
    QString label;
};

// Interior ticks k = 1..count-2 that fall strictly inside the plot rectangle.
// x: pixel MapX; y on screen: height - MapY; y on the bitmap: MapY.
std::vector<Tick> xTicks(const AxisState& axes, const PlotRect& rect, AxisRule rule = AxisRule::PlotWindow);
std::vector<Tick> yTicksScreen(const AxisState& axes, const PlotRect& rect, int height,
                               AxisRule rule = AxisRule::PlotWindow);
std::vector<Tick> yTicksBitmap(const AxisState& axes, const PlotRect& rect,
                               AxisRule rule = AxisRule::PlotWindow);

} // namespace tabulo::plot2d
