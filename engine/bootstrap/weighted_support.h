#ifndef LOXA_ENGINE_BOOTSTRAP_WEIGHTED_SUPPORT_H
#define LOXA_ENGINE_BOOTSTRAP_WEIGHTED_SUPPORT_H

/**
 * @file
 * @brief The support of frozen splits in resampled replicates, counted from the columns of the
 * original alignment weighted by how often each was drawn.
 */

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/bootstrap/cvorura_bootstrap.h"
#include "engine/bootstrap/frozen_split_evaluator.h"
#include "engine/bootstrap/replicate_weights.h"
#include "engine/support/support_kernel.h"

namespace loxa::engine {

/**
 * @brief Counts the support of frozen splits in a batch of resampled replicates without
 * building them.
 *
 * A resampled replicate consists of copies of original columns, and the status of a
 * position for a split (before the sequence-similarity filter) depends on its column alone.
 * So each split is evaluated once on the original alignment, with the filter off, which
 * gives the columns that support either side; a replicate's counts are then sums of the
 * weights of those columns. The filter is applied as it is to a replicate, on the weighted
 * columns: the size of each side's mask, each taxon's matches with the other group's
 * consensus (or each pair's matches) are sums of weights, and a column is withdrawn in a
 * replicate when one of its matching taxa (pairs) exceeds its limit there. The counts are
 * those of the replicate analysed position by position.
 *
 * Splits are evaluated on the workers of the evaluator, all replicates of a split at once.
 */
class CWeightedSupport {
public:
    /// Counts on the original alignment of @p evaluator, which must outlive this object.
    explicit CWeightedSupport(CFrozenSplitEvaluator& evaluator);
    ~CWeightedSupport();
    CWeightedSupport(const CWeightedSupport&) = delete;
    CWeightedSupport& operator=(const CWeightedSupport&) = delete;

    /**
     * @brief Counts the support of every entry of @p container in every replicate of
     * @p weights, evaluated with @p par, and records the replicates in the container.
     *
     * The weights must fit their bytes (ReplicateWeights::FitBytes()). @p progress, when
     * given, is called on the calling thread from time to time with the number of entries
     * done. When the counting fails (no memory), the container is left as it was.
     */
    void Evaluate(CVorura_Bootstrap& container, const SupportParameters& par,
                  const ReplicateWeights& weights,
                  const std::function<void(std::size_t entriesDone)>& progress = {});

private:
    struct Scratch;
    /// The letters of every column: symbol and taxon set, as the splits map holds them.
    struct Letter {
        chartype symbol;
        std::uint32_t entry;
    };

    void EvaluateSplit(Scratch& s, CSupportKernel& kernel, const TaxonSet& split,
                       const SupportParameters& par, const ReplicateWeights& weights,
                       BootstrapReplicateCounts* out) const;
    /// Collects the columns that support a side of the split, before the filter.
    void CollectSupportingColumns(Scratch& s) const;
    void FilterByConsensus(Scratch& s, const TaxonSet& split, const SupportParameters& par,
                           const ReplicateWeights& weights) const;
    void FilterPairwise(Scratch& s, const TaxonSet& split, double limit,
                        const ReplicateWeights& weights) const;
    /// The withdrawal masks of @p side, cleared when the side had none so far.
    std::uint64_t* Withdrawals(Scratch& s, std::uint8_t side) const;
    /// Takes the weights of the withdrawn columns off the counts of each replicate.
    void ApplyWithdrawals(Scratch& s, const ReplicateWeights& weights) const;
    const TaxonSet& LetterSet(const Letter& l) const;

    CFrozenSplitEvaluator& evaluator;
    unsigned numTaxa;
    unsigned numPos;
    unsigned numDist;
    /// The letters of column c are letters[letterStart[c]] .. letters[letterStart[c + 1] - 1].
    std::vector<std::uint32_t> letterStart;
    std::vector<Letter> letters;
    /// The words of each letter's taxon set that hold taxa, letter after letter, so that the
    /// consensus of a column reads them in sequence.
    unsigned numWords;
    std::vector<std::uint64_t> letterWords;
    std::vector<std::unique_ptr<Scratch>> scratch;
};

} // namespace loxa::engine

#endif
