#include "outside/quantix/core/Distributions.h"

#include "outside/quantix/core/MathPolicy.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <limits>

namespace tabulo::quantix {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool validProbability(double p) {
    return p > 0.0 && p < 1.0;
} // false for NaN too
bool validDegrees(double df) {
    return df > 0.0 && std::isfinite(df);
} // false for NaN too

} // namespace

double studentQuantile(double p, double df) {
    if (!validProbability(p) || !validDegrees(df)) return kNaN;
    return boost::math::quantile(boost::math::students_t_distribution<double, math::Policy>(df), p);
}

double fisherQuantile(double p, double df1, double df2) {
    if (!validProbability(p) || !validDegrees(df1) || !validDegrees(df2)) return kNaN;
    return boost::math::quantile(boost::math::fisher_f_distribution<double, math::Policy>(df1, df2), p);
}

double chiSquareQuantile(double p, double df) {
    if (!validProbability(p) || !validDegrees(df)) return kNaN;
    return boost::math::quantile(boost::math::chi_squared_distribution<double, math::Policy>(df), p);
}

double normalCdf(double x, double mean, double sd) {
    if (std::isnan(x) || !std::isfinite(mean) || !(sd > 0.0) || !std::isfinite(sd)) return kNaN;
    if (std::isinf(x)) return x > 0 ? 1.0 : 0.0;
    return boost::math::cdf(boost::math::normal_distribution<double, math::Policy>(mean, sd), x);
}

double normalQuantile(double p, double mean, double sd) {
    if (!validProbability(p) || !std::isfinite(mean) || !(sd > 0.0) || !std::isfinite(sd)) return kNaN;
    return boost::math::quantile(boost::math::normal_distribution<double, math::Policy>(mean, sd), p);
}

} // namespace tabulo::quantix
