#ifndef LOXA_ENGINE_ENTROPY_CTREE_H
#define LOXA_ENGINE_ENTROPY_CTREE_H

/**
 * @file
 * @brief One tree of the trees block: its description and the clades it makes over the rows
 * of the analysis.
 */

#include <span>
#include <string>
#include <vector>

#include "engine/core/taxon_set.h"

namespace loxa::engine {

class CTreeTaxa;

/**
 * @brief The shape of a tree over the rows of an analysis, as the entropy computation walks
 * it.
 *
 * Inner nodes come in the order in which their closing parentheses are written, every node
 * after its children and the root last. A node with a single child is no node of its own:
 * it is the same clade as its child.
 */
struct TreeTopology {
    struct Node {
        /// The node's children are children[first .. first + count).
        unsigned first = 0;
        unsigned count = 0;
    };
    /// Marks a child that is a leaf; the other bits are the leaf's row.
    static constexpr unsigned LEAF = 1u << 31;

    std::vector<Node> nodes;
    /// Every node's children in the order written: an inner node's index, or LEAF | row.
    std::vector<unsigned> children;
    /// The taxa below each inner node; the last entry is every taxon the tree names.
    std::vector<TaxonSet> taxa;
};

/**
 * @brief A tree of the trees block: its name, its description as stored, and after Build()
 * its topology over the rows of the analysis.
 */
class CTree {
public:
    CTree(std::string name, std::string description)
        : name(std::move(name)), description(std::move(description)) {}

    const std::string& GetName() const { return name; }
    const std::string& GetDescription() const { return description; }

    /**
     * @brief Reads the description as Newick and resolves every leaf to its analysis row
     * through @p taxa.
     *
     * Throws TreeError when the description is no Newick tree, when a leaf names no taxon of
     * the analysis, or when it names a taxon twice; the tree is then left unbuilt.
     */
    void Build(const CTreeTaxa& taxa);
    bool IsBuilt() const { return built; }

    /// The topology; valid after Build().
    const TreeTopology& GetTopology() const { return topology; }
    /// The taxa the tree names; valid after Build().
    const TaxonSet& GetTaxa() const { return topology.taxa.back(); }
    /// The clades, the taxa below every inner node but the root, in the order in which their
    /// closing parentheses are written; valid after Build().
    std::span<const TaxonSet> ToSplits() const {
        return std::span<const TaxonSet>(topology.taxa).first(topology.taxa.size() - 1);
    }
    /// The number of subtrees that hang from the root; valid after Build().
    unsigned GetNumRootSubtrees() const { return topology.nodes.back().count; }

private:
    std::string name;
    std::string description;
    TreeTopology topology;
    bool built = false;
};

} // namespace loxa::engine

#endif
