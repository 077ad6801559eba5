#ifndef LOXA_ENGINE_SUPPORT_SUPPORT_KERNEL_H
#define LOXA_ENGINE_SUPPORT_SUPPORT_KERNEL_H

/**
 * @file
 * @brief The evaluation of one split: which positions support its ingroup and its outgroup,
 * and how.
 */

#include <cstdint>
#include <vector>

#include "engine/core/analysis_types.h"
#include "engine/core/csequences.h"
#include "engine/core/cvorura_parameters.h"
#include "engine/core/taxon_set.h"
#include "engine/splits/csplits.h"
#include "engine/support/split_supporting_positions_record.h"

namespace loxa::engine {

/// What the evaluation of a split reads: the alignment, its splits and its symbol counts.
struct SupportData {
    const CSequences* seq;
    const CSplits* splits;
    /// Indices below it are letters.
    unsigned numDistCharacters;
    /// Every cell of the alignment is below it.
    unsigned numSymbols;
    /// The taxa of the alignment: every split and complement evaluated lies within it.
    TaxonSet taxonMask;
};

/**
 * @brief Read-only tables of an alignment that every kernel on it shares.
 *
 * The splits map entries transposed, in blocks of 64 entries of one size: a split's
 * similarity to 64 entries at a time is then a bit-sliced sum of one word per taxon of its
 * smaller side. Within the entries of one size the words of a taxon are contiguous, block
 * after block, so that a split reads only the words of its own taxa, in sequence.
 *
 * Per position: the splits map entries of its letters (the map lists positions per entry,
 * the sequence-similarity filter needs the letters per position), the number of taxa with
 * missing data and whether the position is binary.
 */
struct SupportTables {
    explicit SupportTables(const SupportData& data);

    unsigned numTaxa;
    /// The word of taxon t in block b, of size s, is blockBits[sizeWord[s] + t * n + b -
    /// sizeBlock[s]] with n = sizeBlock[s + 1] - sizeBlock[s] blocks of that size; its bit j
    /// is set when taxon t is in the set of entry blockFirst[b] + j.
    std::vector<std::uint64_t> blockBits;
    std::vector<std::size_t> sizeWord;
    /// The first entry of each block and the bits of the lanes that hold an entry.
    std::vector<std::uint32_t> blockFirst;
    std::vector<std::uint64_t> blockValid;
    /// The blocks of the entries of size s are sizeBlock[s] .. sizeBlock[s + 1] - 1.
    std::vector<std::uint32_t> sizeBlock;

    /// The words of a taxon set that hold taxa.
    unsigned numWords;
    /// The letters of position p are the letters letterStart[p] .. letterStart[p + 1] - 1.
    std::vector<std::uint32_t> letterStart;
    /// The taxon set of each letter, numWords words each.
    std::vector<std::uint64_t> letterWords;
    /// The symbol index of each letter.
    std::vector<chartype> letterSymbol;
    /// The number of taxa with missing data at each position.
    std::vector<std::uint16_t> numMissing;
    /// Per position: exactly two letters and no missing data.
    std::vector<std::uint8_t> binary;
};

/// The parameters an evaluation runs with.
struct SupportParameters {
    CVorura_Parameters vorura;
    /// The global consensus threshold, used by the consensus filter.
    double consensusThreshold;

    /// Whether the sequence-similarity filter runs.
    bool FilterOn() const {
        return vorura.max_sim_ing_to_outg < 1 || vorura.max_sim_outg_to_ing < 1;
    }
};

/**
 * @brief How many taxa a letter must or may cover on each side of a split.
 *
 * The constants 0.9999999999 and 1e-10 absorb the rounding of the products, so that a share
 * that is an integer in exact arithmetic gives that integer.
 */
struct SupportThresholds {
    unsigned NumTaxaInIg;
    unsigned NumTaxaInOg;
    /// Ingroup side: the letter covers at least Ig_minSimiInIg ingroup taxa and at most
    /// Ig_maxSimiInOg outgroup taxa, which also bounds the outgroup taxa with missing data.
    unsigned Ig_minSimiInIg;
    unsigned Ig_maxSimiInOg;
    /// Outgroup side: the letter covers at least Og_minSimiInIg outgroup taxa and at most
    /// Og_maxSimiInOg ingroup taxa, which also bounds the ingroup taxa with missing data.
    unsigned Og_minSimiInIg;
    unsigned Og_maxSimiInOg;

    static SupportThresholds For(unsigned numTaxaInIg, unsigned numTaxaInOg,
                                 const CVorura_Parameters& par);
};

/**
 * @brief The status that a qualifying letter gives a position on one side.
 *
 * A letter that covers the whole side makes the position binary or asymmetric, overwriting
 * an earlier status (at most one letter of a position covers a whole side); a letter that
 * covers the side only in part makes it inhomogeneous unless it already has a status. The
 * final statuses therefore do not depend on the order in which letters are met.
 */
inline void ApplyQualifyingLetter(SplitSupPosEnum& status, bool coversSide, bool binary) {
    if (coversSide)
        status = binary ? BiPosForSplit : AsymPosForSplit;
    else if (status == NotSupPosForSplit)
        status = InhomIgForSplit;
}

/**
 * @brief Evaluates splits one after the other, each in time proportional to the splits map
 * entries of the sizes its thresholds admit and to the positions that support it.
 *
 * The final statuses do not depend on the order of the map entries (ApplyQualifyingLetter),
 * so only the entries whose size lies in the window of a side are read, 64 at a time from
 * the transposed map of SupportTables: one word per taxon of the split's smaller side is
 * added into bit-sliced counters, and the counts are compared with the bounds of the size in
 * bit-sliced form. The statuses live in arrays of one entry per position that stay
 * NotSupPosForSplit outside the positions touched by the last evaluation; those are listed,
 * reset at the next evaluation, and are the only ones that the sequence-similarity filter
 * and the counting look at. The filter reads the letter sets of those positions only.
 *
 * The results equal those of ComputeSupportingPos_reference() (support_reference.h) for
 * every split. One kernel serves one thread; kernels on the same tables may run in parallel.
 */
class CSupportKernel {
public:
    /// A kernel on @p data; @p tables must be made from the same data and outlive it.
    CSupportKernel(const SupportData& data, const SupportTables& tables);

    /**
     * @brief Evaluates the split @p refSplit with the complement @p refSplit_inv (within the
     * taxon mask) and adds its counts to @p psupPosRec.
     */
    void Evaluate(const SupportParameters& par, const TaxonSet& refSplit,
                  const TaxonSet& refSplit_inv, splitSupportingPositionsRecord* psupPosRec);

    /// Writes the status of every position of the last evaluation into the two arrays.
    void CopyStatuses(SplitSupPosEnum* DoesPosSupSplit_Ig,
                      SplitSupPosEnum* DoesPosSupSplit_Og) const;

private:
    /// One side of the split under evaluation.
    struct Side {
        std::vector<SplitSupPosEnum> status;
        /// The positions whose status is not NotSupPosForSplit.
        std::vector<std::uint32_t> touched;
        /// The consensus of the outgroup and of the ingroup at the touched positions.
        std::vector<chartype> consensusOfOg;
        std::vector<chartype> consensusOfIg;
    };

    /// Finds the letter sets that qualify for either side and applies them.
    void ScanEntries(const SupportThresholds& th, const TaxonSet& refSplit,
                     const TaxonSet& refSplit_inv);
    /// Applies the letters of map entry @p e to @p side; @p otherSet is the other side's set.
    void ApplyEntry(std::uint32_t e, unsigned sideSim, unsigned otherSim, unsigned sideSize,
                    unsigned otherSize, unsigned maxOther, const TaxonSet& otherSet, Side& side);
    void Filter(const SupportParameters& par, const TaxonSet& refSplit);
    /**
     * @brief The consensus method on @p side's positions: ingroup taxa against the outgroup's
     * consensus with the share @p igLimit, outgroup taxa against the ingroup's consensus with
     * @p ogLimit.
     *
     * At each position the taxa that carry the other group's consensus letter form one set,
     * read off the letter sets; the sets are summed per taxon in bit-sliced counters.
     */
    void FilterByConsensus(Side& side, double igLimit, double ogLimit, double threshold);
    /// The pairwise method on @p side's positions: every ingroup taxon against every
    /// outgroup taxon with the share @p limit.
    void FilterPairwise(Side& side, double limit);
    void Count(splitSupportingPositionsRecord* psupPosRec) const;

    SupportData data;
    const SupportTables& tables;
    unsigned numTaxa;
    Side ig;
    Side og;
    /// The taxa of the smaller side of the split under evaluation.
    std::vector<unsigned> countedTaxa;
    /// The words of the ingroup and of the outgroup that hold taxa.
    std::uint64_t ingroup[TaxonSet::WORDS];
    std::uint64_t outgroup[TaxonSet::WORDS];
    unsigned numTaxaInIg = 0;
    /// The rows of the ingroup, then those of the outgroup.
    std::vector<unsigned> order;
    /// Per position of a side: the taxa that match the other group's consensus there,
    /// numWords words each.
    std::vector<std::uint64_t> matchWords;
    /// Bit-sliced counters, one per taxon: slice k (numWords words) holds bit k of every
    /// taxon's count.
    std::vector<std::uint64_t> sliceWords;
    /// Per pair of an ingroup and an outgroup taxon: matching positions, then whether their
    /// matches are withdrawn.
    std::vector<std::uint32_t> pairMatches;
    std::vector<chartype> pairExceeds;
    /// The letter of every taxon at one position (numDistCharacters for none), then the same
    /// in the order of order.
    std::vector<chartype> cells;
    std::vector<chartype> column;
    /// The letter counts of one position in the ingroup, then in the outgroup.
    std::vector<unsigned> counts;
};

} // namespace loxa::engine

#endif
