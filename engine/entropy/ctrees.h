#ifndef LOXA_ENGINE_ENTROPY_CTREES_H
#define LOXA_ENGINE_ENTROPY_CTREES_H

/**
 * @file
 * @brief The trees of an analysis, copied from the trees block.
 */

#include <string>
#include <vector>

#include "engine/core/analysis_result.h"
#include "engine/entropy/ctree.h"
#include "engine/entropy/ctree_taxa.h"

namespace loxa::engine {

/**
 * @brief The trees of the trees block in input order, with the taxa their leaves can name.
 *
 * The descriptions are kept as stored; each is read and resolved to analysis rows when the
 * tree entropies are first computed, so that a tree that cannot be read spoils only that
 * computation. The analysis object holds them from the moment it is built.
 */
class CTrees : public CAnalysisResult {
public:
    static constexpr ResultKind resultKind = ResultKind::trees;

    CTrees() = default;
    explicit CTrees(CTreeTaxa taxa) : taxa(std::move(taxa)) {}

    void ReserveTreeSpace(unsigned n) { treeList.reserve(n); }
    void AddTree(std::string name, std::string description) {
        treeList.emplace_back(std::move(name), std::move(description));
    }
    unsigned GetNumTrees() const { return static_cast<unsigned>(treeList.size()); }
    const CTree& GetTree(unsigned treeNum) const { return treeList[treeNum]; }

    /**
     * @brief Builds every tree that is not built yet (CTree::Build()).
     *
     * Throws TreeError for the first tree that cannot be built, its message beginning with
     * "Tree " and the tree's number and name.
     */
    void BuildTrees();

private:
    CTreeTaxa taxa;
    std::vector<CTree> treeList;
};

} // namespace loxa::engine

#endif
