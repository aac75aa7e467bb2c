#pragma once
// Hierarchical clustering of N objects on their dissimilarity matrix D: the
// complete hierarchy of partitions, its display order, the join levels and
// the quality of every level.
//
// Levels c = 1..N: level c is the partition into N + 1 - c clusters (level 1
// every object alone, level N all together). Consecutive levels differ by one
// merge (or, read downwards, one split), so the hierarchy is a binary tree:
// nodes 0..N-1 are the objects, node N + k the k-th internal node, which joins
// its two children from its join level upwards.
//
// The merges are those of the classical loops, ties included: nearest
// neighbour merges the first minimal cell in the order (value, lower object,
// higher object); the linkage methods the first minimal pair of clusters,
// clusters ranked by their smallest object; the divisive method takes the
// first object of maximal mean and the first of minimal mean. D must be
// finite and symmetric (the run layer checks it).
//
// Nearest neighbour finds the merges as the minimum spanning tree (Prim);
// furthest neighbour and average linkage by chains of nearest neighbours,
// which under that order of pairs merge the same pairs of clusters as the
// step-by-step search; the merges then take their places in the order of the
// search. D is held as one triangle (PackedSymmetric.h).

#include "classification/core/numerics/Gauges.h"
#include "classification/core/numerics/PackedSymmetric.h"

#include <cstddef>
#include <vector>

namespace tabulo::classification {

enum class ClusterMethod {
    NearestNeighbour = 0,  // single linkage
    FurthestNeighbour = 1, // complete linkage
    AverageLinkage = 2,
    MacNaughtonSmith = 3, // divisive
};

struct ClusterTree {
    int objects = 0;
    std::vector<int> parent;      // per node, -1 for the root
    std::vector<int> firstChild;  // per internal node (index node - objects)
    std::vector<int> secondChild; // per internal node
    std::vector<int> joinLevel;   // per internal node, 2..N
    // Nearest neighbour only: the dissimilarity of each merge, in merge order
    // (the merge that makes level c is at index c - 2).
    std::vector<double> mergeValues;

    int root() const;
};

// Furthest neighbour and average linkage work on a copy of D's triangle;
// beyond this many values (64 MB, some 4000 objects) furthest neighbour
// works in D itself instead, so that the memory stays one triangle, and
// undoes its changes at the end.
inline constexpr std::size_t kLinkageCopyLimit = std::size_t(8) << 20;

// Gauges 2 and 3 follow the steps. Needs N >= 1. `d` holds the same values
// on return (also when the call throws); only furthest neighbour beyond
// `copyLimit` changes them meanwhile. Throws std::bad_alloc when the memory
// cannot be had.
ClusterTree buildClusterTree(MutableDissimilarityView d, ClusterMethod method, const GaugeFeed& gauges = {},
                             std::size_t copyLimit = kLinkageCopyLimit);

// The display order: position 1 is object 1; each next position takes, from
// the finest cluster of the previous object that still has unplaced
// members, its lowest-numbered one. So every cluster of every level occupies
// consecutive positions. Positions and objects are 0-based here.
struct ClusterLayout {
    std::vector<int> order; // order[p]: the object at position p
    // join[p], p >= 1: the level at which position p first carries the label
    // of position p - 1; join[0] = 0.
    std::vector<int> join;
};

ClusterLayout layoutClusterTree(const ClusterTree& tree);

// The labels of all positions at `level`, clusters numbered 1, 2, ... in the
// order of their first position.
std::vector<int> labelsAtLevel(const std::vector<int>& join, int level);

// Quality per level c = 1..N (index 0 unused): the mean of D over the pairs
// of objects in one cluster (IntVar) and in different clusters (ExtVar), 0
// where there is no such pair, and both scaled to 0..100 over the levels (0
// everywhere when all levels are equal).
struct ClusterQuality {
    std::vector<double> intVar, extVar;
    std::vector<double> intPercent, extPercent;
};

ClusterQuality clusterQuality(DissimilarityView d, const ClusterLayout& layout);

// (x - min) * 100 / (max - min) over the entries 1..; 0 when max = min.
std::vector<double> scaledToPercent(const std::vector<double>& values);

} // namespace tabulo::classification
