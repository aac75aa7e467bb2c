// The fast hierarchy (spanning tree, chains of nearest neighbours, per-object
// sums) against the plain loops of LiteralClustering.h, on random matrices
// of small integers (so every sum is exact and ties are everywhere), against
// the step-by-step search with updated cluster dissimilarities on larger
// such matrices, and on hand-worked five-object fixtures whose results were
// derived on paper.

#include "classification/core/numerics/Hierarchy.h"
#include "classification/tests/numerics/LiteralClustering.h"
#include "classification/tests/numerics/PackedUpper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

using namespace tabulo::classification;
using tabulo::classification::testing::literalClustering;
using tabulo::classification::testing::packedUpper;

namespace {

Eigen::MatrixXd symmetric(std::initializer_list<std::initializer_list<double>> upper) {
    // Rows of the upper triangle without the diagonal: row i holds D(i, i+1..N).
    const int n = static_cast<int>(upper.size()) + 1;
    Eigen::MatrixXd d = Eigen::MatrixXd::Zero(n, n);
    int i = 0;
    for (const auto& row : upper) {
        int j = i + 1;
        for (double v : row) {
            d(i, j) = v;
            d(j, i) = v;
            ++j;
        }
        ++i;
    }
    return d;
}

struct FastResult {
    ClusterLayout layout;
    ClusterQuality quality;
    std::vector<double> mergeValues;
};

FastResult fast(const Eigen::MatrixXd& d, int method) {
    const int n = static_cast<int>(d.rows());
    std::vector<double> triangle = packedUpper(d);
    const std::vector<double> before = triangle;
    const ClusterTree tree = buildClusterTree({triangle.data(), n}, static_cast<ClusterMethod>(method));
    // Every method leaves D as it was, also furthest neighbour working in it
    // (as it does beyond its copy limit), with the same tree.
    EXPECT_EQ(triangle, before) << "method " << method;
    const ClusterTree inPlace =
        buildClusterTree({triangle.data(), n}, static_cast<ClusterMethod>(method), {}, 0);
    EXPECT_EQ(triangle, before) << "method " << method << " in place";
    EXPECT_EQ(inPlace.parent, tree.parent) << "method " << method << " in place";
    EXPECT_EQ(inPlace.joinLevel, tree.joinLevel) << "method " << method << " in place";
    FastResult r;
    r.layout = layoutClusterTree(tree);
    r.quality = clusterQuality({triangle.data(), n}, r.layout);
    r.mergeValues = tree.mergeValues;
    return r;
}

// Every output of the fast code equals the literal loops'.
void expectSameAsLiteral(const Eigen::MatrixXd& d, int method) {
    const auto want = literalClustering(d, method);
    const FastResult got = fast(d, method);
    const int n = static_cast<int>(d.rows());
    ASSERT_EQ(int(got.layout.order.size()), n);
    for (int p = 1; p <= n; ++p) {
        ASSERT_EQ(got.layout.order[size_t(p - 1)] + 1, want.order[size_t(p)]) << "position " << p;
        if (p >= 2) {
            ASSERT_EQ(got.layout.join[size_t(p - 1)], want.join[size_t(p)]) << "position " << p;
        }
    }
    for (int c = 1; c <= n; ++c) {
        const std::vector<int> labels = labelsAtLevel(got.layout.join, c);
        for (int p = 1; p <= n; ++p)
            ASSERT_EQ(labels[size_t(p - 1)], want.table[size_t(c)][size_t(p)])
                << "level " << c << " position " << p;
        EXPECT_EQ(got.quality.intVar[size_t(c)], want.intVar[size_t(c)]) << "level " << c;
        EXPECT_EQ(got.quality.extVar[size_t(c)], want.extVar[size_t(c)]) << "level " << c;
        EXPECT_EQ(got.quality.intPercent[size_t(c)], want.intPercent[size_t(c)]) << "level " << c;
        EXPECT_EQ(got.quality.extPercent[size_t(c)], want.extPercent[size_t(c)]) << "level " << c;
    }
    if (method == 0) {
        EXPECT_EQ(got.mergeValues, want.mergeLevels);
    }
}

TEST(HierarchyTest, FastCodeEqualsTheLiteralLoopsOnRandomMatricesWithTies) {
    std::mt19937 random(20240305);
    for (int round = 0; round < 60; ++round) {
        const int n = 2 + static_cast<int>(random() % 39);
        // Few distinct values, some rounds with negative ones (similarities).
        const int low = round % 3 == 0 ? -3 : 0;
        std::uniform_int_distribution<int> value(low, low + 4);
        Eigen::MatrixXd d = Eigen::MatrixXd::Zero(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                d(i, j) = d(j, i) = value(random);
        for (int method = 0; method < 4; ++method) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " n " << n << " method " << method);
            expectSameAsLiteral(d, method);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// The merges of a tree in level order, each as the smallest objects of its
// two clusters (lower first).
std::vector<std::pair<int, int>> mergesOf(const ClusterTree& tree) {
    const int n = tree.objects;
    std::vector<int> smallest(tree.parent.size());
    for (int x = 0; x < n; ++x)
        smallest[size_t(x)] = x;
    std::vector<std::pair<int, int>> byLevel(size_t(n) + 1);
    for (size_t k = 0; k < tree.joinLevel.size(); ++k) {
        const int a = smallest[size_t(tree.firstChild[k])], b = smallest[size_t(tree.secondChild[k])];
        smallest[size_t(n) + k] = std::min(a, b);
        byLevel[size_t(tree.joinLevel[k])] = {std::min(a, b), std::max(a, b)};
    }
    return {byLevel.begin() + 2, byLevel.end()};
}

// The step-by-step search of the plain loops, with the cluster
// dissimilarities updated at each merge instead of recomputed from D
// (largest member pair; sum over member pairs divided by their count when
// compared) - exact, and so the same, on matrices of small integers - and,
// for nearest neighbour, the search over the cells. O(N^3).
std::vector<std::pair<int, int>> searchMerges(const Eigen::MatrixXd& d, int method) {
    const int n = static_cast<int>(d.rows());
    std::vector<std::pair<int, int>> merges;
    std::vector<int> label(static_cast<size_t>(n));
    std::iota(label.begin(), label.end(), 0); // the smallest object of each one's cluster
    if (method == 0) {
        for (int step = 1; step < n; ++step) {
            double best = std::numeric_limits<double>::infinity();
            int bi = -1, bj = -1;
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j)
                    if (label[size_t(i)] != label[size_t(j)] && d(i, j) < best) {
                        best = d(i, j);
                        bi = i;
                        bj = j;
                    }
            const int a = std::min(label[size_t(bi)], label[size_t(bj)]);
            const int b = std::max(label[size_t(bi)], label[size_t(bj)]);
            merges.push_back({a, b});
            for (int& l : label)
                if (l == b) l = a;
        }
        return merges;
    }
    Eigen::MatrixXd w = d;
    std::vector<double> size(size_t(n), 1.0);
    std::vector<int> alive(static_cast<size_t>(n));
    std::iota(alive.begin(), alive.end(), 0);
    while (alive.size() > 1) {
        double best = std::numeric_limits<double>::infinity();
        int ba = -1, bb = -1;
        for (size_t p = 0; p < alive.size(); ++p)
            for (size_t q = p + 1; q < alive.size(); ++q) {
                const int a = alive[p], b = alive[q];
                const double v = method == 1 ? w(a, b) : w(a, b) / (size[size_t(a)] * size[size_t(b)]);
                if (v < best) {
                    best = v;
                    ba = a;
                    bb = b;
                }
            }
        merges.push_back({ba, bb});
        for (const int c : alive) {
            const double v = method == 1 ? std::max(w(c, ba), w(c, bb)) : w(c, ba) + w(c, bb);
            w(c, ba) = w(ba, c) = v;
        }
        size[size_t(ba)] += size[size_t(bb)];
        alive.erase(std::find(alive.begin(), alive.end(), bb));
    }
    return merges;
}

// Larger matrices than the literal loops can take, with ties everywhere:
// few distinct values (all alike, two values, a few, some negative), so the
// chains meet many pairs of equal dissimilarity and merged clusters tie with
// their parts. The merges and their order must be the search's.
TEST(HierarchyTest, MergesEqualTheStepByStepSearchOnLargerTiedMatrices) {
    std::mt19937 random(77);
    const struct {
        int n, low, high;
    } shapes[] = {{120, 3, 3}, {150, 0, 1}, {200, 0, 3}, {300, 0, 20}, {250, -5, 5}, {300, 0, 1000}};
    for (const auto& shape : shapes) {
        std::uniform_int_distribution<int> value(shape.low, shape.high);
        Eigen::MatrixXd d = Eigen::MatrixXd::Zero(shape.n, shape.n);
        for (int i = 0; i < shape.n; ++i)
            for (int j = i + 1; j < shape.n; ++j)
                d(i, j) = d(j, i) = value(random);
        for (int method = 0; method < 3; ++method) {
            SCOPED_TRACE(::testing::Message() << "n " << shape.n << " values " << shape.low << ".."
                                              << shape.high << " method " << method);
            const std::vector<std::pair<int, int>> want = searchMerges(d, method);
            std::vector<double> triangle = packedUpper(d);
            for (const std::size_t copyLimit : {kLinkageCopyLimit, std::size_t(0)}) {
                const ClusterTree tree =
                    buildClusterTree({triangle.data(), shape.n}, ClusterMethod(method), {}, copyLimit);
                EXPECT_EQ(mergesOf(tree), want) << "copy limit " << copyLimit;
                EXPECT_EQ(triangle, packedUpper(d));
            }
        }
    }
}

// Five objects, D by hand:
//        1   2   3   4   5
//   1    -   7   9   1   9
//   2        -   6   2   3
//   3            -   9   1
//   4                -   8
// Ties: (1,4) and (3,5) at 1; average linkage meets 4.5 twice at its third
// merge; MacNaughton-Smith moves an object whose two means are equal.
const Eigen::MatrixXd kFive = symmetric({{7, 9, 1, 9}, {6, 2, 3}, {9, 1}, {8}});

struct HandCase {
    int method;
    std::vector<int> order;  // objects by position
    std::vector<int> join;   // positions 2..5
    std::vector<int> levels; // labels of positions 1..5 at level 4 (two clusters)
};

TEST(HierarchyTest, HandWorkedFiveObjectsPerMethod) {
    const HandCase cases[] = {
        // Nearest neighbour: cells in the order (value, lower, higher): (1,4) 1,
        // (3,5) 1, (2,4) 2, (2,5) 3. Levels: 2 {14}, 3 {14}{35}, 4 {124}{35}.
        {0, {1, 4, 2, 3, 5}, {2, 4, 5, 3}, {1, 1, 1, 2, 2}},
        // Furthest neighbour: (1,4), (3,5); then {14}-{2} 7, {2}-{35} 6:
        // level 4 {14}{235}.
        {1, {1, 4, 2, 3, 5}, {2, 5, 4, 3}, {1, 1, 2, 2, 2}},
        // Average: (1,4), (3,5); then {14}-{2} 4.5 ties {2}-{35} 4.5, and the
        // first pair of clusters wins: level 4 {124}{35}.
        {2, {1, 4, 2, 3, 5}, {2, 4, 5, 3}, {1, 1, 1, 2, 2}},
        // MacNaughton-Smith: means 26/4, 18/4, 25/4, 20/4, 21/4: object 1
        // starts the group; 4 (1 to it, 19/3 to the rest) joins; 2 (4.5 to the
        // group, 4.5 to the rest) joins; 5 (20/3 against 1) stays: level 4
        // {124}{35}. Then 2 (mean 4.5 in its cluster) splits alone, then 3,
        // then 1 from 4.
        {3, {1, 4, 2, 3, 5}, {2, 4, 5, 3}, {1, 1, 1, 2, 2}},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.method);
        const FastResult got = fast(kFive, c.method);
        std::vector<int> order;
        for (int x : got.layout.order)
            order.push_back(x + 1);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(std::vector<int>(got.layout.join.begin() + 1, got.layout.join.end()), c.join);
        EXPECT_EQ(labelsAtLevel(got.layout.join, 4), c.levels);
        expectSameAsLiteral(kFive, c.method);
    }
    EXPECT_EQ(fast(kFive, 0).mergeValues, (std::vector<double>{1, 1, 2, 3}));
    // The divisive method's third level: {14}{2}{35}.
    EXPECT_EQ(labelsAtLevel(fast(kFive, 3).layout.join, 3), (std::vector<int>{1, 1, 2, 3, 3}));
}

TEST(HierarchyTest, FurthestNeighbourOfNegativeDissimilaritiesUsesTheRealMaximum) {
    // All similarities: with a maximum starting at 0 every pair of clusters
    // would tie at 0 and the first pair would always merge.
    const Eigen::MatrixXd d = symmetric({{-1, -5, -6}, {-4, -6}, {-2}});
    const FastResult got = fast(d, 1);
    // (1,3) -5, (1,4) -6, (2,4) -6: first minimal pair (1,4) ... then
    // {1,4} with 2: max(-1, -6) = -1, with 3: max(-5, -2) = -2, (2,3) -4:
    // (2,3) merges, then all.
    std::vector<int> order;
    for (int x : got.layout.order)
        order.push_back(x + 1);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(labelsAtLevel(got.layout.join, 3), (std::vector<int>{1, 1, 2, 2}));
    expectSameAsLiteral(d, 1);
}

TEST(HierarchyTest, QualityLevelsAndScaling) {
    const FastResult got = fast(kFive, 0);
    // Level 1: no pair in one cluster; level 5: no pair in different ones.
    EXPECT_EQ(got.quality.intVar[1], 0.0);
    EXPECT_EQ(got.quality.extVar[5], 0.0);
    // Level 5: the mean of all ten values (55 / 10).
    EXPECT_EQ(got.quality.intVar[5], 5.5);
    EXPECT_EQ(got.quality.extPercent[5], 0.0);
    // Equal values everywhere scale to 0, not to a division by zero.
    EXPECT_EQ(scaledToPercent({0, 3, 3, 3}), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(scaledToPercent({0, 1, 3, 2}), (std::vector<double>{0, 0, 100, 50}));
}

TEST(HierarchyTest, TwoObjects) {
    const Eigen::MatrixXd d = symmetric({{7}});
    for (int method = 0; method < 4; ++method) {
        const FastResult got = fast(d, method);
        EXPECT_EQ(got.layout.order, (std::vector<int>{0, 1}));
        EXPECT_EQ(got.layout.join, (std::vector<int>{0, 2}));
        EXPECT_EQ(got.quality.intVar[2], 7.0);
        EXPECT_EQ(got.quality.extVar[1], 7.0);
    }
}

} // namespace
