#include "regression/core/numerics/BackwardElimination.h"

#include <cmath>

namespace tabulo::regression {

WeakestRegressor weakestRegressor(const Eigen::VectorXd& b, const Eigen::VectorXd& sdB) {
    WeakestRegressor w;
    for (Eigen::Index k = 0; k < b.size(); ++k) {
        const double t = std::abs(b[k] / sdB[k]);
        if (!(t >= w.absT)) {
            w.absT = t;
            w.index = static_cast<int>(k);
        }
    }
    return w;
}

} // namespace tabulo::regression
