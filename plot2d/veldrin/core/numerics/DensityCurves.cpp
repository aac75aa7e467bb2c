#include "plot2d/veldrin/core/numerics/DensityCurves.h"

#include <algorithm>
#include <cmath>

namespace tabulo::plot2d {

DensitySamples densitySamples(std::vector<double> values, double min, double range, double constant,
                              int count) {
    DensitySamples s;
    if (count <= 0) return s;
    s.position.resize(count);
    s.density.assign(count, 0.0);
    const double step = range / kDensityIntervals;
    for (int k = 0; k < count; ++k)
        s.position[k] = min + k * step;
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }),
                 values.end());
    const double a = constant / range;
    if (values.empty() || !std::isfinite(a)) return s;
    std::sort(values.begin(), values.end());
    const std::vector<double>& x = s.position;
    const auto n = static_cast<std::ptrdiff_t>(values.size());

    // From the left: L_k = sum over p <= x_k of exp(-a (x_k - p)); moving to
    // the next sample damps the sum by the step and adds the points passed.
    std::ptrdiff_t next = 0;
    double left = 0.0;
    for (int k = 0; k < count; ++k) {
        if (k > 0) left *= std::exp(-a * (x[k] - x[k - 1]));
        for (; next < n && values[next] <= x[k]; ++next)
            left += std::exp(-a * (x[k] - values[next]));
        s.density[k] = left;
    }
    // From the right: R_k = sum over p > x_k of exp(-a (p - x_k)).
    std::ptrdiff_t last = n - 1;
    double right = 0.0;
    for (int k = count - 1; k >= 0; --k) {
        if (k < count - 1) right *= std::exp(-a * (x[k + 1] - x[k]));
        for (; last >= 0 && values[last] > x[k]; --last)
            right += std::exp(-a * (values[last] - x[k]));
        s.density[k] += right;
    }
    return s;
}

std::vector<double> densityRatios(const DensitySamples& samples, int count) {
    count = std::min(count, static_cast<int>(samples.density.size()));
    double largest = 0.0;
    for (int k = 0; k < count; ++k)
        largest = std::max(largest, samples.density[k]);
    if (!(largest > 0.0) || !std::isfinite(largest)) return {};
    std::vector<double> t(count);
    for (int k = 0; k < count; ++k)
        t[k] = samples.density[k] / largest;
    return t;
}

} // namespace tabulo::plot2d
