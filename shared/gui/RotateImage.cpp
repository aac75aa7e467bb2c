#include "shared/gui/RotateImage.h"

#include <algorithm>
#include <cmath>

namespace tabulo {

namespace {

// Cosine and sine of the angle, exact for multiples of 90 degrees so that
// quarter turns move whole pixels.
void cosSin(double degrees, double& c, double& s) {
    const double reduced = std::fmod(degrees, 360.0);
    if (std::fmod(reduced, 90.0) == 0.0) {
        const int quarter = (static_cast<int>(reduced / 90.0) % 4 + 4) % 4;
        static constexpr double kCos[4] = {1, 0, -1, 0};
        static constexpr double kSin[4] = {0, 1, 0, -1};
        c = kCos[quarter];
        s = kSin[quarter];
        return;
    }
    const double radians = reduced * (M_PI / 180.0);
    c = std::cos(radians);
    s = std::sin(radians);
}

// Narrows [lo, hi] to the x for which 0 <= start + x * step < size.
void clipToSpan(double& lo, double& hi, double start, double step, int size) {
    if (step == 0) {
        if (start < 0 || start >= size) hi = lo - 1;
        return;
    }
    const double a = -start / step;
    const double b = (size - start) / step;
    lo = std::max(lo, std::min(a, b));
    hi = std::min(hi, std::max(a, b));
}

// Side of the bounding box; the tolerance keeps w * 1.0 from becoming w + 1.
int boundingSide(double extent) {
    return std::max(1, static_cast<int>(std::ceil(extent - 1e-9)));
}

} // namespace

QImage rotateImage(const QImage& source, double degrees, QRgb fill, TurnSense positive) {
    if (source.isNull() || !std::isfinite(degrees)) return {};
    const QImage::Format format = source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage src = source.format() == format ? source : source.convertToFormat(format);
    if (format == QImage::Format_RGB32) fill |= 0xff000000u;

    double c = 1, s = 0;
    cosSin(positive == TurnSense::CounterClockwise ? degrees : -degrees, c, s);
    const int w = src.width();
    const int h = src.height();
    const int tw = boundingSide(w * std::abs(c) + h * std::abs(s));
    const int th = boundingSide(w * std::abs(s) + h * std::abs(c));
    QImage out(tw, th, format);
    if (out.isNull()) return {};

    // Screen coordinates run downwards, so a turn that looks counter-clockwise
    // takes the target offset (dx, dy) from the source offset
    // (dx cos - dy sin, dx sin + dy cos). Along a target row the source
    // position moves by (cos, sin) per pixel; it is kept in fixed point with
    // 32 fractional bits, and the stretch of the row that falls inside the
    // source is found first, so the inner loop has no bounds checks.
    constexpr double kOne = 4294967296.0;
    const qint64 stepX = std::llround(c * kOne);
    const qint64 stepY = std::llround(s * kOne);
    const qint64 limitX = qint64(w) << 32;
    const qint64 limitY = qint64(h) << 32;
    const qsizetype srcStride = src.bytesPerLine() / 4;
    const auto* srcBits = reinterpret_cast<const QRgb*>(src.constBits());
    for (int y = 0; y < th; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const double dy = y + 0.5 - th / 2.0;
        const double dx0 = 0.5 - tw / 2.0;
        const double sx0 = dx0 * c - dy * s + w / 2.0;
        const double sy0 = dx0 * s + dy * c + h / 2.0;
        const qint64 fx0 = std::llround(sx0 * kOne);
        const qint64 fy0 = std::llround(sy0 * kOne);
        const auto inside = [&](int x) {
            const qint64 fx = fx0 + x * stepX;
            const qint64 fy = fy0 + x * stepY;
            return fx >= 0 && fx < limitX && fy >= 0 && fy < limitY;
        };
        double lo = 0, hi = tw - 1;
        clipToSpan(lo, hi, sx0, c, w);
        clipToSpan(lo, hi, sy0, s, h);
        int first = tw, last = -1;
        if (lo <= hi) {
            first = std::clamp(static_cast<int>(std::floor(lo)), 0, tw - 1);
            last = std::clamp(static_cast<int>(std::ceil(hi)), 0, tw - 1);
            // The span from the doubles may be a pixel off at either end.
            while (first <= last && !inside(first))
                ++first;
            while (last >= first && !inside(last))
                --last;
            while (first <= last && first > 0 && inside(first - 1))
                --first;
            while (first <= last && last < tw - 1 && inside(last + 1))
                ++last;
        }
        if (first > last) {
            std::fill_n(line, tw, fill);
            continue;
        }
        std::fill_n(line, first, fill);
        qint64 fx = fx0 + first * stepX;
        qint64 fy = fy0 + first * stepY;
        for (int x = first; x <= last; ++x, fx += stepX, fy += stepY)
            line[x] = srcBits[(fy >> 32) * srcStride + (fx >> 32)];
        std::fill_n(line + last + 1, tw - 1 - last, fill);
    }
    return out;
}

} // namespace tabulo
