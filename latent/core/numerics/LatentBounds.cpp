#include "latent/core/numerics/LatentBounds.h"

#include <algorithm>

namespace tabulo::latent {

int oneBlockBound(int blockColumns, int objects) {
    const long long m = blockColumns;
    const long long n = objects;
    if (m + n <= 0) return 0;
    // C++ division truncates towards zero, as the bound asks.
    return static_cast<int>((m * n - m - 1) / (n + m));
}

int factorBound(int blockColumns, int objects) {
    const int m = blockColumns;
    if (m >= 10) return 5;
    if (m >= 8) return 4;
    if (m == 7) return 3;
    if (m == 6) return 2;
    if (m >= 4) return 1;
    return oneBlockBound(blockColumns, objects);
}

int plsBound(int start, int valuesX, int mx, int valuesY, int my, int objects) {
    auto tooFew = [objects](long long values, int columns, int bound) {
        return values - static_cast<long long>(bound) * (columns + objects + 1) - 2 < 0;
    };
    int bound = start;
    while (bound > 0 && tooFew(valuesX, mx, bound))
        --bound;
    if (bound <= 0) return 0;
    if (my > 1)
        while (bound > 0 && tooFew(valuesY, my, bound))
            --bound;
    return std::max(bound, 0);
}

LoweringResult runWithLowering(int chosen, int bound, const std::function<bool(int)>& core,
                               const std::function<void(int, int)>& showBound) {
    LoweringResult r;
    r.maxNlv = bound;
    while (r.maxNlv >= 1) {
        r.nlv = std::min(chosen, r.maxNlv);
        if (showBound) showBound(r.maxNlv, r.nlv);
        ++r.coreCalls;
        if (core(r.nlv)) {
            r.ok = true;
            return r;
        }
        // A core that failed with nlv fails again with the same nlv: go
        // straight below it. A failure with one latent variable ends the
        // loop and leaves the bound at 1, so the user may change the
        // conditions and try again.
        if (r.nlv <= 1) {
            r.maxNlv = 1;
            return r;
        }
        r.maxNlv = r.nlv - 1;
    }
    r.nlv = 0;
    return r;
}

} // namespace tabulo::latent
