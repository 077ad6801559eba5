#ifndef LOXA_ENGINE_BOOTSTRAP_CVORURA_BOOTSTRAP_H
#define LOXA_ENGINE_BOOTSTRAP_CVORURA_BOOTSTRAP_H

/**
 * @file
 * @brief The bootstrap container: the frozen splits of a multi-split analysis and their
 * support counts in every replicate.
 */

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/canalysis_parameters.h"
#include "engine/core/cvorura_parameters.h"
#include "engine/core/taxon_set.h"
#include "engine/support/parameters_printmultisplits.h"
#include "engine/support/split_supporting_positions_record.h"

namespace loxa::engine {

/// The counts of a frozen split that the bootstrap keeps of one replicate.
struct BootstrapReplicateCounts {
    unsigned total = 0;
    unsigned ig = 0;
    unsigned og = 0;

    unsigned getTotalSupport() const { return total; }
    unsigned getIgSupport() const { return ig; }
    unsigned getOgSupport() const { return og; }
    bool operator==(const BootstrapReplicateCounts&) const = default;
};

/// The counts the bootstrap summarises: total, ingroup or outgroup support.
enum class BootstrapSupportKind { total, ingroup, outgroup };

/// The summary of one kind of support over the replicates of a frozen split.
struct BootstrapSummary {
    unsigned min = 0;
    unsigned lower = 0;
    double mean = 0;
    unsigned upper = 0;
    unsigned max = 0;
};

/**
 * @brief One frozen split: its own copy of the split, of its origin and of its counts in the
 * original analysis, and its counts in each replicate, in replicate order.
 *
 * The copies keep the entry valid after the analysis whose record it was made from is gone.
 */
class CVorura_BootstrapOfSplit {
public:
    /// The entry of the split of @p sspr, with room for @p num replicates (for at most 1000
    /// ahead).
    CVorura_BootstrapOfSplit(const splitSupportingPositionsRecord& sspr, unsigned num);

    unsigned GetNumReps() const { return static_cast<unsigned>(total.size()); }
    const TaxonSet& GetRefSplit() const { return refSplit; }
    unsigned getOrigTotalSupport() const { return original.SupPosTotal; }
    unsigned getOrigIgSupport() const { return original.getIgSupport(); }
    unsigned getOrigOgSupport() const { return original.getOgSupport(); }
    /// The record of the split in the original analysis, pointing into this entry: valid as
    /// long as the entry is.
    const splitSupportingPositionsRecord& GetOriginalRecord() const { return original; }

    unsigned getRepTotalSupport(unsigned rep) const { return total[rep]; }
    BootstrapReplicateCounts GetRep(unsigned rep) const { return {total[rep], ig[rep], og[rep]}; }
    /// The total support in every replicate, in replicate order.
    const std::vector<unsigned>& GetRepTotals() const { return total; }
    void append_bootstrapResult(const BootstrapReplicateCounts& counts);
    /// Appends the counts of @p n replicates.
    void AppendReps(const BootstrapReplicateCounts* counts, unsigned n);
    /// Makes room for @p more replicates, so that appending them cannot fail.
    void ReserveMore(unsigned more);
    /// Keeps the first @p n replicates.
    void KeepReps(unsigned n);

    /**
     * @brief The smallest and largest value of @p type over the replicates, the lower and
     * upper confidence limits for @p confidence_limit, and the mean.
     *
     * With the n values sorted, k = (1 - cl) * n / 2 truncated, the limits are the values k
     * and n - 1 - k. Zeros when there are no replicates.
     */
    BootstrapSummary MinMaxConfidenceRangeAndMean(BootstrapSupportKind type,
                                                  double confidence_limit) const;

    CVorura_BootstrapOfSplit(const CVorura_BootstrapOfSplit& other);
    CVorura_BootstrapOfSplit(CVorura_BootstrapOfSplit&& other) noexcept;
    CVorura_BootstrapOfSplit& operator=(const CVorura_BootstrapOfSplit& other);
    CVorura_BootstrapOfSplit& operator=(CVorura_BootstrapOfSplit&& other) noexcept;

private:
    /// Points the original record to this entry's own sets.
    void PointToOwnSets();

    TaxonSet refSplit;
    /// The split the original split was found from; the reference split itself when it
    /// occurs in the data.
    TaxonSet ancestralSplit;
    bool hasAncestralSplit;
    /// The original counts; its splits point to the two sets above.
    splitSupportingPositionsRecord original;
    std::vector<unsigned> total;
    std::vector<unsigned> ig;
    std::vector<unsigned> og;
};

/// How a bootstrap came about, for the tables that let it be repeated.
struct BootstrapOrigin {
    /// The options the splits were frozen with: sort_flag, nbest, minTaxaInIgOrOg.
    parameters_printMultiSplits frozenBy;
    /// The file the replicates were read from; empty for resampled replicates.
    std::string dataFile;
    /// The seed of the resampled replicates.
    unsigned long seed = 0;
    /// The taxon order given for the replicates of a data file; empty: their own order.
    std::vector<unsigned> taxaOrder;
};

/**
 * @brief The splits frozen from a multi-split analysis, in the order in which they were
 * chosen, with their counts in the replicates analysed so far.
 *
 * It keeps what its output needs of the original analysis (the number of taxa and the
 * parameters), so that it stays valid, and prints the same, when that analysis is gone. The
 * interpreter holds it from one bootstrap command to the next.
 *
 * After each complete replicate every entry holds one more record.
 */
class CVorura_Bootstrap {
public:
    /**
     * @brief An empty container for @p nTaxa taxa, with room for @p num entries; the
     * parameters are those the splits are evaluated with.
     */
    CVorura_Bootstrap(unsigned nTaxa, unsigned num, const CAnalysis_Parameters& parameters,
                      const CVorura_Parameters& voruraParameters);

    /// Appends an entry for the split of @p sspr, with room for @p num replicates.
    void append_split(const splitSupportingPositionsRecord& sspr, unsigned num);
    /**
     * @brief Records one complete replicate: @p counts holds the counts of every entry, in
     * entry order. Throws an InternalError for another number of counts.
     */
    void AppendReplicate(const std::vector<BootstrapReplicateCounts>& counts);
    /**
     * @brief Records @p numReps complete replicates at once: the counts of entry i in
     * replicate r are @p counts[i * numReps + r].
     */
    void AppendReplicates(const std::vector<BootstrapReplicateCounts>& counts, unsigned numReps);

    /**
     * @brief Records @p numReps replicates entry by entry, the entries on several threads:
     * BeginReplicates() makes room in every entry (or throws, changing nothing), then
     * AppendEntryReplicates() gives each entry its counts, each entry from one thread at a
     * time, and CompleteReplicates() counts the replicates once every entry has them.
     */
    void BeginReplicates(unsigned numReps);
    /// The counts of entry @p i in the replicates begun, @p numReps of them at @p counts.
    void AppendEntryReplicates(unsigned i, const BootstrapReplicateCounts* counts,
                               unsigned numReps);
    /// Throws an InternalError unless every entry holds the replicates begun.
    void CompleteReplicates(unsigned numReps);
    /// Drops the counts of replicates begun but not completed, from every entry.
    void AbandonReplicates();

    unsigned GetNumSplits() const { return static_cast<unsigned>(bootstrap_vec.size()); }
    unsigned GetNumTaxa() const { return numTaxa; }
    unsigned GetNumReps(unsigned i) const { return bootstrap_vec[i].GetNumReps(); }
    const TaxonSet& GetRefSplit(unsigned i) const { return bootstrap_vec[i].GetRefSplit(); }
    const CVorura_BootstrapOfSplit& GetEntry(unsigned i) const { return bootstrap_vec[i]; }
    /// The number of complete replicates recorded.
    unsigned GetNumReplicates() const { return numReplicates; }
    /// The number of the replicate being read: the replicates recorded plus one.
    unsigned GetNumCompleteBootstrapRepetitions() const { return numReplicates + 1; }

    /**
     * @brief The number of replicates in which the total support of entry @p splitA is
     * greater than that of entry @p splitB; 0 for the same entry.
     */
    unsigned detReps_A_hasHigherSupportThan_B(unsigned splitA, unsigned splitB) const;

    const CAnalysis_Parameters& GetParameters() const { return parameters; }
    const CVorura_Parameters& GetVoruraParameters() const { return voruraParameters; }
    const BootstrapOrigin& GetOrigin() const { return origin; }
    void SetOrigin(BootstrapOrigin o) { origin = std::move(o); }

private:
    unsigned numTaxa;
    unsigned numReplicates = 0;
    CAnalysis_Parameters parameters;
    CVorura_Parameters voruraParameters;
    BootstrapOrigin origin;
    std::vector<CVorura_BootstrapOfSplit> bootstrap_vec;
};

} // namespace loxa::engine

#endif
