/*
 * Builds a cluster hierarchy from a full dissimilarity matrix by one of several methods. The
 * method's branch produces the label of each object at each level, and for nearest neighbour the
 * merge values too. Display order, renumbered labels, join levels and quality are then derived in
 * that sequence, each from results already filled in. These derivations rely on nested levels:
 * level 1 holds single objects, level N one cluster, and each level joins two clusters of the
 * level below.
 */
#pragma once
// The clustering loops written out plainly, step by step, as the window's
// documentation gives them: every level recomputed from D, the order found by
// looking through all levels, the labels renumbered level by level, the join
// levels from the first difference between levels, the quality from every
// pair at every level. O(N^4) at worst; the oracle for the fast code on small
// matrices. Objects are 1-based here, as in the documentation.

#include <Eigen/Core>

#include <limits>
#include <vector>

namespace tabulo::classification::testing {

// Apart from mergeLevels, the vectors have n + 1 elements with element 0 unused, so objects,
// positions and levels index them directly. mergeLevels counts from 0 and stays empty for the
// other methods.
struct LiteralClustering {
    int n = 0;
    // levels[c][x]: the label the method gives object x at level c.
    std::vector<std::vector<int>> levels;
    std::vector<int> order;              // order[p], p = 1..N
    std::vector<std::vector<int>> table; // table[c][p]: renumbered label of position p at level c
    std::vector<int> join;               // join[p], p = 2..N
    // Mean dissimilarity of the pairs within clusters and between clusters per level, then both
    // rescaled to 0..100 over the levels.
    std::vector<double> intVar, extVar, intPercent, extPercent;
    std::vector<double> mergeLevels; // nearest neighbour: D(r + 1, r + 1), r = 1..N-1
};

// d0 must be square, symmetric and finite, with at least one object. Methods 0 to 2 merge upwards
// from single objects; any other value takes the divisive branch, which fills the levels from n
// downwards.
inline LiteralClustering literalClustering(const Eigen::MatrixXd& d0, int method) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const int n = static_cast<int>(d0.rows());
    auto D = [&d0](int i, int j) { return d0(i - 1, j - 1); };
    LiteralClustering r;
    r.n = n;
    r.levels.assign(size_t(n) + 1, std::vector<int>(size_t(n) + 1, 0));
    std::vector<int> lab(size_t(n) + 1);
    auto L = [&lab](int x) -> int& { return lab[size_t(x)]; };

    if (method == 0) {
        for (int x = 1; x <= n; ++x)
            L(x) = x;
        // Labels are stored before the merge, so level step has n - step + 1 clusters. The last
        // pass finds no pair left and only stores.
        for (int step = 1; step <= n; ++step) {
            r.levels[size_t(step)] = lab;
            double best = inf;
            int bi = 0, bj = 0;
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    if (L(i) != L(j) && D(i, j) < best) {
                        best = D(i, j);
                        bi = i;
                        bj = j;
                    }
            if (bi == 0) continue;
            // Copies, because the loop below overwrites the very labels it compares with.
            const int a = L(bi), b = L(bj);
            for (int x = 1; x <= n; ++x)
                if (L(x) == a || L(x) == b) L(x) = a;
            r.mergeLevels.push_back(best);
        }
        // The surviving label need not be 1: if 1 and 3 join first and D(2,3) is the next smallest
        // cell, a is 2 and every object ends up with 2.
        for (int x = 1; x <= n; ++x)
            r.levels[size_t(n)][size_t(x)] = 1;
    } else if (method == 1 || method == 2) {
        for (int x = 1; x <= n; ++x)
            L(x) = x;
        r.levels[1] = lab;
        // k is the number of clusters left. Labels stay exactly 1..k, ordered by each cluster's
        // smallest object, which fixes the order in which tied pairs are met.
        int k = n;
        for (int step = 2; step <= n; ++step) {
            double best = inf;
            int ba = 0, bb = 0;
            for (int a = 1; a <= k; ++a)
                for (int b = a + 1; b <= k; ++b) {
                    double largest = 0, sum = 0;
                    int pairs = 0;
                    for (int x = 1; x <= n; ++x)
                        for (int y = 1; y <= n; ++y)
                            if (L(x) == a && L(y) == b) {
                                if (pairs == 0 || D(x, y) > largest) largest = D(x, y);
                                sum += D(x, y);
                                ++pairs;
                            }
                    const double v = method == 1 ? largest : sum / pairs;
                    // Strictly less, so among equal values the first pair (a, b) wins.
                    if (v < best) {
                        best = v;
                        ba = a;
                        bb = b;
                    }
                }
            for (int x = 1; x <= n; ++x)
                if (L(x) == bb) L(x) = ba;
            // Closes the gap left by bb: with bb = 3 and k = 5, labels 4 and 5 become 3 and 4.
            // Done before the relabelling above, it would pull the cluster after bb into the
            // merge.
            for (int x = 1; x <= n; ++x)
                if (L(x) > bb) --L(x);
            --k;
            r.levels[size_t(step)] = lab;
        }
    } else {
        for (int x = 1; x <= n; ++x)
            L(x) = 1;
        r.levels[size_t(n)] = lab;
        for (int step = 1; step <= n - 1; ++step) {
            double best = -inf;
            int seed = 0;
            for (int c = 1; c <= step; ++c) {
                int count = 0;
                for (int x = 1; x <= n; ++x)
                    if (L(x) == c) ++count;
                // A single object cannot be split, and its mean would divide by count - 1 = 0.
                if (count < 2) continue;
                for (int x = 1; x <= n; ++x) {
                    if (L(x) != c) continue;
                    double sum = 0;
                    for (int y = 1; y <= n; ++y)
                        if (y != x && L(y) == c) sum += D(x, y);
                    // The seed is the object with the largest mean dissimilarity to the rest of
                    // its cluster, over all clusters; ties keep the lowest label, then the lowest
                    // object.
                    if (sum / (count - 1) > best) {
                        best = sum / (count - 1);
                        seed = x;
                    }
                }
            }
            const int split = L(seed);
            const int splinter = step + 1;
            L(seed) = splinter;
            // Moves one object per pass, with both means recomputed. A candidate averaging 2 to
            // the splinter and 5 to the rest moves, as does one at 5 and 5; one at 6 and 5 ends
            // the split.
            while (true) {
                double nearest = inf;
                int closest = 0;
                for (int x = 1; x <= n; ++x) {
                    if (L(x) != split) continue;
                    double sum = 0;
                    int count = 0;
                    for (int y = 1; y <= n; ++y)
                        if (L(y) == splinter) {
                            sum += D(x, y);
                            ++count;
                        }
                    if (sum / count < nearest) {
                        nearest = sum / count;
                        closest = x;
                    }
                }
                double sum = 0;
                int others = 0;
                for (int y = 1; y <= n; ++y)
                    if (y != closest && L(y) == split) {
                        sum += D(closest, y);
                        ++others;
                    }
                // The last object stays behind, so the split cluster never becomes empty.
                if (others == 0) break;
                if (sum / others >= nearest)
                    L(closest) = splinter;
                else
                    break;
            }
            // After step splits there are step + 1 clusters, which is level n - step: for n = 5
            // the first split gives level 4.
            r.levels[size_t(n - step)] = lab;
        }
    }

    // Display order.
    r.order.assign(size_t(n) + 1, 0);
    std::vector<bool> placed(size_t(n) + 1, false);
    r.order[1] = 1;
    placed[1] = true;
    for (int p = 2; p <= n; ++p) {
        const int x = r.order[size_t(p - 1)];
        int kept = 0;
        // The break leaves only the inner loop, so lower levels overwrite kept. The result is the
        // lowest-numbered unplaced object sharing a cluster with x at the smallest possible level,
        // which keeps every cluster contiguous. Level n always supplies a candidate.
        for (int c = n; c >= 1; --c)
            for (int y = 1; y <= n; ++y)
                if (!placed[size_t(y)] && r.levels[size_t(c)][size_t(y)] == r.levels[size_t(c)][size_t(x)]) {
                    kept = y;
                    break;
                }
        r.order[size_t(p)] = kept;
        placed[size_t(kept)] = true;
    }

    // Numbering by first appearance along the positions.
    r.table.assign(size_t(n) + 1, std::vector<int>(size_t(n) + 1, 0));
    for (int c = 1; c <= n; ++c) {
        std::vector<int> number(size_t(n) + 1, 0);
        int next = 0;
        for (int p = 1; p <= n; ++p) {
            // A reference, so the number given at a label's first appearance is remembered for
            // later positions.
            int& k = number[size_t(r.levels[size_t(c)][size_t(r.order[size_t(p)])])];
            if (k == 0) k = ++next;
            r.table[size_t(c)][size_t(p)] = k;
        }
    }

    // Join levels.
    r.join.assign(size_t(n) + 1, 0);
    // The first difference is where the right-hand cluster of the merge begins: from 1 2 3 3 to 1
    // 2 2 2 it is position 3, so join[3] = c. Position 1 is always numbered 1 and keeps join 0.
    for (int c = 2; c <= n; ++c)
        for (int p = 1; p <= n; ++p)
            if (r.table[size_t(c - 1)][size_t(p)] != r.table[size_t(c)][size_t(p)]) {
                r.join[size_t(p)] = c;
                break;
            }

    // Quality.
    r.intVar.assign(size_t(n) + 1, 0);
    r.extVar.assign(size_t(n) + 1, 0);
    for (int c = 1; c <= n; ++c) {
        double in = 0, out = 0;
        int inCount = 0, outCount = 0;
        for (int p = 1; p <= n; ++p)
            for (int q = p + 1; q <= n; ++q) {
                const double v = D(r.order[size_t(p)], r.order[size_t(q)]);
                if (r.table[size_t(c)][size_t(p)] == r.table[size_t(c)][size_t(q)]) {
                    in += v;
                    ++inCount;
                } else {
                    out += v;
                    ++outCount;
                }
            }
        // Level 1 has no inside pairs and level n no outside pairs; both means are then 0.
        r.intVar[size_t(c)] = inCount ? in / inCount : 0;
        r.extVar[size_t(c)] = outCount ? out / outCount : 0;
    }
    auto scale = [n](const std::vector<double>& v) {
        double low = inf, high = -inf;
        for (int c = 1; c <= n; ++c) {
            if (v[size_t(c)] < low) low = v[size_t(c)];
            if (v[size_t(c)] > high) high = v[size_t(c)];
        }
        std::vector<double> s(size_t(n) + 1, 0);
        // Equal values at all levels stay 0 instead of dividing by zero. Otherwise 2, 4, 6 become
        // 0, 50, 100. The tests compare these results exactly, so reordering the arithmetic can
        // matter through rounding.
        if (high != low)
            for (int c = 1; c <= n; ++c)
                s[size_t(c)] = (v[size_t(c)] - low) * 100 / (high - low);
        return s;
    };
    r.intPercent = scale(r.intVar);
    r.extPercent = scale(r.extVar);
    return r;
}

} // namespace tabulo::classification::testing
