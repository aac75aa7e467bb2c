#pragma once
// Every real that becomes a pixel position passes through here: rounding is
// half to even, and a non-finite value or one far outside any canvas gives no
// pixel at all, so callers skip the point instead of drawing garbage.

#include <cmath>
#include <optional>

namespace tabulo::plot2d {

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

} // namespace tabulo::plot2d
