#ifndef LOXA_ENGINE_SUPPORT_SUPPORT_KERNEL_H
#define LOXA_ENGINE_SUPPORT_SUPPORT_KERNEL_H

/**
 * @file
 * @brief The evaluation of splits: which positions support their ingroups and outgroups,
 * and how.
 */

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/taxon_set.h"
#include "engine/support/split_supporting_positions_record.h"
#include "engine/support/support_index.h"
#include "engine/support/support_simd.h"
#include "engine/support/support_types.h"

namespace loxa::engine {

/// One split to evaluate: its ingroup (its outgroup is the rest of the taxa) and the record
/// whose counts it adds to.
struct SupportTask {
    const TaxonSet* ingroup;
    splitSupportingPositionsRecord* record;
};

/// Bounds on the memory of a split-support kernel; results do not depend on them.
struct SupportKernelBounds {
    /**
     * @brief The most hits the splits of a batch collect together. A split whose hits would
     * exceed them (as when a side of a taxon or two is met by most letter sets) is evaluated
     * again on its own, its hits applied as they are found.
     */
    std::size_t batchHits = std::size_t{1} << 22;
    /// The most match vectors of the filter held at a time; larger sides are filtered in
    /// blocks of this many positions, computing them again for the withdrawals.
    std::size_t matchBlock = std::size_t{1} << 18;
};

/**
 * @brief Evaluates splits, a batch at a time, in time proportional to the splits map entries
 * of the sizes their thresholds admit and to the positions that support them.
 *
 * The final statuses do not depend on the order in which map entries are met
 * (ApplyQualifyingLetter), so only the entries whose size lies in the window of a side are
 * read, 256 at a time from the chunks of SupportIndex. For each chunk and each split of the
 * batch that reads it, the rows of the taxa of the split's smaller side are summed into
 * bit-sliced counters and compared with the bounds of that size; the chunk stays in the
 * cache while the batch's splits are tested against it. The qualifying entries (hits) of a
 * split then set the statuses of the positions they touch, four bits per position (two per
 * side), with a bit per word of statuses that holds any; the words marked are read in
 * position order into the columns, and only the columns are read by the sequence-similarity
 * filter and by the counting. The working set per split thus stays near the positions it
 * touches, not the whole alignment.
 *
 * The statuses are a per-position result kept apart from the counting, so that counts can be
 * formed from them in other ways (for instance weighted per position).
 *
 * The results equal those of ComputeSupportingPos_reference() (support_reference.h) for
 * every split. A kernel serves one thread; kernels on the same index may run in parallel.
 */
class CSupportKernel {
public:
    /// Splits whose chunks are tested together.
    static constexpr unsigned BATCH = 128;

    /// A kernel on @p data; @p index must be made from the same data and outlive it.
    CSupportKernel(const SupportData& data, const SupportIndex& index,
                   const SupportSimd& simd = SupportSimd::Best(),
                   SupportKernelBounds bounds = SupportKernelBounds());

    /**
     * @brief Evaluates one split; its statuses stay available to CopyStatuses().
     * @p refSplit_inv must be the complement of @p refSplit on the taxa: the outgroup is
     * taken to be the taxa outside @p refSplit.
     */
    void Evaluate(const SupportParameters& par, const TaxonSet& refSplit,
                  const TaxonSet& refSplit_inv, splitSupportingPositionsRecord* psupPosRec);
    /**
     * @brief Evaluates every task and adds its counts to its record; the statuses of the last
     * task stay available to CopyStatuses().
     *
     * Tasks whose smaller sides have similar sizes read the same chunks, so a caller gains by
     * handing them over together.
     */
    void EvaluateBatch(const SupportParameters& par, std::span<const SupportTask> tasks);

    /// Writes the status of every position of the last evaluation into the two arrays.
    void CopyStatuses(SplitSupPosEnum* DoesPosSupSplit_Ig,
                      SplitSupPosEnum* DoesPosSupSplit_Og) const;

private:
    /// A qualifying entry of a split: its first pair, and as flags the sides for which it
    /// qualifies and whether its set holds all or none of the taxa of each side.
    struct Hit {
        std::uint32_t firstPair;
        std::uint32_t flags;
    };
    static constexpr unsigned HIT_IG = 1;
    static constexpr unsigned HIT_OG = 2;
    /// The flags of the equalities a chunk test finds, in the order of LaneTest::equalTo.
    static constexpr unsigned HIT_ALL_IG = 4;
    static constexpr unsigned HIT_ALL_OG = 8;
    static constexpr unsigned HIT_NO_IG = 16;
    static constexpr unsigned HIT_NO_OG = 32;

    /// A split of the batch under evaluation.
    struct Job {
        std::uint64_t ingroup[SIMD_WORDS];
        std::uint64_t outgroup[SIMD_WORDS];
        SupportThresholds th;
        /// Whether the ingroup is the smaller side, whose taxa are counted.
        bool countIg;
        /// The counted taxa are rows[firstRow .. firstRow + numRows - 1].
        std::size_t firstRow;
        unsigned numRows;
        /// The sizes of map entries that may qualify for a side.
        unsigned minSize;
        unsigned maxSize;
        std::vector<Hit> hits;
        /// Whether the split's hits were dropped to keep the batch within its bound.
        bool overflowed;
    };

    /**
     * @brief A position that supports a side, once however many sides it supports: its
     * position and each side's status as a nibble (the low two bits the SplitSupPosEnum value,
     * 0 when it does not support the side, bit 2 set when the filter withdraws it).
     */
    struct Column {
        std::uint32_t position;
        std::uint8_t igState;
        std::uint8_t ogState;
    };

    /// The sides, as the place of their two status bits among a position's four.
    static constexpr unsigned IG_SIDE = 0;
    static constexpr unsigned OG_SIDE = 2;
    /// Positions per word of statuses, and words of statuses per bit of usedWords.
    static constexpr unsigned POSITIONS_PER_WORD = 16;
    static constexpr unsigned WORDS_PER_USED_BIT = 64;

    void Prepare(const SupportParameters& par, const SupportTask& task, Job& job);
    /// The test of @p job on the entries of size @p s; false when none may qualify.
    bool TestFor(const Job& job, unsigned s, LaneTest& test) const;
    /// Finds the hits of every job of the batch; with @p apply (one job) applies them at once.
    void Scan(std::span<Job> jobs, bool apply);
    /// Applies a job's hits, filters and counts.
    void Finish(const SupportParameters& par, const Job& job, splitSupportingPositionsRecord* rec);
    /// Evaluates a job on its own, applying hits as they are found.
    void EvaluateAlone(const SupportParameters& par, Job& job, splitSupportingPositionsRecord* rec);
    /// Clears the statuses that hits set and LayOutColumns() has not read.
    void Reset();
    /// Calls @p visit with the index of every word of statusWords that usedWords marks.
    template <class Visit> void ForEachUsedWord(const Visit& visit) const {
        for (std::size_t u = 0; u < usedWords.size(); ++u)
            for (std::uint64_t x = usedWords[u]; x; x &= x - 1)
                visit(u * WORDS_PER_USED_BIT + static_cast<unsigned>(std::countr_zero(x)));
    }
    /// Sets the statuses of the positions of @p hit's entry on the sides it qualifies for.
    void ApplyHit(const Job& job, const Hit& hit);
    /// Combines the status of a qualifying letter into position @p p's on @p side.
    void Mark(std::uint32_t p, unsigned side, bool coversSide, bool binary);
    /// Sets the statuses of every hit of @p job.
    void ApplyHits(const Job& job);
    /// The taxa of @p group with missing data at position @p p.
    unsigned MissingIn(std::uint32_t p, const std::uint64_t* group) const;
    /// Filters and counts the statuses that the hits of @p job set.
    void Conclude(const SupportParameters& par, const Job& job,
                  splitSupportingPositionsRecord* psupPosRec);
    /// Lays out the columns from the statuses set, and clears them.
    void LayOutColumns();
    /**
     * @brief The consensus method on the positions of both sides: on the ingroup's, the
     * ingroup taxa against the outgroup's consensus with MaxSimIgToOg and the outgroup taxa
     * against the ingroup's with MaxSimOgToIg; on the outgroup's, the other way round. The
     * match vector of a position is the same for both sides, so a position that supports both
     * is read once.
     */
    void FilterByConsensus(const SupportParameters& par, const Job& job);
    /// The pairwise method on the columns [@p first, @p last) of @p side: every ingroup
    /// taxon against every outgroup taxon with the share @p limit.
    void FilterPairwise(std::size_t first, std::size_t last, unsigned side, const Job& job,
                        double limit);
    /// Marks withdrawn, from column @p first on, the ingroup statuses of the ingroup's columns
    /// (below @p igEnd) whose match vector (in matchWords) meets @p igExceeding, and the
    /// outgroup statuses of the outgroup's (from @p ogBegin on) that meet @p ogExceeding;
    /// null for none.
    void Withdraw(std::size_t first, std::size_t count, std::size_t igEnd, std::size_t ogBegin,
                  const std::uint64_t* igExceeding, const std::uint64_t* ogExceeding);
    void Count(splitSupportingPositionsRecord* psupPosRec) const;

    SupportData data;
    const SupportIndex& index;
    const SupportSimd& simd;
    SupportKernelBounds bounds;
    unsigned numTaxa;
    /// The taxa of the analysis, SIMD_WORDS words.
    std::uint64_t taxaMask[SIMD_WORDS];
    unsigned numPos;
    /// Four bits per position of the alignment, the statuses that the hits set: the
    /// ingroup's in the low two (IG_SIDE), the outgroup's in the high two (OG_SIDE).
    std::vector<std::uint64_t> statusWords;
    /// A bit per word of statusWords that may hold a status.
    std::vector<std::uint64_t> usedWords;
    std::vector<Job> jobs;
    /// The hits the jobs of the batch hold.
    std::size_t batchHits = 0;
    std::vector<std::uint16_t> rows;
    std::vector<LaneTest> tests;
    std::vector<unsigned> testJob;
    std::vector<LaneResult> results;
    /// The hits of one chunk for a split whose hits are applied at once.
    Hit chunkHits[SupportIndex::LANES];
    /// The positions of the last evaluation, each part in position order: the ingroup's
    /// only, then those of both sides, then the outgroup's only. The ingroup's columns are
    /// [0, igColumns), the outgroup's [igOnlyColumns, columns.size()).
    std::vector<Column> columns;
    std::size_t igOnlyColumns = 0;
    std::size_t igColumns = 0;
    /// Room for the columns of both sides and of the outgroup only, while laying out.
    std::vector<Column> sharedColumns;
    std::vector<Column> ogOnlyColumns;
    /// Per column: the taxa of each group that carry the other group's consensus letter
    /// there, SIMD_WORDS words each.
    std::vector<std::uint64_t> matchWords;
    /// The letter sets of one position, SIMD_WORDS words per code.
    std::vector<std::uint64_t> letterSets;
    /// Per pair of an ingroup and an outgroup taxon: matching positions, then whether their
    /// matches are withdrawn.
    std::vector<std::uint32_t> pairMatches;
    std::vector<std::uint8_t> pairExceeds;
    /// The letter code of every taxon at one position (NO_LETTER for none), then the same with
    /// the ingroup first.
    std::vector<chartype> cells;
    std::vector<chartype> column;
    std::vector<unsigned> order;
};

} // namespace loxa::engine

#endif
