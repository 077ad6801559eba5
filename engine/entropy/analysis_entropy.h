#ifndef LOXA_ENGINE_ENTROPY_ANALYSIS_ENTROPY_H
#define LOXA_ENGINE_ENTROPY_ANALYSIS_ENTROPY_H

/**
 * @file
 * @brief The trees and the tree entropies of an analysis object: computing the entropies
 * with their progress messages and timing, and printing them.
 */

#include <memory>
#include <ostream>

#include "engine/core/canalysis.h"
#include "engine/entropy/cminentropy.h"
#include "engine/entropy/ctrees.h"

namespace loxa::engine {

/// The trees of @p analysis, copied from the trees block when it was built; null without.
inline CTrees* GetTrees(CAnalysis& analysis) {
    return analysis.GetResult<CTrees>();
}
/// Gives @p analysis the trees @p trees.
inline void SetTrees(CAnalysis& analysis, std::unique_ptr<CTrees> trees) {
    analysis.SetResult(std::move(trees));
}

/// The tree entropies of @p analysis; null before AnalyseMinEntropy().
inline const CMinEntropy* GetMinEntropy(const CAnalysis& analysis) {
    return analysis.GetResult<CMinEntropy>();
}
/// Whether the tree entropies of @p analysis have been computed.
inline bool AreTreeEntropiesAnalysed(const CAnalysis& analysis) {
    const CMinEntropy* entropy = GetMinEntropy(analysis);
    return entropy && entropy->AreComputed();
}

/**
 * @brief Computes the entropy of every tree of @p analysis read as @p rooting, with the
 * progress message, the warnings about trees scored on fewer clades and the time used.
 *
 * The entropy object is made at the first run and reused afterwards. A tree that cannot be
 * read or names a taxon outside the analysis is reported as an error and leaves no
 * entropies.
 * @return whether the entropies have been computed.
 */
bool AnalyseMinEntropy(CAnalysis& analysis, TreeRooting rooting);

/// How PrTreeEntropies prints the entropies.
struct TreeEntropyPrint {
    /// Lowest entropy first; the order stays for later prints.
    bool sorted = false;
    /// At most this many trees.
    unsigned num = ~0u;
    /// Each tree's name after its entropy.
    bool names = false;
};

/**
 * @brief Writes the table of the tree entropies (CMinEntropy::PrintTreeEntropies) and a line
 * end; without computed entropies, the error "Error: Tree entropies have not been computed
 * yet." through the analysis' sink instead.
 */
void OutputTreeEntropies(std::ostream& os, CAnalysis& analysis, const TreeEntropyPrint& print);

} // namespace loxa::engine

#endif
