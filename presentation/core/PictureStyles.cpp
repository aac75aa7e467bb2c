/*
 * Maps integer codes to colours, pen and fill styles and markers, and builds the label texts of an
 * axis. Codes out of range give an empty optional, or a default style for markers. Labels are
 * computed as values first and then formatted in fixed, general or exponent form.
 */
#include "presentation/core/PictureStyles.h"

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/numerics/AxisLabelValue.h"

#include <cmath>
#include <cstdlib>

namespace tabulo::presentation {

std::optional<TColor> colourOfCode(long long code) {
    // The byte order is 0x00BBGGRR, so code 3 is red and code 4 is blue.
    static constexpr TColor kCodes[] = {0xFFFFFF, 0x00FFFF, 0x0000FF, 0xFF0000,
                                        0x00FF00, 0xFF00FF, 0xFFFF00, 0x000000};
    if (code < 1 || code > 8) return std::nullopt;
    return kCodes[code - 1];
}

std::optional<TColor> shapeColour(long long value) {
    // From 9 up the value is the colour itself: 255 and code 3 both give red. Zero and negative
    // values give none.
    if (value >= 9) return static_cast<TColor>(value & 0xFFFFFF);
    return colourOfCode(value);
}

std::optional<PenCode> penStyleOfCode(long long code) {
    if (code < 1 || code > 4) return std::nullopt;
    // Relies on the enumerators being numbered like the codes.
    return static_cast<PenCode>(code);
}

std::optional<FillCode> fillStyleOfCode(long long code) {
    if (code < 1 || code > 8) return std::nullopt;
    return static_cast<FillCode>(code);
}

MarkerStyle markerOfCode(long long code) {
    switch (code) {
    case 1:
        return {Marker::Circle, true};
    case 2:
        return {Marker::Circle, false};
    case 3:
        return {Marker::Square, true};
    case 4:
        return {Marker::Square, false};
    case 5:
        return {Marker::Triangle, true};
    case 6:
        return {Marker::Triangle, false};
    case 7:
        return {Marker::Cross, false};
    default:
        return {};
    }
}

AxisLabels axisLabels(double min, double max, int divisions, int count, bool reversed, int digits,
                      bool exponent) {
    AxisLabels a;
    a.exponent = exponent;
    const double step = (max - min) / divisions;
    for (int i = 1; i <= count; ++i)
        a.values.push_back(reversed ? axisLabelValue(max, -step, i) : axisLabelValue(min, step, i));
    if (digits < 2) {
        // One digit gives no decimals, 0 gives one and -2 gives three.
        const int decimals = digits == 1 ? 0 : std::abs(digits) + 1;
        for (double v : a.values)
            a.texts << FloatToStrF(v, FloatFormat::Fixed, 15, decimals);
        return a;
    }
    a.exponentShown = true;
    // The general form's labels decide: 0.00999 printed with two digits
    // reads 0.01 and needs no exponent.
    QStringList general;
    for (double v : a.values) {
        general << FloatToStrF(v, FloatFormat::General, digits, 0);
        // One such label switches the whole axis, so that its labels share one form.
        if (std::fabs(parseNumber(general.back()).value_or(v)) < 0.01) a.exponent = true;
    }
    if (!a.exponent) {
        a.texts = general;
        return a;
    }
    for (double v : a.values)
        a.texts << FloatToStrF(v, FloatFormat::Exponent, digits, 2);
    return a;
}

} // namespace tabulo::presentation
