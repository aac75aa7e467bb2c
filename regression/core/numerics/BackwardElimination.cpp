/*
 * Picks the regressor with the smallest |t| in one pass over the values; the comparison is strict
 * in effect, so a later equal value does not replace an earlier one.
 */
#include "regression/core/numerics/BackwardElimination.h"

namespace tabulo::regression {

WeakestRegressor weakestRegressor(const Eigen::Ref<const Eigen::VectorXd>& absT) {
    WeakestRegressor w;
    for (Eigen::Index k = 0; k < absT.size(); ++k)
        if (!(absT[k] >= w.absT)) {
            w.absT = absT[k];
            w.index = static_cast<int>(k);
        }
    return w;
}

WeakestRegressor weakestRegressor(const Eigen::VectorXd& b, const Eigen::VectorXd& sdB) {
    return weakestRegressor((b.array() / sdB.array()).abs().matrix());
}

} // namespace tabulo::regression
