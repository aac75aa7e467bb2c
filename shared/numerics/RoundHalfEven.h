#pragma once
// Rounding of reals to integers as the package does it everywhere: halves go to
// the even neighbour. A C++ cast of NaN or of an out-of-range value is
// undefined, so those get defined results here: NaN gives 0, values beyond the
// integer range saturate at its ends.

#include <cmath>
#include <cstdint>
#include <limits>

namespace tabulo {

inline std::int64_t roundHalfEven64(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::nearbyint(x); // default rounding mode: to nearest, ties to even
    constexpr double hi = 9.2233720368547748e18; // 2^63, the first double past the range
    if (r >= hi) return std::numeric_limits<std::int64_t>::max();
    if (r < -hi) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

inline int roundHalfEven(double x) {
    const std::int64_t r = roundHalfEven64(x);
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// Pascal's Trunc with the same defined results for non-finite values.
inline int truncToInt(double x) {
    if (std::isnan(x)) return 0;
    const double t = std::trunc(x);
    if (t >= 2147483647.0) return std::numeric_limits<int>::max();
    if (t <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

} // namespace tabulo
