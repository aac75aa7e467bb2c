#include "shared/gui/RotateImage.h"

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
    // (dx cos - dy sin, dx sin + dy cos).
    const qsizetype srcStride = src.bytesPerLine() / 4;
    const auto* srcBits = reinterpret_cast<const QRgb*>(src.constBits());
    for (int y = 0; y < th; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const double dy = y + 0.5 - th / 2.0;
        const double dx0 = 0.5 - tw / 2.0;
        const double sx0 = dx0 * c - dy * s + w / 2.0;
        const double sy0 = dx0 * s + dy * c + h / 2.0;
        for (int x = 0; x < tw; ++x) {
            const double sx = sx0 + x * c;
            const double sy = sy0 + x * s;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                line[x] = srcBits[static_cast<int>(sy) * srcStride + static_cast<int>(sx)];
            else
                line[x] = fill;
        }
    }
    return out;
}

} // namespace tabulo
