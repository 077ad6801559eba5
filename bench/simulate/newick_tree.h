#ifndef LOXA_BENCH_SIMULATE_NEWICK_TREE_H
#define LOXA_BENCH_SIMULATE_NEWICK_TREE_H

/**
 * @file
 * @brief A tree with branch lengths, read from and written as Newick.
 */

#include <cstddef>
#include <string>
#include <vector>

#include "bench/simulate/random_source.h"

namespace loxa::bench {

/**
 * @brief A rooted tree with labelled leaves and branch lengths.
 *
 * Leaves keep the order in which they were read or created: for a read tree the order of
 * the text, for a random tree t1 .. tN.
 */
class NewickTree {
public:
    struct Node {
        std::string label;
        /// Length of the branch to the parent; 0 for the root.
        double length = 0;
        /// The parent's index; -1 for the root.
        int parent = -1;
        std::vector<int> children;
    };

    /// Branch length given to branches that a Newick text leaves without one.
    static constexpr double DEFAULT_BRANCH_LENGTH = 0.1;

    /**
     * @brief Reads one Newick tree ending with ';', as the tree entropies read tree
     * descriptions (engine::CNewickTree: comments skipped, labels plain or quoted, an
     * underscore of a plain label a blank).
     *
     * No two leaves may share a label; branch lengths must be non-negative numbers; at least
     * two leaves. Throws std::runtime_error with a message naming the problem and, for a
     * syntax error, the character offset.
     */
    static NewickTree Parse(const std::string& text);

    /**
     * @brief A random unrooted topology of @p ntaxa leaves "t1" .. "tN" (at least 2).
     *
     * Two random subtrees are joined until three remain, which become the children of the
     * root; branch lengths are exponential with mean @p meanBranchLength.
     */
    static NewickTree Random(unsigned ntaxa, double meanBranchLength, RandomSource& rng);

    const std::vector<Node>& Nodes() const { return nodes; }
    int Root() const { return root; }
    /// The leaves' indices, in reading or creation order.
    std::vector<int> Leaves() const;
    /// Every node's index, each parent before its children.
    std::vector<int> Preorder() const;
    /// Multiplies every branch length by @p factor.
    void ScaleBranchLengths(double factor);
    /// The tree as Newick with branch lengths, ending with ';'; labels quoted where needed.
    std::string ToNewick() const;

private:
    /// Adds a node as a child of @p parent (or without a parent, with -1); returns its index.
    int AddNode(int parent);

    std::vector<Node> nodes;
    int root = -1;
};

/// @p label as a NEXUS or Newick word: quoted with doubled inner quotes when it has to be.
std::string QuotedLabel(const std::string& label);

} // namespace loxa::bench

#endif
