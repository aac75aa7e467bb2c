#pragma once
// Every real that becomes a pixel position passes through here: rounding is
// half to even, and a non-finite value or one far outside any canvas gives no
// pixel at all, so callers skip the point instead of drawing garbage.

#include <cmath>
#include <optional>

namespace tabulo {

// Beyond this a coordinate cannot be on any canvas we draw; painters also lose
// precision there.
inline constexpr long double kMaxPixelCoordinate = 16777216.0L; // 2^24

inline bool pixelInRange(long double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxPixelCoordinate;
}

inline std::optional<int> checkedPixel(long double v) {
    if (!pixelInRange(v)) return std::nullopt;
    return static_cast<int>(std::nearbyintl(v)); // default rounding mode: ties to even
}

// The same for doubles, without the cost of extended precision (rendering
// maps hundreds of thousands of points per drawing).
inline bool pixelInRange(double v) {
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(kMaxPixelCoordinate);
}

inline std::optional<int> checkedPixel(double v) {
    if (!pixelInRange(v)) return std::nullopt;
    return static_cast<int>(std::nearbyint(v));
}

// Liang-Barsky clipping of the segment (x0, y0)-(x1, y1) to the box; false
// when nothing of it is left. Lines far outside a canvas are clipped before
// drawing, so painters never dash or rasterise their invisible parts.
inline bool clipSegment(long double& x0, long double& y0, long double& x1, long double& y1, long double loX,
                        long double loY, long double hiX, long double hiY) {
    long double t0 = 0, t1 = 1;
    const long double dx = x1 - x0, dy = y1 - y0;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {x0 - loX, hiX - x0, y0 - loY, hiY - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
    }
    const long double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

} // namespace tabulo
