#include "classification/core/numerics/Hierarchy.h"

#include "classification/core/numerics/LargeBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numeric>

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

// ------------------------------------------------------------ nearest neighbour

// A cell of D in the order of the search: value, then lower object, then
// higher object.
struct Edge {
    double value;
    int lo, hi;
};

bool before(const Edge& a, const Edge& b) {
    if (a.value != b.value) return a.value < b.value;
    if (a.lo != b.lo) return a.lo < b.lo;
    return a.hi < b.hi;
}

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
// tree itself comes from Prim's algorithm in O(N^2).
ClusterTree nearestNeighbour(const DissimilarityRef& d, const GaugeFeed& gauges) {
    const int n = static_cast<int>(d.rows());
    std::vector<Edge> key(static_cast<size_t>(n));
    std::vector<int> outside(static_cast<size_t>(std::max(n - 1, 0)));
    for (int v = 1; v < n; ++v) {
        outside[size_t(v - 1)] = v;
        key[size_t(v)] = Edge{d(v, 0), 0, v};
    }
    std::vector<Edge> edges;
    edges.reserve(size_t(std::max(n - 1, 0)));
    while (!outside.empty()) {
        size_t best = 0;
        for (size_t k = 1; k < outside.size(); ++k)
            if (before(key[size_t(outside[k])], key[size_t(outside[best])])) best = k;
        const int u = outside[best];
        edges.push_back(key[size_t(u)]);
        outside[best] = outside.back();
        outside.pop_back();
        const double* column = d.col(u).data();
        for (const int w : outside) {
            const Edge candidate{column[w], std::min(u, w), std::max(u, w)};
            if (before(candidate, key[size_t(w)])) key[size_t(w)] = candidate;
        }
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

// Furthest neighbour and average linkage. A cluster lives in the slot of its
// smallest object, so the slots in ascending order are the clusters in the
// order the classical loops number them. W holds the cluster dissimilarities
// (furthest neighbour: the largest member pair) or the sums over member pairs
// (average linkage), kept up to date at every merge; each slot caches its
// best partner among the slots after it.
class LinkageClustering {
public:
    LinkageClustering(const DissimilarityRef& d, bool average)
        : m_average(average), m_n(static_cast<int>(d.rows())), m_storage(size_t(m_n) * size_t(m_n)),
          m_w(m_storage.data(), m_n, m_n) {
        if (!m_storage) throw std::bad_alloc();
        m_w = d;
        m_size.assign(size_t(m_n), 1.0);
        m_next.resize(size_t(m_n));
        m_prev.resize(size_t(m_n));
        for (int a = 0; a < m_n; ++a) {
            m_next[size_t(a)] = a + 1 < m_n ? a + 1 : -1;
            m_prev[size_t(a)] = a - 1;
        }
        m_best.assign(size_t(m_n), -1);
        m_bestValue.assign(size_t(m_n), kInfinity);
        for (int a = 0; a < m_n; ++a)
            recompute(a);
    }

    ClusterTree run(const GaugeFeed& gauges) {
        TreeBuilder builder(m_n);
        std::vector<int> nodeOf(static_cast<size_t>(m_n));
        std::iota(nodeOf.begin(), nodeOf.end(), 0);
        int clusters = m_n;
        for (int r = 2; r <= m_n; ++r) {
            int a = -1;
            double smallest = kInfinity;
            for (int c = 0; c != -1; c = m_next[size_t(c)])
                if (m_best[size_t(c)] >= 0 && (a < 0 || m_bestValue[size_t(c)] < smallest)) {
                    a = c;
                    smallest = m_bestValue[size_t(c)];
                }
            const int b = m_best[size_t(a)];
            merge(a, b);
            nodeOf[size_t(a)] = builder.join(nodeOf[size_t(a)], nodeOf[size_t(b)], r);
            --clusters;
            feed(gauges, 2, m_n - clusters, m_n);
            feed(gauges, 3, r, m_n);
        }
        return builder.take();
    }

private:
    double value(int a, int b) const {
        const double w = m_w(b, a);
        return m_average ? w / (m_size[size_t(a)] * m_size[size_t(b)]) : w;
    }

    void recompute(int a) {
        int best = -1;
        double bestValue = kInfinity;
        for (int b = m_next[size_t(a)]; b != -1; b = m_next[size_t(b)]) {
            const double v = value(a, b);
            if (best < 0 || v < bestValue) {
                best = b;
                bestValue = v;
            }
        }
        m_best[size_t(a)] = best;
        m_bestValue[size_t(a)] = bestValue;
    }

    void merge(int a, int b) {
        for (int c = 0; c != -1; c = m_next[size_t(c)]) {
            if (c == a || c == b) continue;
            const double w = m_average ? m_w(c, a) + m_w(c, b) : std::max(m_w(c, a), m_w(c, b));
            m_w(c, a) = w;
            m_w(a, c) = w;
        }
        m_size[size_t(a)] += m_size[size_t(b)];
        const int before = m_prev[size_t(b)], after = m_next[size_t(b)];
        m_next[size_t(before)] = after;
        if (after != -1) m_prev[size_t(after)] = before;
        m_best[size_t(b)] = -1;

        recompute(a);
        for (int c = 0; c != -1 && c < b; c = m_next[size_t(c)]) {
            if (c == a) continue;
            const int partner = m_best[size_t(c)];
            if (c > a) {
                if (partner == b) recompute(c);
                continue;
            }
            if (partner == a || partner == b) {
                recompute(c);
                continue;
            }
            const double v = value(c, a);
            if (partner < 0 || v < m_bestValue[size_t(c)] || (v == m_bestValue[size_t(c)] && a < partner)) {
                m_best[size_t(c)] = a;
                m_bestValue[size_t(c)] = v;
            }
        }
    }

    bool m_average;
    int m_n = 0;
    LargeBuffer m_storage;
    Eigen::Map<Eigen::MatrixXd> m_w;
    std::vector<double> m_size;
    std::vector<int> m_next, m_prev;
    std::vector<int> m_best;
    std::vector<double> m_bestValue;
};

// ------------------------------------------------------------- MacNaughton-Smith

// Splits, step by step, the cluster holding the object of largest mean
// dissimilarity to its own cluster; the splinter group takes over the
// members that are at least as far from the rest of their cluster as from
// it. Per object the sum of D to its own cluster is kept, per member of the
// cluster being split the sum to the splinter group.
class DivisiveClustering {
public:
    explicit DivisiveClustering(const DissimilarityRef& d) : m_d(d) {
        m_n = static_cast<int>(d.rows());
        m_label.assign(size_t(m_n), 1);
        m_members.resize(size_t(m_n) + 1);
        m_members[1].resize(size_t(m_n));
        std::iota(m_members[1].begin(), m_members[1].end(), 0);
        m_ownSum.assign(size_t(m_n), 0.0);
        for (int x = 0; x < m_n; ++x) {
            const double* column = d.col(x).data();
            double s = 0.0;
            for (int y = 0; y < m_n; ++y)
                if (y != x) s += column[y];
            m_ownSum[size_t(x)] = s;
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
        const double* column = m_d.col(x).data();
        for (const int y : rest)
            if (!m_moved[size_t(y)]) m_toSplinter[size_t(y)] += column[y];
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
        for (const int z : group) {
            const double* column = m_d.col(z).data();
            double s = 0.0;
            for (const int w : group)
                if (w != z) s += column[w];
            m_ownSum[size_t(z)] = s;
        }
        m_members[size_t(split)] = std::move(remaining);
        m_members[size_t(newLabel)] = std::move(group);
    }

    const DissimilarityRef& m_d;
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

ClusterTree buildClusterTree(const DissimilarityRef& d, ClusterMethod method, const GaugeFeed& gauges) {
    switch (method) {
    case ClusterMethod::NearestNeighbour:
        return nearestNeighbour(d, gauges);
    case ClusterMethod::FurthestNeighbour:
        return LinkageClustering(d, false).run(gauges);
    case ClusterMethod::AverageLinkage:
        return LinkageClustering(d, true).run(gauges);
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

ClusterQuality clusterQuality(const DissimilarityRef& d, const ClusterLayout& layout) {
    const int n = static_cast<int>(layout.order.size());
    // A pair of positions p < q shares a cluster from the largest join level
    // between them upwards: sums and counts per that level.
    std::vector<double> sum(size_t(n) + 1, 0.0);
    std::vector<double> count(size_t(n) + 1, 0.0);
    for (int p = 0; p < n; ++p) {
        const double* column = d.col(layout.order[size_t(p)]).data();
        int level = 0;
        for (int q = p + 1; q < n; ++q) {
            level = std::max(level, layout.join[size_t(q)]);
            sum[size_t(level)] += column[layout.order[size_t(q)]];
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
