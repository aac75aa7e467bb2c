// The bound on the number of latent variables and the loop that lowers it
// while the core fails (plain C++, no Qt).

#include "latent/core/numerics/LatentBounds.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tabulo::latent;

namespace {

TEST(LatentBounds, OneBlockBoundTable) {
    const struct {
        int m, n, bound;
    } cases[] = {
        {4, 10, 2},    // (40 - 4 - 1) / 14
        {4, 150, 3},   // iris: (600 - 5) / 154
        {13, 178, 12}, // wine: (2314 - 14) / 191
        {1, 10, 0},    // one column never allows a latent variable: (10 - 2) / 11
        {2, 3, 0},     // (6 - 3) / 5
        {3, 4, 1},     // (12 - 4) / 7
        {0, 10, 0},    // no block: (0 - 1) / 10 truncates to 0
        {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oneBlockBound(c.m, c.n), c.bound) << c.m << " columns, " << c.n << " objects";
}

TEST(LatentBounds, FactorBoundFollowsTheColumnTable) {
    EXPECT_EQ(factorBound(6, 100), 2); // the formula would give 5
    EXPECT_EQ(factorBound(10, 100), 5);
    EXPECT_EQ(factorBound(9, 100), 4);
    EXPECT_EQ(factorBound(7, 100), 3);
    EXPECT_EQ(factorBound(5, 100), 1);
    EXPECT_EQ(factorBound(3, 100), oneBlockBound(3, 100)); // 2
}

TEST(LatentBounds, PlsBoundLowersForFewValues) {
    // 12 objects, 3 + 3 complete columns: 36 - 2·16 - 2 >= 0, so 2 fit.
    EXPECT_EQ(plsBound(3, 36, 3, 36, 3, 12), 2);
    // A single X column never fits: n - (1 + n + 1) - 2 < 0.
    EXPECT_EQ(plsBound(1, 12, 1, 24, 2, 12), 0);
    // The Y block lowers the bound below min(mx, my) = 3: 36 - 3·16 - 2 < 0.
    EXPECT_EQ(plsBound(3, 60, 5, 36, 3, 12), 2);
    // A single Y column is not checked.
    EXPECT_EQ(plsBound(1, 36, 3, 1, 1, 12), 1);
}

TEST(LatentBounds, LoweringLoopWithAFailingCore) {
    std::vector<int> tried;
    std::vector<int> shown;
    auto failsAbove2 = [&](int nlv) {
        tried.push_back(nlv);
        return nlv <= 2;
    };
    LoweringResult r = runWithLowering(5, 4, failsAbove2, [&](int maxNlv, int) { shown.push_back(maxNlv); });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.nlv, 2);
    EXPECT_EQ(r.maxNlv, 2);
    EXPECT_EQ(tried, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(shown, (std::vector<int>{4, 3, 2}));

    tried.clear();
    r = runWithLowering(3, 4, [&](int nlv) {
        tried.push_back(nlv);
        return false;
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.maxNlv, 1); // the bound stays usable after the failure
    EXPECT_EQ(tried, (std::vector<int>{3, 2, 1}));

    tried.clear();
    r = runWithLowering(2, 0, [&](int nlv) {
        tried.push_back(nlv);
        return true;
    });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(tried.empty()); // no core below one latent variable
}

} // namespace
