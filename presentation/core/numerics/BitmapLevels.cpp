/*
 * Computes the level arithmetic once per byte value, so applying it to a pixel is a plain lookup.
 */
#include "presentation/core/numerics/BitmapLevels.h"

#include <algorithm>

namespace tabulo::presentation {

LevelsTable buildLevelsTable(int brightness, int contrast) {
    const long long b = static_cast<long long>(brightness) - 128;
    const long long c = static_cast<long long>(contrast) - 128;
    LevelsTable t{};
    for (int v = 0; v < 256; ++v) {
        long long w;
        if (c >= 255) {
            w = v < 128 ? 0 : 255;
        } else {
            const long long n = c > 0 ? 255 : 255 + c;
            const long long d = c > 0 ? 255 - c : 255;
            // With contrast 192, c is 64 and the slope 255 / 191: v = 100 gives -7140 / 191 = -37,
            // so w is 91.
            w = std::clamp((v - 128LL) * n / d + 128, 0LL, 255LL); // C++ division truncates towards zero
        }
        t[v] = static_cast<std::uint8_t>(std::clamp(w + b, 0LL, 255LL));
    }
    return t;
}

} // namespace tabulo::presentation
