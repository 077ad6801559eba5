#include "engine/entropy/scoring_plan.h"

#include <algorithm>

#include "engine/entropy/ctree.h"

namespace loxa::engine {

namespace {

/// The distinct two-taxon sides of the tree's branches.
std::vector<TaxonSet> Pairs(const CTree& tree) {
    const TaxonSet& all = tree.GetTaxa();
    const unsigned numTaxa = all.count();
    std::vector<TaxonSet> pairs;
    for (const TaxonSet& clade : tree.ToSplits()) {
        const unsigned k = clade.count();
        if (k != 2 && numTaxa - k != 2) continue;
        const TaxonSet pair = k == 2 ? clade : clade.Complement(all);
        // The two clades at a root of two subtrees are one branch: its pair comes twice.
        if (std::none_of(pairs.begin(), pairs.end(),
                         [&pair](const TaxonSet& p) { return p == pair; }))
            pairs.push_back(pair);
    }
    return pairs;
}

} // namespace

bool IsSpecialFourSplit(const TaxonSet& side, const std::vector<TaxonSet>& pairs) {
    if (side.count() != 4) return false;
    unsigned inside = 0;
    for (const TaxonSet& pair : pairs) inside += (pair & side) == pair;
    return inside >= 2;
}

ScoringPlan PlanScoring(const CTree& tree, TreeRooting rooting) {
    ScoringPlan plan;
    plan.unrooted = rooting == TreeRooting::unrooted;
    const unsigned numTaxa = tree.GetTaxa().count();
    const unsigned fullSubtrees = plan.unrooted ? 3 : 2;
    plan.fullClades = numTaxa > fullSubtrees ? numTaxa - fullSubtrees : 0;
    plan.numClades = static_cast<unsigned>(tree.ToSplits().size());
    if (!plan.unrooted) {
        for (unsigned c = 0; c < plan.numClades; ++c) plan.sides.push_back({c, false, false});
        return plan;
    }
    // Of the two clades at a root of two subtrees, the one that closes last is left out; when
    // one subtree is a single taxon, the other clade is the complement of a taxon, no branch.
    if (tree.GetNumRootSubtrees() == 2 && plan.numClades > 0) --plan.numClades;
    const std::vector<TaxonSet> pairs = Pairs(tree);
    const TaxonSet& all = tree.GetTaxa();
    for (unsigned c = 0; c < plan.numClades; ++c) {
        const TaxonSet& clade = tree.ToSplits()[c];
        plan.sides.push_back({c, false, IsSpecialFourSplit(clade, pairs)});
        plan.sides.push_back({c, true, IsSpecialFourSplit(clade.Complement(all), pairs)});
    }
    return plan;
}

} // namespace loxa::engine
