#include "plot2d/core/AxisScale.h"

#include "shared/core/NumberText.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tabulo::plot2d {

namespace {

// Ends beyond this are brought in so that range and tick arithmetic stay finite.
constexpr double kLargestEnd = 1e300;
// A range narrower than this fraction of its largest end cannot carry
// distinguishable ticks in double precision.
constexpr double kSmallestRelativeRange = 1e-12;
constexpr double kSmallestRange = 1e-280;
// Count is a byte in the window state; the rule never needs more than ~55.
constexpr int kMaxTickCount = 255;

long double powerOfTen(int e) {
    long double p = 1.0L;
    for (int i = 0; i < e; ++i)
        p *= 10.0L;
    return p;
}

// v / 10^e with 10^e as exact as extended precision allows.
long double divideByPowerOfTen(long double v, int e) {
    return e >= 0 ? v / powerOfTen(e) : v * powerOfTen(-e);
}

} // namespace

double NiceScale::tickValue(int k) const {
    const std::int64_t units = startUnits + static_cast<std::int64_t>(k) * stepUnits;
    const long double n = static_cast<long double>(units);
    if (exponent >= 0) return static_cast<double>(n * powerOfTen(exponent) / unitsPerOne);
    return static_cast<double>(n / (unitsPerOne * powerOfTen(-exponent)));
}

AxisRange sanitizedAxisRange(double min, double max) {
    const bool minOk = std::isfinite(min);
    const bool maxOk = std::isfinite(max);
    if (!minOk && !maxOk) {
        min = 0.0;
        max = 1.0;
    } else if (!minOk) {
        min = max;
    } else if (!maxOk) {
        max = min;
    }
    min = std::clamp(min, -kLargestEnd, kLargestEnd);
    max = std::clamp(max, -kLargestEnd, kLargestEnd);
    if (min > max) std::swap(min, max);
    const double largest = std::max(std::fabs(min), std::fabs(max));
    const double range = max - min;
    if (range < kSmallestRange || range <= largest * kSmallestRelativeRange) {
        const double centre = min / 2 + max / 2;
        const double half = std::fabs(centre) > kSmallestRange ? std::fabs(centre) / 10 : 1.0;
        min = centre - half;
        max = centre + half;
    }
    return {min, max};
}

NiceScale NiceAxisScale(double minIn, double maxIn, AxisRule rule) {
    const AxisRange range = sanitizedAxisRange(minIn, maxIn);
    const long double min = range.min;
    const long double max = range.max;
    const long double r = max - min;

    NiceScale s;
    const long double lg = std::log10(r);
    s.exponent = static_cast<int>(std::trunc(r >= 1.0L ? lg : lg - 1.0L));
    s.mag = static_cast<double>(divideByPowerOfTen(1.0L, -s.exponent));
    const long double relative = divideByPowerOfTen(r, s.exponent);

    if (relative > 8) {
        s.step = 2.0, s.stepUnits = 2, s.unitsPerOne = 1;
    } else if (relative > 4) {
        s.step = 1.0, s.stepUnits = 1, s.unitsPerOne = 1;
    } else if (relative > 1.6L) {
        s.step = 0.5, s.stepUnits = 1, s.unitsPerOne = 2;
    } else {
        s.step = 0.2, s.stepUnits = 1, s.unitsPerOne = 5;
    }

    // Work in whole units so that no position accumulates rounding residue.
    const long double a = divideByPowerOfTen(min, s.exponent) * s.unitsPerOne;
    const long double b = divideByPowerOfTen(max, s.exponent) * s.unitsPerOne;
    const long double st = s.stepUnits;
    std::int64_t start =
        static_cast<std::int64_t>(std::nearbyintl(divideByPowerOfTen(min, s.exponent))) * s.unitsPerOne;
    // At least half a step below the minimum; the start is within half a unit
    // of it, so a few steps always suffice.
    for (int guard = 0; guard < 64 && start >= a - st / 2; ++guard)
        start -= s.stepUnits;

    const long double above = rule == AxisRule::PlotWindow ? st : st / 2;
    int count = 1;
    while (count < kMaxTickCount && !((start + (count - 1) * st) - b > above))
        ++count;
    if (rule == AxisRule::PlotWindow && count > 2 && (start + (count - 2) * st - 0.8L * st) > b) --count;

    s.startUnits = start;
    s.start = static_cast<double>(static_cast<long double>(start) / s.unitsPerOne);
    s.count = count;
    return s;
}

namespace {

// Strips trailing zeros of the digits after a point (and the point itself
// when nothing is left after it), in front of an exponent when there is one.
QString dropTrailingZeros(QString text) {
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    const qsizetype end = e >= 0 ? e : text.size();
    if (text.lastIndexOf(QLatin1Char('.'), end - 1) < 0) return text;
    qsizetype cut = end;
    while (text[cut - 1] == QLatin1Char('0'))
        --cut;
    if (text[cut - 1] == QLatin1Char('.')) --cut;
    text.remove(cut, end - cut);
    return text;
}

// The decimal exponent of v once rounded to `digits` significant digits.
int roundedExponent(double v, int digits) {
    const QString e = FloatToStrF(v, FloatFormat::Exponent, digits, 0);
    const qsizetype at = e.indexOf(QLatin1Char('E'));
    return at < 0 ? 0 : e.mid(at + 1).toInt();
}

} // namespace

QString FormatTickLabel(double v, int digits) {
    if (!std::isfinite(v)) return FloatToStr(v);
    if (v == 0.0) return QStringLiteral("0");
    const int e = roundedExponent(v, digits);
    QString text;
    if (e <= 2 && std::fabs(v) >= 0.00001)
        text = FloatToStrF(v, FloatFormat::Fixed, 18, std::max(digits - 1 - e, 0));
    else
        text = FloatToStrF(v, FloatFormat::Exponent, digits, 2);
    return fitNumberText(dropTrailingZeros(text), 10);
}

QString FormatImplicitTickLabel(double v, double mag, int moreDigits) {
    if (std::fabs(v / mag) < 1e-35) return QStringLiteral("0");
    const double a = std::fabs(v);
    const QString text = (a <= 0.01 || a >= 100) ? FloatToStrF(v, FloatFormat::Exponent, 3 + moreDigits, 2)
                                                 : FloatToStrF(v, FloatFormat::Fixed, 15, 2 + moreDigits);
    return fitNumberText(text, 10);
}

PlotRect screenPlotRect(const Canvas& c, double markSize) {
    const double m = 4.5 * markSize;
    return {roundHalfEven(m * c.width + c.left), roundHalfEven(m * c.height + c.top),
            roundHalfEven(c.width - m * c.width), roundHalfEven(c.height - m * c.width)};
}

PlotRect numberPlotRect(const Canvas& c, int textHeightOne, int textWidthCount, int textHeightCount) {
    return {textWidthCount, textHeightOne, c.width - textHeightCount, c.height - textHeightOne};
}

PlotRect bitmapPlotRect(int side, double markSize) {
    const double m = 4.5 * markSize;
    return {roundHalfEven(m * side), roundHalfEven(side - m * side), roundHalfEven(side - m * side),
            roundHalfEven(m * side)};
}

// The edges may be any ints (a zoom far out saturates them): the
// difference is taken in long double, where it cannot overflow.
long double mapXReal(const PlotRect& r, double t) {
    return (static_cast<long double>(r.right) - r.left) * t + r.left;
}

long double mapYReal(const PlotRect& r, double t) {
    return (static_cast<long double>(r.bottom) - r.top) * t + r.top;
}

std::optional<int> MapX(const PlotRect& r, double t) {
    return checkedPixel(mapXReal(r, t));
}
std::optional<int> MapY(const PlotRect& r, double t) {
    return checkedPixel(mapYReal(r, t));
}

long double PixelMapper::yReal(double y) const {
    const long double m = mapYReal(rect, axes->ty(y));
    return flip ? flipHeight - m : m;
}

std::optional<int> PixelMapper::py(double y) const {
    // Round before flipping, as the row is height minus the rounded MapY.
    const auto m = checkedPixel(mapYReal(rect, axes->ty(y)));
    if (!m || !flip) return m;
    return checkedPixel(static_cast<long double>(flipHeight) - *m);
}

namespace {

// The fewest digits beyond the window's own that give neighbouring labels
// different texts (an axis of years with three digits would read "2E+03"
// twice); when no count of digits manages that, the window's own form.
QStringList tickLabels(const std::vector<double>& values, double mag, AxisRule rule) {
    constexpr int kMostMoreDigits = 12;
    QStringList first;
    for (int more = 0; more <= kMostMoreDigits; ++more) {
        QStringList labels;
        labels.reserve(static_cast<qsizetype>(values.size()));
        for (double v : values)
            labels << (rule == AxisRule::PlotWindow ? FormatTickLabel(v, 3 + more)
                                                    : FormatImplicitTickLabel(v, mag, more));
        bool distinct = true;
        for (qsizetype i = 1; i < labels.size() && distinct; ++i)
            distinct = labels[i] != labels[i - 1];
        if (distinct) return labels;
        if (more == 0) first = labels;
    }
    return first;
}

template <typename PixelOf, typename Inside>
std::vector<Tick> ticks(const NiceScale& s, AxisRule rule, PixelOf pixelOf, Inside inside) {
    std::vector<Tick> out;
    std::vector<double> values;
    for (int k = 1; k <= s.count - 2; ++k) {
        const double v = s.tickValue(k);
        const auto p = pixelOf(v);
        if (!p || !inside(*p)) continue;
        out.push_back({v, *p, QString()});
        values.push_back(v);
    }
    const QStringList labels = tickLabels(values, s.mag, rule);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].label = labels[static_cast<qsizetype>(i)];
    return out;
}

} // namespace

std::vector<Tick> xTicks(const AxisState& axes, const PlotRect& rect, AxisRule rule) {
    return ticks(
        axes.xScale, rule, [&](double v) { return MapX(rect, axes.tx(v)); },
        [&](int p) { return rect.left < p && p < rect.right; });
}

std::vector<Tick> yTicksScreen(const AxisState& axes, const PlotRect& rect, int height, AxisRule rule) {
    return ticks(
        axes.yScale, rule,
        [&](double v) -> std::optional<int> {
            const auto m = MapY(rect, axes.ty(v));
            if (!m) return std::nullopt;
            return checkedPixel(static_cast<long double>(height) - *m);
        },
        [&](int p) { return rect.top < p && p < rect.bottom; });
}

std::vector<Tick> yTicksBitmap(const AxisState& axes, const PlotRect& rect, AxisRule rule) {
    return ticks(
        axes.yScale, rule, [&](double v) { return MapY(rect, axes.ty(v)); },
        [&](int p) { return rect.bottom < p && p < rect.top; });
}

} // namespace tabulo::plot2d
