#ifndef LOXA_ENGINE_ENTROPY_SCORING_PLAN_H
#define LOXA_ENGINE_ENTROPY_SCORING_PLAN_H

/**
 * @file
 * @brief Which sides of which clades make up the entropy of a tree.
 */

#include <vector>

#include "engine/core/taxon_set.h"

namespace loxa::engine {

class CTree;

/// How the trees are read: TreesAre=Rooted or TreesAre=Unrooted.
enum class TreeRooting { rooted, unrooted };

/// One set of taxa whose entropy enters a tree's sum: a clade or the rest of the tree's taxa.
struct ScoredSide {
    /// The clade's inner node in the tree's topology.
    unsigned node = 0;
    /// The taxa of the tree outside the clade rather than the clade.
    bool complement = false;
    /// Four taxa made of two pairs of the tree: positions with four different letters count.
    bool special = false;
};

/**
 * @brief The sides of a tree in the order their entropies are added.
 *
 * A rooted tree adds the entropy of every clade. An unrooted tree adds, for every inner
 * branch, the entropy of the clade and of its complement among the tree's taxa, and for
 * every position at which a special four-taxon side shows four different letters
 * CORRECTION_SPECIALFOURSPLITSPOSITIONS. Where an unrooted tree is written with two subtrees
 * at its root, the two clades at the root are one branch and it is scored once; so the
 * score of an unrooted tree does not depend on where its root is written.
 */
struct ScoringPlan {
    bool unrooted = false;
    std::vector<ScoredSide> sides;
    /// The number of clades scored.
    unsigned numClades = 0;
    /// The number of clades a fully resolved tree of the tree's taxa has.
    unsigned fullClades = 0;
};

/// The plan for @p tree, which must be built.
ScoringPlan PlanScoring(const CTree& tree, TreeRooting rooting);

/**
 * @brief Whether @p side holds four taxa that form two different pairs of the tree, the
 * pairs being the two-taxon sides of its branches, @p pairs.
 */
bool IsSpecialFourSplit(const TaxonSet& side, const std::vector<TaxonSet>& pairs);

} // namespace loxa::engine

#endif
