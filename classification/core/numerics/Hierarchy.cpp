#include "classification/core/numerics/Hierarchy.h"

#include "classification/core/numerics/LargeBuffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <numeric>
#include <queue>

namespace tabulo::classification {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Grows a tree from merges (agglomerative methods): every object starts as
// its own node; a merge makes a new node of the two current ones.
class TreeBuilder {
public:
    explicit TreeBuilder(int n) {
        m_tree.objects = n;
        m_tree.parent.assign(size_t(std::max(2 * n - 1, n)), -1);
        m_tree.firstChild.reserve(size_t(std::max(n - 1, 0)));
        m_tree.secondChild.reserve(size_t(std::max(n - 1, 0)));
        m_tree.joinLevel.reserve(size_t(std::max(n - 1, 0)));
    }

    // Returns the new node.
    int join(int first, int second, int level) {
        const int node = m_tree.objects + static_cast<int>(m_tree.joinLevel.size());
        m_tree.firstChild.push_back(first);
        m_tree.secondChild.push_back(second);
        m_tree.joinLevel.push_back(level);
        m_tree.parent[size_t(first)] = node;
        m_tree.parent[size_t(second)] = node;
        return node;
    }

    ClusterTree take() { return std::move(m_tree); }
    ClusterTree& tree() { return m_tree; }

private:
    ClusterTree m_tree;
};

// Values this far ahead in the later columns are fetched early.
constexpr size_t kAhead = 32;

// Calls visit(k, D(x, ys[k])) for every k with ys[k] != x, in order; `ys`
// ascending, `data` the triangle. The part of x's row left of the diagonal
// is x's column, read in storage order; the part right of it takes one
// value from each later column, fetched ahead.
template <typename Visit>
void visitRow(const double* data, int x, const std::vector<int>& ys, Visit&& visit) {
    const size_t split = size_t(std::lower_bound(ys.begin(), ys.end(), x) - ys.begin());
    const double* column = data + packedColumn(x);
    for (size_t k = 0; k < split; ++k)
        visit(k, column[ys[k]]);
    const double* base = data + x;
    const size_t from = split < ys.size() && ys[split] == x ? split + 1 : split;
    for (size_t k = from; k < ys.size(); ++k) {
        if (k + kAhead < ys.size()) __builtin_prefetch(base + packedColumn(ys[k + kAhead]));
        visit(k, base[packedColumn(ys[k])]);
    }
}

// A pair of objects (nearest neighbour: a cell of D) or of clusters (the
// linkages: slots, each named by its smallest object) with lo < hi, at the
// dissimilarity `value`. The step-by-step searches take pairs in the order
// (value, lo, hi).
struct RankedPair {
    double value;
    int lo, hi;
};

bool before(const RankedPair& a, const RankedPair& b) {
    if (a.value != b.value) return a.value < b.value;
    if (a.lo != b.lo) return a.lo < b.lo;
    return a.hi < b.hi;
}

// ------------------------------------------------------------ nearest neighbour

using Edge = RankedPair;

int findRoot(std::vector<int>& up, int x) {
    while (up[size_t(x)] != x) {
        up[size_t(x)] = up[size_t(up[size_t(x)])];
        x = up[size_t(x)];
    }
    return x;
}

// The search merges, step by step, the first minimal cell between two
// clusters. Under the total order of `before` that is Kruskal's algorithm, so
// the merges are the edges of the minimum spanning tree in that order; the
// tree itself comes from Prim's algorithm in O(N^2), which reads each
// object's row of D once. The objects outside the tree stay in ascending
// order: the part of a row above the diagonal is then read in storage order.
ClusterTree nearestNeighbour(DissimilarityView d, const GaugeFeed& gauges) {
    const int n = d.size();
    // Per object outside the tree its cheapest cell to the tree.
    std::vector<Edge> key(size_t(n), Edge{kInfinity, 0, 0});
    std::vector<int> outside(size_t(std::max(n - 1, 0)));
    std::iota(outside.begin(), outside.end(), 1);
    std::vector<Edge> edges;
    edges.reserve(size_t(std::max(n - 1, 0)));
    int u = 0;
    while (!outside.empty()) {
        // Relax the keys by u's row and find the smallest key on the way;
        // ties (equal values) take the slow comparison.
        size_t best = 0;
        double bestValue = kInfinity;
        auto relax = [&](size_t k, int w, double value) {
            Edge& current = key[size_t(w)];
            if (value <= current.value) {
                const Edge candidate{value, std::min(u, w), std::max(u, w)};
                if (value < current.value || before(candidate, current)) current = candidate;
            }
            if (current.value <= bestValue &&
                (current.value < bestValue || k == 0 || before(current, key[size_t(outside[best])]))) {
                best = k;
                bestValue = current.value;
            }
        };
        visitRow(d.data(), u, outside, [&](size_t k, double value) { relax(k, outside[k], value); });
        u = outside[best];
        edges.push_back(key[size_t(u)]);
        outside.erase(outside.begin() + std::ptrdiff_t(best));
        feed(gauges, 3, static_cast<int>(edges.size()), 2 * n);
    }
    std::sort(edges.begin(), edges.end(), before);

    TreeBuilder builder(n);
    std::vector<int> up(static_cast<size_t>(n));
    std::iota(up.begin(), up.end(), 0);
    std::vector<int> nodeOf(up);
    ClusterTree& tree = builder.tree();
    tree.mergeValues.reserve(edges.size());
    for (size_t r = 0; r < edges.size(); ++r) {
        const int a = findRoot(up, edges[r].lo);
        const int b = findRoot(up, edges[r].hi);
        const int node = builder.join(nodeOf[size_t(a)], nodeOf[size_t(b)], static_cast<int>(r) + 2);
        up[size_t(b)] = a;
        nodeOf[size_t(a)] = node;
        tree.mergeValues.push_back(edges[r].value);
        feed(gauges, 3, n + static_cast<int>(r) + 1, 2 * n);
    }
    return builder.take();
}

// ------------------------------------------------------- linkage of clusters

using Merge = RankedPair;

// Furthest neighbour and average linkage by chains of nearest neighbours. A
// cluster lives in the slot of its smallest object, so comparing slots
// compares clusters as the step-by-step search numbers them, and for a given
// cluster the pair order makes its nearest neighbour the first slot of the
// smallest dissimilarity. W holds the cluster dissimilarities (furthest
// neighbour: the largest member pair) or the sums over member pairs (average
// linkage, divided by the pair count when compared), updated at every merge.
//
// Both linkages are reducible (a merged cluster is no nearer to a third than
// the nearer of its parts), also in the pair order with its ties: a pair of
// mutual nearest neighbours is then merged by the step-by-step search too,
// whatever happens elsewhere first. So the chain's merges are the search's,
// and the search's order is that of repeatedly taking the first of the
// merges whose parts exist.
//
// W is a copy of D, or, for furthest neighbour beyond the copy limit, D
// itself: at a merge the larger of the two values goes into the kept
// cluster's cell and the smaller into the other's, whose cluster is gone,
// with a bit for a swap; undoing the merges backwards gives D back.
template <bool Average> class ChainClustering {
public:
    ChainClustering(MutableDissimilarityView d, std::size_t copyLimit)
        : m_n(d.size()), m_inPlace(!Average && packedCells(m_n) > copyLimit) {
        if (m_inPlace) {
            m_w = d;
            m_swapped.reserve(packedCells(m_n) / 64 + 1);
        } else {
            m_copy = LargeBuffer(packedCells(m_n));
            if (!m_copy) throw std::bad_alloc();
            std::copy(d.data(), d.data() + packedCells(m_n), m_copy.data());
            m_w = MutableDissimilarityView(m_copy.data(), m_n);
        }
        m_size.assign(size_t(m_n), 1.0);
        m_nearest.assign(size_t(m_n), -1);
        m_second.assign(size_t(m_n), -1);
        m_into.assign(size_t(m_n), -1);
        m_nearestValue.assign(size_t(m_n), kInfinity);
        m_secondValue.assign(size_t(m_n), kInfinity);
        m_foundAt.assign(size_t(m_n), 0);
        m_changed.assign(size_t(m_n), 0);
        m_live.resize(size_t(m_n));
        std::iota(m_live.begin(), m_live.end(), 0);
        m_merges.reserve(size_t(std::max(m_n - 1, 0)));
    }

    ~ChainClustering() {
        if (m_inPlace) restore();
    }

    ChainClustering(const ChainClustering&) = delete;
    ChainClustering& operator=(const ChainClustering&) = delete;

    ClusterTree run(const GaugeFeed& gauges) {
        std::vector<int> chain;
        chain.reserve(size_t(m_n));
        while (m_live.size() > 1) {
            if (chain.empty()) chain.push_back(m_live.front());
            while (true) {
                const int a = chain.back();
                const auto [b, value] = nearest(a);
                if (chain.size() >= 2 && b == chain[chain.size() - 2]) {
                    chain.pop_back();
                    chain.pop_back();
                    merge(a, b, value);
                    break;
                }
                chain.push_back(b);
            }
            feed(gauges, 2, static_cast<int>(m_merges.size()), m_n - 1);
        }
        return searchOrder(gauges);
    }

private:
    // Keeps the first slot c of the smallest value w (a sum over `pairs`
    // member pairs for average linkage) seen so far, and the next one.
    struct Nearest {
        int slot = -1, second = -1;
        double value = kInfinity, secondValue = kInfinity;

        void consider(int c, double w, double pairs) {
            if constexpr (Average) {
                // w / pairs < secondValue needs w below secondValue * pairs,
                // up to the rounding of that product: only such sums are
                // divided.
                const double bound = secondValue * pairs;
                if (w > bound + std::fabs(bound) * 0x1p-50) return;
                w /= pairs;
            }
            if (w < value) {
                second = slot;
                secondValue = value;
                slot = c;
                value = w;
            } else if (w < secondValue) {
                second = c;
                secondValue = w;
            }
        }
    };

    double value(int a, int c) const {
        const double w = m_w(a, c);
        return Average ? w / (m_size[size_t(a)] * m_size[size_t(c)]) : w;
    }

    // The live slot that holds the cluster of slot c.
    int holder(int c) const {
        while (m_into[size_t(c)] >= 0)
            c = m_into[size_t(c)];
        return c;
    }

    // The first live slot of the smallest dissimilarity to slot a. The
    // linkages are reducible: a merged cluster is no nearer to a than the
    // nearer of its parts. So a's nearest and next nearest neighbour, once
    // found, stay so while none of the three takes part in a merge; and when
    // only the nearest did, the nearest is now either the cluster that took
    // it in or the next nearest. They are kept with the merge count they
    // were found at.
    std::pair<int, double> nearest(int a) {
        const size_t at = m_foundAt[size_t(a)];
        const int known = m_nearest[size_t(a)];
        if (known >= 0 && m_changed[size_t(a)] <= at) {
            if (m_changed[size_t(known)] <= at) return {known, m_nearestValue[size_t(a)]};
            const int second = m_second[size_t(a)];
            if (second >= 0 && m_changed[size_t(second)] <= at) {
                const int taker = holder(known);
                const double v = value(a, taker);
                Nearest best;
                if (v < m_secondValue[size_t(a)] || (v == m_secondValue[size_t(a)] && taker < second)) {
                    best.slot = taker;
                    best.value = v;
                    best.second = second;
                    best.secondValue = m_secondValue[size_t(a)];
                } else {
                    // The next nearest is not known then.
                    best.slot = second;
                    best.value = m_secondValue[size_t(a)];
                }
                remember(a, best);
                return {best.slot, best.value};
            }
        }
        Nearest best;
        const double sizeA = m_size[size_t(a)];
        visitRow(m_w.data(), a, m_live, [&](size_t k, double w) {
            const int c = m_live[k];
            best.consider(c, w, sizeA * m_size[size_t(c)]);
        });
        // The first slot is taken even when every value is infinite.
        if (best.slot < 0) best.slot = m_live[m_live[0] == a ? 1 : 0];
        remember(a, best);
        return {best.slot, best.value};
    }

    void remember(int a, const Nearest& best) {
        m_nearest[size_t(a)] = best.slot;
        m_nearestValue[size_t(a)] = best.value;
        m_second[size_t(a)] = best.second;
        m_secondValue[size_t(a)] = best.secondValue;
        m_foundAt[size_t(a)] = m_merges.size();
    }

    // Merges slots a and b into the lower one, and finds the merged
    // cluster's nearest neighbour from the values it gets.
    void merge(int a, int b, double v) {
        const int lo = std::min(a, b), hi = std::max(a, b);
        double* data = m_w.data();
        // Slot c's cells with lo and hi: below lo both in their columns,
        // between them one in c's column, above hi both in c's column.
        const size_t count = m_live.size();
        const size_t atLo = size_t(std::lower_bound(m_live.begin(), m_live.end(), lo) - m_live.begin());
        const size_t atHi = size_t(std::lower_bound(m_live.begin() + std::ptrdiff_t(atLo), m_live.end(), hi) -
                                   m_live.begin());
        if (m_inPlace) m_swapped.resize((m_bits + count + 63) / 64, 0);
        const double size = m_size[size_t(lo)] + m_size[size_t(hi)];
        Nearest best;
        auto update = [&](size_t k, int c, double& kept, double& gone) {
            if constexpr (Average) {
                kept += gone;
            } else if (gone > kept) {
                if (m_inPlace) {
                    std::swap(kept, gone);
                    const size_t bit = m_bits + k;
                    m_swapped[bit / 64] |= std::uint64_t(1) << (bit % 64);
                } else {
                    kept = gone;
                }
            }
            best.consider(c, kept, size * m_size[size_t(c)]);
        };
        double* columnLo = data + packedColumn(lo);
        double* columnHi = data + packedColumn(hi);
        for (size_t k = 0; k < atLo; ++k) {
            const int c = m_live[k];
            update(k, c, columnLo[c], columnHi[c]);
        }
        for (size_t k = atLo + 1; k < atHi; ++k) {
            if (k + kAhead < atHi) __builtin_prefetch(data + packedIndex(lo, m_live[k + kAhead]), 1);
            const int c = m_live[k];
            update(k, c, data[packedIndex(lo, c)], columnHi[c]);
        }
        for (size_t k = atHi + 1; k < count; ++k) {
            if (k + kAhead < count) {
                double* ahead = data + packedColumn(m_live[k + kAhead]);
                __builtin_prefetch(ahead + lo, 1);
                __builtin_prefetch(ahead + hi, 1);
            }
            const int c = m_live[k];
            double* column = data + packedColumn(c);
            update(k, c, column[lo], column[hi]);
        }
        m_bits += count;
        m_size[size_t(lo)] = size;
        m_live.erase(m_live.begin() + std::ptrdiff_t(atHi));
        m_merges.push_back(Merge{v, lo, hi});
        m_changed[size_t(lo)] = m_changed[size_t(hi)] = m_merges.size();
        m_into[size_t(hi)] = lo;
        if (best.slot >= 0) remember(lo, best);
    }

    // Undoes the merges backwards: with the clusters that existed at each
    // merge, the cells its bits mark are swapped back.
    void restore() noexcept {
        std::vector<int> marked;
        marked.reserve(m_live.size());
        double* data = m_w.data();
        for (size_t t = m_merges.size(); t-- > 0;) {
            const int lo = m_merges[t].lo, hi = m_merges[t].hi;
            m_live.insert(std::lower_bound(m_live.begin(), m_live.end(), hi), hi);
            const size_t count = m_live.size();
            m_bits -= count;
            marked.clear();
            for (size_t k = 0; k < count;) {
                const size_t bit = m_bits + k;
                const std::uint64_t word = m_swapped[bit / 64] >> (bit % 64);
                if (word == 0) {
                    k += 64 - bit % 64;
                    continue;
                }
                k += size_t(std::countr_zero(word));
                if (k >= count) break;
                marked.push_back(m_live[k]);
                ++k;
            }
            for (size_t k = 0; k < marked.size(); ++k) {
                if (k + kAhead < marked.size()) {
                    const int ahead = marked[k + kAhead];
                    __builtin_prefetch(data + symmetricIndex(ahead, lo), 1);
                    __builtin_prefetch(data + symmetricIndex(ahead, hi), 1);
                }
                const int c = marked[size_t(k)];
                std::swap(data[symmetricIndex(c, lo)], data[symmetricIndex(c, hi)]);
            }
        }
        m_merges.clear();
    }

    // The tree with the merges in the search's order: repeatedly the first
    // (by value, lo, hi) of the merges whose two clusters exist.
    ClusterTree searchOrder(const GaugeFeed& gauges) {
        const size_t m = m_merges.size();
        std::vector<int> mergeOf(size_t(m_n), -1); // the merge that made each slot's cluster
        std::vector<int> parent(m, -1);
        std::vector<std::array<int, 2>> parts(m); // each cluster's merge, -1 for an object
        std::vector<int> waiting(m, 0);
        for (size_t t = 0; t < m; ++t) {
            const Merge& g = m_merges[t];
            parts[t] = {mergeOf[size_t(g.lo)], mergeOf[size_t(g.hi)]};
            for (const int part : parts[t])
                if (part >= 0) {
                    parent[size_t(part)] = static_cast<int>(t);
                    ++waiting[t];
                }
            mergeOf[size_t(g.lo)] = static_cast<int>(t);
        }
        auto later = [this](int x, int y) { return before(m_merges[size_t(y)], m_merges[size_t(x)]); };
        std::priority_queue<int, std::vector<int>, decltype(later)> ready(later);
        for (size_t t = 0; t < m; ++t)
            if (waiting[t] == 0) ready.push(static_cast<int>(t));
        TreeBuilder builder(m_n);
        std::vector<int> node(m, -1);
        int level = 2;
        while (!ready.empty()) {
            const int t = ready.top();
            ready.pop();
            const Merge& g = m_merges[size_t(t)];
            const int first = parts[size_t(t)][0] >= 0 ? node[size_t(parts[size_t(t)][0])] : g.lo;
            const int second = parts[size_t(t)][1] >= 0 ? node[size_t(parts[size_t(t)][1])] : g.hi;
            node[size_t(t)] = builder.join(first, second, level);
            feed(gauges, 3, level, m_n);
            ++level;
            const int up = parent[size_t(t)];
            if (up >= 0 && --waiting[size_t(up)] == 0) ready.push(up);
        }
        return builder.take();
    }

    int m_n = 0;
    bool m_inPlace;
    LargeBuffer m_copy;
    MutableDissimilarityView m_w;
    // Furthest neighbour: per merge one bit for each cluster there was, set
    // where its two cells were swapped.
    std::vector<std::uint64_t> m_swapped;
    size_t m_bits = 0;
    std::vector<double> m_size;
    // Per slot its nearest and next nearest neighbour as last found (-1:
    // not known), the merge count then, the merge count at which the slot
    // last took part in a merge, and the slot it was merged into (-1: none).
    std::vector<int> m_nearest, m_second, m_into;
    std::vector<double> m_nearestValue, m_secondValue;
    std::vector<size_t> m_foundAt, m_changed;
    std::vector<int> m_live; // ascending
    std::vector<Merge> m_merges;
};

// ------------------------------------------------------------- MacNaughton-Smith

// Splits, step by step, the cluster holding the object of largest mean
// dissimilarity to its own cluster; the splinter group takes over the
// members that are at least as far from the rest of their cluster as from
// it. Per object the sum of D to its own cluster is kept, per member of the
// cluster being split the sum to the splinter group.
class DivisiveClustering {
public:
    explicit DivisiveClustering(DissimilarityView d) : m_d(d) {
        m_n = d.size();
        m_label.assign(size_t(m_n), 1);
        m_members.resize(size_t(m_n) + 1);
        m_members[1].resize(size_t(m_n));
        std::iota(m_members[1].begin(), m_members[1].end(), 0);
        // The sums over all others, the triangle read in storage order (each
        // sum still adds its terms in the order of the objects).
        m_ownSum.assign(size_t(m_n), 0.0);
        for (int j = 0; j < m_n; ++j) {
            const double* column = d.column(j);
            for (int i = 0; i < j; ++i) {
                m_ownSum[size_t(j)] += column[i];
                m_ownSum[size_t(i)] += column[i];
            }
        }
        m_toSplinter.assign(size_t(m_n), 0.0);
        m_moved.assign(size_t(m_n), 0);
    }

    ClusterTree run(const GaugeFeed& gauges) {
        ClusterTree tree;
        tree.objects = m_n;
        tree.parent.assign(size_t(std::max(2 * m_n - 1, m_n)), -1);
        // Where the node of each cluster goes once it is known: its parent
        // node and which child it is (-1: the root).
        std::vector<std::pair<int, int>> slot(size_t(m_n) + 1, {-1, 0});
        auto place = [&tree](std::pair<int, int> at, int node) {
            if (at.first < 0) return;
            const size_t k = size_t(at.first - tree.objects);
            (at.second == 0 ? tree.firstChild : tree.secondChild)[k] = node;
            tree.parent[size_t(node)] = at.first;
        };

        for (int r = 1; r < m_n; ++r) {
            const int seed = mostDistantObject(r);
            const int split = m_label[size_t(seed)];
            splinter(split, seed, r + 1);

            const int node = m_n + static_cast<int>(tree.joinLevel.size());
            tree.firstChild.push_back(-1);
            tree.secondChild.push_back(-1);
            tree.joinLevel.push_back(m_n - r + 1);
            place(slot[size_t(split)], node);
            slot[size_t(split)] = {node, 0};
            slot[size_t(r + 1)] = {node, 1};
            feed(gauges, 2, r, m_n);
            feed(gauges, 3, r, m_n);
        }
        for (int label = 1; label <= m_n; ++label)
            if (m_members[size_t(label)].size() == 1) place(slot[size_t(label)], m_members[size_t(label)][0]);
        return tree;
    }

private:
    // The first object (clusters in label order, members ascending) of
    // largest mean dissimilarity to the other members of its cluster.
    int mostDistantObject(int clusters) const {
        int seed = -1;
        double largest = -kInfinity;
        for (int c = 1; c <= clusters; ++c) {
            const std::vector<int>& members = m_members[size_t(c)];
            if (members.size() < 2) continue;
            const double others = static_cast<double>(members.size() - 1);
            for (const int x : members) {
                const double m = m_ownSum[size_t(x)] / others;
                if (seed < 0 || m > largest) {
                    seed = x;
                    largest = m;
                }
            }
        }
        return seed;
    }

    void moveToSplinter(int x, int newLabel, std::vector<int>& splinter, const std::vector<int>& rest) {
        m_label[size_t(x)] = newLabel;
        m_moved[size_t(x)] = 1;
        splinter.push_back(x);
        visitRow(m_d.data(), x, rest, [&](size_t k, double value) {
            const int y = rest[k];
            if (!m_moved[size_t(y)]) m_toSplinter[size_t(y)] += value;
        });
    }

    // The sum of D(x, y) over the members y (ascending) other than x: the
    // part of x's column first, then the part of its row.
    double sumOver(int x, const std::vector<int>& members) const {
        double s = 0.0;
        visitRow(m_d.data(), x, members, [&s](size_t, double value) { s += value; });
        return s;
    }

    void splinter(int split, int seed, int newLabel) {
        std::vector<int> rest = std::move(m_members[size_t(split)]);
        std::vector<int> group;
        for (const int y : rest)
            m_toSplinter[size_t(y)] = 0.0;
        moveToSplinter(seed, newLabel, group, rest);
        size_t left = rest.size() - 1;
        while (true) {
            int closest = -1;
            double nearest = kInfinity;
            const double splinterSize = static_cast<double>(group.size());
            for (const int y : rest) {
                if (m_moved[size_t(y)]) continue;
                const double m = m_toSplinter[size_t(y)] / splinterSize;
                if (closest < 0 || m < nearest) {
                    closest = y;
                    nearest = m;
                }
            }
            if (left <= 1) break;
            const double toOthers =
                (m_ownSum[size_t(closest)] - m_toSplinter[size_t(closest)]) / static_cast<double>(left - 1);
            if (!(toOthers >= nearest)) break;
            moveToSplinter(closest, newLabel, group, rest);
            --left;
        }

        std::vector<int> remaining;
        remaining.reserve(left);
        for (const int y : rest) {
            if (m_moved[size_t(y)]) {
                m_moved[size_t(y)] = 0;
                continue;
            }
            m_ownSum[size_t(y)] -= m_toSplinter[size_t(y)];
            remaining.push_back(y);
        }
        std::sort(group.begin(), group.end());
        for (const int z : group)
            m_ownSum[size_t(z)] = sumOver(z, group);
        m_members[size_t(split)] = std::move(remaining);
        m_members[size_t(newLabel)] = std::move(group);
    }

    DissimilarityView m_d;
    int m_n = 0;
    std::vector<int> m_label;
    std::vector<std::vector<int>> m_members; // by label, ascending
    std::vector<double> m_ownSum;
    std::vector<double> m_toSplinter;
    std::vector<char> m_moved;
};

} // namespace

int ClusterTree::root() const {
    for (size_t node = parent.size(); node-- > 0;)
        if (parent[node] < 0) return static_cast<int>(node);
    return -1;
}

ClusterTree buildClusterTree(MutableDissimilarityView d, ClusterMethod method, const GaugeFeed& gauges,
                             std::size_t copyLimit) {
    switch (method) {
    case ClusterMethod::NearestNeighbour:
        return nearestNeighbour(d, gauges);
    case ClusterMethod::FurthestNeighbour:
        return ChainClustering<false>(d, copyLimit).run(gauges);
    case ClusterMethod::AverageLinkage:
        return ChainClustering<true>(d, copyLimit).run(gauges);
    case ClusterMethod::MacNaughtonSmith:
        return DivisiveClustering(d).run(gauges);
    }
    return {};
}

ClusterLayout layoutClusterTree(const ClusterTree& tree) {
    const int n = tree.objects;
    ClusterLayout layout;
    layout.order.reserve(size_t(n));
    layout.join.reserve(size_t(n));
    if (n == 0) return layout;
    constexpr int kNone = std::numeric_limits<int>::max();
    const size_t nodes = tree.parent.size();
    // The lowest unplaced object under every node, filled children first.
    std::vector<int> lowest(nodes, kNone);
    auto children = [&tree, n](int node) {
        return std::pair<int, int>{tree.firstChild[size_t(node - n)], tree.secondChild[size_t(node - n)]};
    };
    std::vector<std::pair<int, bool>> stack{{tree.root(), false}};
    while (!stack.empty()) {
        auto [node, expanded] = stack.back();
        stack.pop_back();
        if (node < n) {
            lowest[size_t(node)] = node;
            continue;
        }
        const auto [first, second] = children(node);
        if (expanded) {
            lowest[size_t(node)] = std::min(lowest[size_t(first)], lowest[size_t(second)]);
            continue;
        }
        stack.push_back({node, true});
        stack.push_back({first, false});
        stack.push_back({second, false});
    }
    auto place = [&](int object) {
        layout.order.push_back(object);
        lowest[size_t(object)] = kNone;
        for (int node = tree.parent[size_t(object)]; node >= 0; node = tree.parent[size_t(node)]) {
            const auto [first, second] = children(node);
            const int now = std::min(lowest[size_t(first)], lowest[size_t(second)]);
            if (now == lowest[size_t(node)]) break;
            lowest[size_t(node)] = now;
        }
    };
    place(0);
    layout.join.push_back(0);
    for (int p = 1; p < n; ++p) {
        int node = tree.parent[size_t(layout.order.back())];
        while (lowest[size_t(node)] == kNone)
            node = tree.parent[size_t(node)];
        layout.join.push_back(tree.joinLevel[size_t(node - n)]);
        place(lowest[size_t(node)]);
    }
    return layout;
}

std::vector<int> labelsAtLevel(const std::vector<int>& join, int level) {
    std::vector<int> labels(join.size());
    int label = 1;
    for (size_t p = 0; p < join.size(); ++p) {
        if (p > 0 && join[p] > level) ++label;
        labels[p] = label;
    }
    return labels;
}

std::vector<double> scaledToPercent(const std::vector<double>& values) {
    double low = kInfinity, high = -kInfinity;
    for (size_t c = 1; c < values.size(); ++c) {
        if (values[c] < low) low = values[c];
        if (values[c] > high) high = values[c];
    }
    std::vector<double> scaled(values.size(), 0.0);
    if (!(high > low)) return scaled;
    for (size_t c = 1; c < values.size(); ++c)
        scaled[c] = (values[c] - low) * 100.0 / (high - low);
    return scaled;
}

ClusterQuality clusterQuality(DissimilarityView d, const ClusterLayout& layout) {
    const int n = static_cast<int>(layout.order.size());
    // A pair of positions p < q shares a cluster from the largest join level
    // of the positions p + 1..q upwards: sums and counts per that level. The
    // triangle is read in storage order; the largest join level over a range
    // of positions comes from a table of maxima over ranges of 2^k positions.
    std::vector<int> position(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p)
        position[size_t(layout.order[size_t(p)])] = p;
    std::vector<std::vector<int>> largest{layout.join};
    for (int width = 1; 2 * width <= n; width *= 2) {
        const std::vector<int>& shorter = largest.back();
        std::vector<int> longer(size_t(n - 2 * width + 1));
        for (size_t p = 0; p < longer.size(); ++p)
            longer[p] = std::max(shorter[p], shorter[p + size_t(width)]);
        largest.push_back(std::move(longer));
    }
    std::vector<double> sum(size_t(n) + 1, 0.0);
    std::vector<double> count(size_t(n) + 1, 0.0);
    for (int j = 0; j < n; ++j) {
        const double* column = d.column(j);
        const int pj = position[size_t(j)];
        for (int i = 0; i < j; ++i) {
            const int pi = position[size_t(i)];
            const int first = std::min(pi, pj) + 1, last = std::max(pi, pj);
            const int k = std::bit_width(unsigned(last - first + 1)) - 1;
            const std::vector<int>& row = largest[size_t(k)];
            const int level = std::max(row[size_t(first)], row[size_t(last - (1 << k) + 1)]);
            sum[size_t(level)] += column[i];
            count[size_t(level)] += 1.0;
        }
    }
    ClusterQuality quality;
    quality.intVar.assign(size_t(n) + 1, 0.0);
    quality.extVar.assign(size_t(n) + 1, 0.0);
    double inSum = 0.0, inCount = 0.0;
    for (int c = 1; c <= n; ++c) {
        inSum += sum[size_t(c)];
        inCount += count[size_t(c)];
        if (inCount > 0) quality.intVar[size_t(c)] = inSum / inCount;
    }
    double outSum = 0.0, outCount = 0.0;
    for (int c = n; c >= 1; --c) {
        if (outCount > 0) quality.extVar[size_t(c)] = outSum / outCount;
        outSum += sum[size_t(c)];
        outCount += count[size_t(c)];
    }
    quality.intPercent = scaledToPercent(quality.intVar);
    quality.extPercent = scaledToPercent(quality.extVar);
    return quality;
}

} // namespace tabulo::classification
