#pragma once
// The codes of the picture tables: colours, pen styles, fill styles and point
// markers, and the label texts of the axes.

#include "presentation/core/PictureHeader.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tabulo::presentation {

// Colour codes of the point, line and function-line tables: 1 white,
// 2 yellow, 3 red, 4 blue, 5 lime, 6 fuchsia, 7 aqua, 8 black; any other
// code leaves the colour as it was (std::nullopt).
std::optional<TColor> colourOfCode(long long code);
// The shape table's colour: a code, or from 9 on the colour itself
// (blue * 65536 + green * 256 + red).
std::optional<TColor> shapeColour(long long value);

// Pen styles 1 solid, 2 dashed, 3 dotted, 4 dash-dot; fill styles 1 solid,
// 2 none, 3 "///", 4 "\\\", 5 cross, 6 diagonal cross, 7 horizontal,
// 8 vertical. Other values keep the style (no value here).
enum class PenCode { Solid = 1, Dash, Dot, DashDot };
enum class FillCode { Solid = 1, None, BDiagonal, FDiagonal, Cross, DiagCross, Horizontal, Vertical };
std::optional<PenCode> penStyleOfCode(long long code);
std::optional<FillCode> fillStyleOfCode(long long code);

// Point markers: 1 circle with white fill, 2 filled circle, 3 square with
// white fill, 4 filled square, 5 triangle with white fill, 6 filled triangle,
// 7 diagonal cross; other values draw nothing.
enum class Marker { None, Circle, Square, Triangle, Cross };
struct MarkerStyle {
    Marker marker = Marker::None;
    bool whiteFill = false;
};
MarkerStyle markerOfCode(long long code);

// The labels of one axis: `count` values from min + (max - min) / divisions
// on (measured from max backwards when `reversed`), a value that belongs on
// zero exactly zero (axisLabelValue). `digits` is the panel's digits plus
// one: below 2 fixed point with |digits| + 1 decimals (none for 1); from 2 on
// `digits` significant digits, or the exponent form when `exponent` is set or
// becomes set because a label as printed lies below 0.01 in magnitude (zero
// included).
struct AxisLabels {
    std::vector<double> values;
    QStringList texts;
    bool exponentShown = false; // the "Exponent" box is offered
    bool exponent = false;      // the box's state afterwards
};
AxisLabels axisLabels(double min, double max, int divisions, int count, bool reversed, int digits,
                      bool exponent);

} // namespace tabulo::presentation
