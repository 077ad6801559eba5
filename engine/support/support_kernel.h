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
 * split then list the positions they touch on each side, with the status each letter gives;
 * a bit per position and side tells which positions both sides touched, and only the
 * positions listed are read by the sequence-similarity filter and by the counting. The
 * working set per split thus stays near the positions it touches, not the whole alignment.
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
    /// A qualifying entry of a split: its first pair, the taxa of its set in the ingroup and
    /// in the outgroup (9 bits each) and the sides for which it qualifies (HIT_IG, HIT_OG).
    struct Hit {
        std::uint32_t firstPair;
        std::uint32_t counts;
        unsigned InIg() const { return counts & 0x1FF; }
        unsigned InOg() const { return counts >> 9 & 0x1FF; }
        unsigned Sides() const { return counts >> 18; }
    };
    static constexpr unsigned HIT_IG = 1;
    static constexpr unsigned HIT_OG = 2;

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
        /// Whether a position may have several qualifying letters for one side: only when a
        /// side's letters need cover at most half of its group (noise of one half or more).
        bool severalPerSide;
    };

    /// A position whose status a side set: its letters, the code and the number of taxa in
    /// the side's own group of a letter that set it, and the status as a nibble (the low two
    /// bits the SplitSupPosEnum value, bit 2 set when the filter withdraws it).
    struct Touch {
        std::uint32_t position;
        std::uint32_t letters;
        std::uint16_t ownCount;
        std::uint8_t code;
        std::uint8_t state;
    };

    /**
     * @brief A position that supports a side, once however many sides it supports: its
     * letters; for each side, the code and the taxa in that side's group of a letter that
     * set its status (0 taxa when it does not support the side); and each side's status
     * (a status nibble, 0 for none), which the filter marks withdrawn.
     */
    struct Column {
        std::uint32_t position;
        std::uint32_t letters;
        std::uint16_t igCount;
        std::uint16_t ogCount;
        std::uint8_t igCode;
        std::uint8_t ogCode;
        std::uint8_t igState;
        std::uint8_t ogState;
    };

    /// One side of the split under evaluation: the positions whose status it set.
    struct Side {
        std::vector<Touch> touched;
        /// The side's bit of a position's two in touchedBits.
        unsigned bit;
    };

    void Prepare(const SupportParameters& par, const SupportTask& task, Job& job);
    /// The test of @p job on the entries of size @p s; false when none may qualify.
    bool TestFor(const Job& job, unsigned s, LaneTest& test) const;
    /// Finds the hits of every job of the batch; with @p apply (one job) applies them at once.
    void Scan(std::span<Job> jobs, bool apply);
    /// Applies a job's hits, filters and counts.
    void Finish(const SupportParameters& par, const Job& job, splitSupportingPositionsRecord* rec);
    /// Evaluates a job on its own, applying hits as they are found.
    void EvaluateAlone(const SupportParameters& par, Job& job, splitSupportingPositionsRecord* rec);
    void Reset();
    /// Sets the statuses of the positions of @p hit's entry on the sides it qualifies for.
    void ApplyHit(const Job& job, const Hit& hit);
    void Mark(Side& side, const SupportIndex::Pair& pair, unsigned ownCount, bool coversSide,
              bool binary);
    /// Sets the statuses of every hit of @p job.
    void ApplyHits(const Job& job);
    /// The taxa of @p group with missing data at position @p p.
    unsigned MissingIn(std::uint32_t p, const std::uint64_t* group) const;
    /// Merges the touches of a position on one side, when a side may have several.
    void Settle(Side& side);
    /// Filters and counts the statuses that the hits of @p job set.
    void Conclude(const SupportParameters& par, const Job& job,
                  splitSupportingPositionsRecord* psupPosRec);
    /// Lays out the columns from the positions touched.
    void LayOutColumns();
    /**
     * @brief The consensus method on the positions of both sides: on the ingroup's, the
     * ingroup taxa against the outgroup's consensus with MaxSimIgToOg and the outgroup taxa
     * against the ingroup's with MaxSimOgToIg; on the outgroup's, the other way round. The
     * match vector of a position is the same for both sides, so a position that supports both
     * is read once.
     */
    void FilterByConsensus(const SupportParameters& par, const Job& job);
    /// The pairwise method on @p side's positions: every ingroup taxon against every
    /// outgroup taxon with the share @p limit.
    void FilterPairwise(Side& side, const Job& job, double limit);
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
    /// The bits of a position number, for sorting by positions.
    unsigned positionBits;
    Side ig;
    Side og;
    /// Two bits per position of the alignment, for the ingroup and the outgroup: whether
    /// the side touched it. Both bits of a position lie in one word.
    std::vector<std::uint64_t> touchedBits;
    bool Touched(const Side& side, std::uint32_t p) const {
        return touchedBits[p / 32] & TouchedBit(side, p);
    }
    std::uint64_t& TouchedWord(std::uint32_t p) { return touchedBits[p / 32]; }
    static std::uint64_t TouchedBit(const Side& side, std::uint32_t p) {
        return std::uint64_t{1} << (2 * (p % 32) + side.bit);
    }
    std::vector<Job> jobs;
    /// The hits the jobs of the batch hold.
    std::size_t batchHits = 0;
    std::vector<std::uint16_t> rows;
    std::vector<LaneTest> tests;
    std::vector<unsigned> testJob;
    std::vector<LaneResult> results;
    /// The hits of one chunk for a split whose hits are applied at once.
    Hit chunkHits[SupportIndex::LANES];
    /// The positions of the last evaluation: the ingroup's only, then those of both sides,
    /// then the outgroup's only; the ingroup's only are the first igOnlyColumns.
    std::vector<Column> columns;
    std::size_t igOnlyColumns = 0;
    /// The touches of the positions of both sides, each side's sorted by position, and room
    /// for sorting.
    std::vector<Touch> sharedIg;
    std::vector<Touch> sharedOg;
    std::vector<Touch> sortRoom;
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
