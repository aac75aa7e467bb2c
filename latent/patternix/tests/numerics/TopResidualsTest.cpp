// The fast order of the top residuals against the literal exchange loop.
#include "latent/patternix/core/numerics/TopResiduals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace tabulo::patternix;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The first `count` places held by a residual after the literal loop.
std::vector<int> literalTop(const std::vector<double>& r, int count) {
    std::vector<int> out;
    for (int c : exchangeOrder(r))
        if (!std::isnan(r[static_cast<size_t>(c)]) && static_cast<int>(out.size()) < count) out.push_back(c);
    return out;
}

TEST(TopResiduals, MatchesTheExchangeLoopWithTiesSignsAndGaps) {
    std::mt19937 gen(20261217);
    for (int trial = 0; trial < 3000; ++trial) {
        const int p = std::uniform_int_distribution<int>(0, 60)(gen);
        // Few distinct sizes, so ties and +/- pairs are common.
        const int levels = std::uniform_int_distribution<int>(1, 8)(gen);
        std::vector<double> r(static_cast<size_t>(p));
        for (double& v : r) {
            const int kind = std::uniform_int_distribution<int>(0, 9)(gen);
            const double size = std::uniform_int_distribution<int>(0, levels)(gen) * 0.25;
            v = kind == 0 ? kNaN : (kind < 5 ? size : -size);
        }
        const int count = trial % 7 == 0 ? 3 : 10;
        ASSERT_EQ(topResiduals(r, count), literalTop(r, count)) << "trial " << trial;
    }
}

TEST(TopResiduals, ShortListsLargestFirst) {
    // Fewer than ten residuals: all of them, largest absolute value first.
    const std::vector<double> r = {0.5, kNaN, -2.0, 1.0, kNaN, -0.25};
    EXPECT_EQ(topResiduals(r, 10), (std::vector<int>{2, 3, 0, 5}));
    EXPECT_TRUE(topResiduals({kNaN, kNaN}, 10).empty());
    // The loop is not stable: a tie comes out in its own order.
    const std::vector<double> ties = {1.0, 3.0, -3.0, 3.0, 2.0};
    EXPECT_EQ(topResiduals(ties, 10), literalTop(ties, 10));
}

} // namespace
