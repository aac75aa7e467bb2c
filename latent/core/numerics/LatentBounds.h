#pragma once
// How many latent variables the data allow, and the loop that lowers the
// number until the outside core succeeds. Plain C++: no Qt.

#include <functional>

namespace tabulo::latent {

// The bound of the one-block methods (PCA, CDA, omegaPCA, TP) for m block
// columns and n objects: (m·n - m - 1) / (n + m), truncated towards zero.
// At least one parameter per column and object must stay free; a result
// below 1 means no latent variable can be fitted.
int oneBlockBound(int blockColumns, int objects);

// The bound of factor analysis: the one-block bound, then fixed by the
// column count (m >= 10: 5, 8..9: 4, 7: 3, 6: 2, 4..5: 1; m <= 3 keeps it).
int factorBound(int blockColumns, int objects);

// The PLS bound: starts at `start` (already min(chosen, mx, my)) and lowers it
// while a block has fewer values than `bound`·(columns + n + 1) + 2; the Y
// block counts only with more than one column. 0 when not even one latent
// variable fits.
int plsBound(int start, int valuesX, int mx, int valuesY, int my, int objects);

struct LoweringResult {
    bool ok = false; // the core succeeded
    int nlv = 0;     // the number of latent variables of the successful call
    int maxNlv = 0;  // the bound left behind
    int coreCalls = 0;
};

// Runs `core(nlv)` with nlv = min(chosen, bound); on failure lowers the bound
// below the number just tried and repeats while it stays at least 1.
// `showBound` is told every bound before the core is called. A bound below 1
// calls no core at all.
LoweringResult runWithLowering(int chosen, int bound, const std::function<bool(int nlv)>& core,
                               const std::function<void(int maxNlv, int nlv)>& showBound = {});

} // namespace tabulo::latent
