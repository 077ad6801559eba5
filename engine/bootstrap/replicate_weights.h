#ifndef LOXA_ENGINE_BOOTSTRAP_REPLICATE_WEIGHTS_H
#define LOXA_ENGINE_BOOTSTRAP_REPLICATE_WEIGHTS_H

/**
 * @file
 * @brief How often each column of an alignment was drawn into each replicate of a batch of
 * resampled replicates.
 */

#include <cstdint>
#include <vector>

#include "engine/util/random_functions.h"

namespace loxa::engine {

/**
 * @brief The number of copies of each column in each replicate of a batch.
 *
 * A resampled replicate is a multiset of the alignment's columns; its support counts depend
 * on nothing else. The weights of a column lie together, one byte per replicate (padded to
 * Stride() bytes with zeros), so that the replicates of a column are summed in one sweep. A
 * weight above 255 (which practically never happens: the chance of a column drawn 256 times
 * is below 10^-500) is kept exactly beside the bytes, which then read 255; Exact() tells
 * whether that happened.
 */
class ReplicateWeights {
public:
    /// The most replicates of a batch, so that the counting of a split can keep the sums of
    /// every replicate of a batch at hand.
    static constexpr unsigned MAX_REPS = 256;
    /// The stride is a multiple of this many replicates.
    static constexpr unsigned STRIDE_ALIGN = 32;

    /// No column drawn, in @p numReps replicates (at most MAX_REPS; an InternalError
    /// otherwise) of @p numPos columns.
    ReplicateWeights(unsigned numPos, unsigned numReps);

    /**
     * @brief Draws @p numReps replicates of @p numPos columns from @p random: for each
     * replicate in turn, for each of its positions in turn, one column uniformly from all.
     */
    static ReplicateWeights Draw(RandomGenerator& random, unsigned numPos, unsigned numReps);

    unsigned NumPos() const { return numPos; }
    unsigned NumReps() const { return numReps; }
    /// The bytes between the weights of two columns: NumReps() rounded up to 32.
    unsigned Stride() const { return stride; }

    /// The weights of column @p c in every replicate; entries from NumReps() on are 0.
    const std::uint8_t* Column(unsigned c) const { return bytes.data() + std::size_t{c} * stride; }
    /// The largest weight of a column in a replicate, as the bytes read.
    unsigned MaxWeight() const { return maxWeight; }
    /// At least the largest weight of column @p c in any replicate, as the bytes read.
    unsigned ColumnMax(unsigned c) const { return columnMax[c]; }
    /// Whether every weight fits its byte.
    bool FitBytes() const { return exact.empty(); }
    /// The number of copies of column @p c in replicate @p r.
    unsigned Weight(unsigned c, unsigned r) const;
    /// Adds one copy of column @p c to replicate @p r.
    void Add(unsigned c, unsigned r);

    /// The columns of replicate @p r, each as often as it was drawn, in increasing order.
    std::vector<unsigned> Sources(unsigned r) const;

private:
    /// Makes @p weight the weight of column @p c in replicate @p r.
    void Store(unsigned c, unsigned r, std::uint32_t weight);

    unsigned numPos;
    unsigned numReps;
    unsigned stride;
    std::vector<std::uint8_t> bytes;
    unsigned maxWeight = 0;
    std::vector<std::uint8_t> columnMax;
    /// Every weight, once one exceeds 255.
    std::vector<std::uint32_t> exact;
};

} // namespace loxa::engine

#endif
