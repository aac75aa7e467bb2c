// The best-subset search: its order of subsets, its quicksort, the fits that
// share one factorisation, and the elimination that reuses the outcome of
// the subset it reaches.
#include "regression/core/numerics/SubsetSearch.h"
#include "outside/kelvra/core/LeastSquares.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace tabulo::regression;

namespace {

// The bit-vector count of the search as the method states it: bits b1..bN
// start at 0; for v = 1 .. 2^N the pattern b1..bN (as "1"/"0") is kept when
// it holds 1..kmax ones, then one is added with b1 the lowest bit.
std::vector<std::string> literalEnumeration(int n, int kmax) {
    std::vector<char> bits(size_t(n), 0);
    std::vector<std::string> out;
    for (long v = 1; v <= (1L << n); ++v) {
        std::string pattern;
        int ones = 0;
        for (int k = 0; k < n; ++k) {
            pattern += bits[size_t(k)] ? '1' : '0';
            ones += bits[size_t(k)];
        }
        if (ones >= 1 && ones <= kmax) out.push_back(pattern);
        // NextBitPattern: the ones from b1 up turn to 0, the first 0 to 1.
        size_t k = 0;
        while (k < bits.size() && bits[k])
            bits[k++] = 0;
        if (k < bits.size()) bits[k] = 1;
    }
    return out;
}

std::string pattern(SubsetMask m, int n) {
    std::string s;
    for (int k = 0; k < n; ++k)
        s += (m >> k & 1u) ? '1' : '0';
    return s;
}

TEST(SubsetSearch, EnumerationFollowsTheBitVectorCount) {
    const std::vector<SubsetMask> example = EnumerateSubsets(3, 2);
    EXPECT_EQ(example, (std::vector<SubsetMask>{0b001, 0b010, 0b011, 0b100, 0b101, 0b110}));
    for (int n = 1; n <= 16; ++n)
        for (int kmax = 1; kmax <= 5; ++kmax) {
            const std::vector<SubsetMask> got = EnumerateSubsets(n, kmax);
            const std::vector<std::string> want = literalEnumeration(n, kmax);
            ASSERT_EQ(got.size(), want.size()) << n << " " << kmax;
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(pattern(got[i], n), want[i]) << n << " " << kmax << " at " << i;
        }
    // 30 candidates, at most five: the sum of C(30, 1..5).
    EXPECT_EQ(EnumerateSubsets(30, 5).size(), 174436u);
    EXPECT_TRUE(EnumerateSubsets(3, 0).empty());
}

// Keys 3 1 2 1 3 (indices 0..4), worked by hand: the pivot 2 swaps positions
// 0 and 3 and itself; (0, 1) swaps its two 1s; (3, 4) swaps its two 3s. The
// 1s end in their first order, the 3s in the reverse one.
TEST(SubsetSearch, QuickSortLeavesTiesAsItsPartitioningDoes) {
    std::vector<double> key{3, 1, 2, 1, 3};
    std::vector<int> index{0, 1, 2, 3, 4};
    QuickSortCriterion(key, index, 0, 4);
    EXPECT_EQ(key, (std::vector<double>{1, 1, 2, 3, 3}));
    EXPECT_EQ(index, (std::vector<int>{1, 3, 2, 4, 0}));

    // Invalid subsets sort as +infinity, after every valid one.
    const double inf = std::numeric_limits<double>::infinity();
    key = {inf, 5, inf, 1e300, 2};
    index = {0, 1, 2, 3, 4};
    QuickSortCriterion(key, index, 0, 4);
    EXPECT_EQ((std::vector<int>(index.begin(), index.begin() + 3)), (std::vector<int>{4, 1, 3}));
    EXPECT_TRUE(std::isinf(key[3]) && std::isinf(key[4]));
}

// R data set "stackloss" with two columns of noise added: stack.loss on
// Air.Flow, Water.Temp, Acid.Conc. and the noise columns.
struct Data {
    Eigen::MatrixXd x;
    Eigen::VectorXd y;
};
Data stackloss() {
    const double rows[21][4] = {{42, 80, 27, 89}, {37, 80, 27, 88}, {37, 75, 25, 90}, {28, 62, 24, 87},
                                {18, 62, 22, 87}, {18, 62, 23, 87}, {19, 62, 24, 93}, {20, 62, 24, 93},
                                {15, 58, 23, 87}, {14, 58, 18, 80}, {14, 58, 18, 89}, {13, 58, 17, 88},
                                {11, 58, 18, 82}, {12, 58, 19, 93}, {8, 50, 18, 89},  {7, 50, 18, 86},
                                {8, 50, 19, 72},  {8, 50, 19, 79},  {9, 50, 20, 80},  {15, 56, 20, 82},
                                {15, 70, 20, 91}};
    Data d;
    d.x.resize(21, 5);
    d.y.resize(21);
    for (int i = 0; i < 21; ++i) {
        d.y[i] = rows[i][0];
        for (int k = 0; k < 3; ++k)
            d.x(i, k) = rows[i][k + 1];
        d.x(i, 3) = std::sin(1.7 * i);
        d.x(i, 4) = std::cos(2.9 * i) + 0.1 * i;
    }
    return d;
}

// Both ways of fitting (the factor of the whole design when every object is
// complete, the subset's own objects otherwise) against the ordinary fit on
// the subset's complete objects.
TEST(SubsetSearch, FitsAgreeWithTheOrdinaryFit) {
    for (int missing = 0; missing < 2; ++missing) {
        Data d = stackloss();
        if (missing) {
            d.x(4, 1) = std::numeric_limits<double>::quiet_NaN();
            d.x(9, 3) = std::numeric_limits<double>::quiet_NaN();
            d.y[13] = std::numeric_limits<double>::quiet_NaN();
        }
        const SubsetFitter fitter(d.x, d.y);
        ASSERT_EQ(fitter.everyObjectComplete(), missing == 0);
        for (SubsetMask m : EnumerateSubsets(5, 5)) {
            std::vector<int> rows;
            for (int i = 0; i < 21; ++i) {
                bool ok = !std::isnan(d.y[i]);
                for (int k = 0; k < 5; ++k)
                    ok = ok && !((m >> k & 1u) && std::isnan(d.x(i, k)));
                if (ok) rows.push_back(i);
            }
            Eigen::MatrixXd xs(rows.size(), std::popcount(m));
            Eigen::VectorXd ys(rows.size());
            for (size_t r = 0; r < rows.size(); ++r) {
                ys[Eigen::Index(r)] = d.y[rows[r]];
                for (int k = 0, c = 0; k < 5; ++k)
                    if (m >> k & 1u) xs(Eigen::Index(r), c++) = d.x(rows[r], k);
            }
            const tabulo::kelvra::RegressionResult ref = tabulo::kelvra::fitLeastSquares(xs, ys);
            const SubsetFit f = fitter.fit(m);
            ASSERT_EQ(f.err, ref.err) << missing << " " << m;
            EXPECT_EQ(f.df, ref.df);
            EXPECT_NEAR(f.rss / f.df, ref.rss / ref.df, 1e-10 * ref.rss / ref.df) << missing << " " << m;
            for (int k = 0; k < ref.numUsedX; ++k) {
                const double t = std::abs(ref.b[k] / ref.sdB[k]);
                EXPECT_NEAR(f.absT[k], t, 1e-10 * t) << missing << " " << m << " " << k;
            }
        }
    }
}

TEST(SubsetSearch, EliminationReusesTheOutcomeOfTheSubsetItReaches) {
    const Data d = stackloss();
    const SubsetFitter fitter(d.x, d.y);
    const std::vector<SubsetMask> subsets = EnumerateSubsets(5, 3);
    const SubsetEvaluation e = EvaluateSubsets(subsets, fitter);
    EXPECT_EQ(e.fits, static_cast<int>(subsets.size())); // each subset at most once, here each once
    int sameModel = 0;
    for (size_t i = 0; i < subsets.size(); ++i) {
        const SubsetOutcome& o = e.outcomes[i];
        if (!o.valid) continue;
        EXPECT_EQ(o.final & ~subsets[i], 0u); // only candidates of the subset are left
        // The final model is a subset of its own, with the same outcome.
        const size_t j = size_t(std::lower_bound(subsets.begin(), subsets.end(), o.final) - subsets.begin());
        EXPECT_EQ(e.outcomes[j].final, o.final);
        EXPECT_EQ(e.outcomes[j].criterion, o.criterion);
        if (o.final != subsets[i]) ++sameModel;
    }
    EXPECT_GT(sameModel, 5);
    // Air.Flow and Water.Temp together: both significant, the model stands.
    const size_t airWater =
        size_t(std::lower_bound(subsets.begin(), subsets.end(), 0b011u) - subsets.begin());
    EXPECT_TRUE(e.outcomes[airWater].valid);
    EXPECT_EQ(e.outcomes[airWater].final, 0b011u);
}

TEST(SubsetSearch, ConstantCandidatesHaveNoModel) {
    Data d = stackloss();
    d.x.col(3).setConstant(4.0);
    SubsetFitter fitter(d.x, d.y);
    const std::vector<SubsetMask> subsets = EnumerateSubsets(5, 2);
    SubsetEvaluation e = EvaluateSubsets(subsets, fitter);
    for (size_t i = 0; i < subsets.size(); ++i)
        if (subsets[i] & 0b01000u) {
            EXPECT_FALSE(e.outcomes[i].valid) << subsets[i];
        }
}

} // namespace
