#pragma once
// The elimination step shared by the regression window and the best-subset
// search: the regressor with the smallest |t| = |b / sd(b)| is dropped when
// that |t| is not above the critical value.

#include <Eigen/Core>

namespace tabulo::regression {

struct WeakestRegressor {
    int index = 0;      // position among the fitted regressors (the first of equal smallest values)
    double absT = 1e30; // its |t|; 1e30 when every |t| is at least that
    // The step drops it when |t| > q does not hold (so also when |t| is NaN).
    bool dropped(double q) const { return !(absT > q); }
};

// From the |t| values of the fitted regressors, in their order.
WeakestRegressor weakestRegressor(const Eigen::Ref<const Eigen::VectorXd>& absT);
WeakestRegressor weakestRegressor(const Eigen::VectorXd& b, const Eigen::VectorXd& sdB);

} // namespace tabulo::regression
