#ifndef LOXA_ENGINE_ENTROPY_CMINENTROPY_H
#define LOXA_ENGINE_ENTROPY_CMINENTROPY_H

/**
 * @file
 * @brief The tree entropies: every tree of the analysis scored against its alignment.
 */

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/analysis_result.h"
#include "engine/entropy/centropy_kernel.h"
#include "engine/entropy/centropy_terms.h"
#include "engine/entropy/entropy_alignment.h"
#include "engine/entropy/scoring_plan.h"

namespace loxa::engine {

class CTrees;
class CWorkerPool;
class Progress;

/// A tree's index and its entropy.
using TreeEntropy = std::pair<unsigned, double>;

/// Whether @p a has a lower entropy than @p b.
inline bool less_treenumEntropyPair(const TreeEntropy& a, const TreeEntropy& b) {
    return a.second < b.second;
}

/**
 * @brief The Shannon entropy of every tree given the alignment.
 *
 * Every clade of a tree (the taxa below an inner node) is scored at every position by the
 * entropy of the symbols its taxa carry (CEntropyTerms, with the corrections for clades of
 * three or fewer taxa with data); a tree's entropy is the sum over its clades and positions,
 * low when its clades are homogeneous. Unrooted trees are scored on both sides of every
 * inner branch (ScoringPlan). Trees are scored on several threads; each tree's sum is formed
 * in one fixed order, so the result does not depend on the number of threads.
 */
class CMinEntropy : public CAnalysisResult {
public:
    static constexpr ResultKind resultKind = ResultKind::treeEntropies;

    /**
     * @brief The entropies of the trees @p trees on the alignment @p alignment, both of which
     * must outlive this object.
     * @param numThreads the threads to score on; 0 for every hardware thread.
     */
    CMinEntropy(EntropyAlignment alignment, CTrees& trees, unsigned numThreads = 0);
    ~CMinEntropy() override;

    /**
     * @brief Scores every tree, read as @p rooting says, replacing the earlier entropies.
     *
     * @return the warnings about trees that have fewer clades than a fully resolved tree or
     * do not name every taxon of the analysis; such trees are scored on what they have.
     * Throws TreeError, leaving no entropies, when a tree cannot be read or names a taxon
     * that is not in the analysis. The positions scored (once per tree, or per share of a
     * tree's sides) are reported to @p progress when given.
     */
    std::vector<std::string> ComputeTreeEntropies(TreeRooting rooting,
                                                  Progress* progress = nullptr);

    /// Whether the last computation succeeded.
    bool AreComputed() const { return computed; }
    /// The entropies: in tree order after a computation, sorted after a sorted print.
    const std::vector<TreeEntropy>& GetEntropies() const { return entropies; }

    /**
     * @brief Writes the corrections and, for at most @p prNum trees, a line with the running
     * number, " Tree: ", the tree's number, two blanks and its entropy (six significant
     * digits), followed by two blanks and the tree's name when @p withNames.
     *
     * With @p sorted the entropies are first sorted, lowest first and equal ones in tree
     * order, and stay so.
     */
    void PrintTreeEntropies(std::ostream& os, bool sorted, unsigned prNum, bool withNames);

private:
    /// Scores the trees with these plans into entropies, reporting to @p progress.
    void ScoreTrees(const std::vector<ScoringPlan>& plans, Progress* progress);

    EntropyAlignment alignment;
    CTrees& trees;
    CEntropyTerms terms;
    unsigned numWorkers;
    std::unique_ptr<CWorkerPool> pool;
    std::vector<CEntropyKernel> kernels;
    std::vector<TreeEntropy> entropies;
    bool computed = false;
};

} // namespace loxa::engine

#endif
