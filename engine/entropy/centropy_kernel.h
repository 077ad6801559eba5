#ifndef LOXA_ENGINE_ENTROPY_CENTROPY_KERNEL_H
#define LOXA_ENGINE_ENTROPY_CENTROPY_KERNEL_H

/**
 * @file
 * @brief The entropy of one tree over every position of the alignment.
 */

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace loxa::engine {

class CEntropyTerms;
struct EntropyAlignment;
struct ScoringPlan;
struct TreeTopology;

/**
 * @brief Scores trees against one alignment; one kernel per thread, since it keeps its
 * scratch space from tree to tree.
 *
 * The positions are taken in blocks. In each block the symbol counts of every inner node
 * are the sums of its children's counts (a leaf adds one for its symbol), and the counts of
 * a clade's complement are the tree's totals minus the clade's, so no clade is counted from
 * its taxa. Each side's entropy is summed over the positions in their order, and the sides
 * in the order of the plan, so that the result does not depend on the block size.
 */
class CEntropyKernel {
public:
    /// A kernel for @p alignment with the terms @p terms (for its number of taxa); both must
    /// outlive it.
    CEntropyKernel(const EntropyAlignment& alignment, const CEntropyTerms& terms);

    /**
     * @brief Sums the entropies of the sides [@p first, @p last) of @p plan over every
     * position into @p sums[first .. last), which must exist.
     *
     * All inner nodes are counted whatever the range, so that the sides of one tree can be
     * shared out among kernels. @p positionsDone, when set, is told the number of positions
     * of each block as the block is done (every position once in all).
     * @return the positions at which those of the sides that are special show four
     * different letters.
     */
    unsigned SumSides(const TreeTopology& topology, const ScoringPlan& plan, std::size_t first,
                      std::size_t last, std::vector<double>& sums,
                      const std::function<void(unsigned)>& positionsDone = {});

    /**
     * @brief The entropy of a tree from the sums of all sides of its plan: the sums added in
     * the order of the plan and, for an unrooted plan, CORRECTION_SPECIALFOURSPLITSPOSITIONS
     * for each of its @p fours four-letter positions.
     */
    static double Total(const ScoringPlan& plan, const std::vector<double>& sums, unsigned fours);

private:
    /// Counts the symbols of every inner node at the positions [begin, begin + len).
    void CountBlock(const TreeTopology& topology, unsigned begin, unsigned len);
    /// Adds the entropies of the sides [@p first, @p last) of @p plan at the block's
    /// positions to @p sums; returns the number of positions with four different letters on
    /// special sides. @p fixedCategories is the number of categories, or 0 when it is not
    /// fixed.
    template <unsigned fixedCategories>
    unsigned AddSides(const TreeTopology& topology, const ScoringPlan& plan, std::size_t first,
                      std::size_t last, unsigned len, std::vector<double>& sums) const;
    /// Adds the entropies of one side at the block's positions to @p sum; returns the number
    /// of positions with four different letters when @p special.
    template <bool complement, unsigned fixedCategories>
    unsigned AddSide(const std::uint16_t* clade, const std::uint16_t* total, unsigned numTaxa,
                     unsigned len, bool special, double& sum) const;

    const EntropyAlignment& alignment;
    const CEntropyTerms& terms;
    /// Count slots per node and position: one per symbol, and one that stays 0 and stands
    /// for the missing symbol of data without one.
    unsigned slots;
    unsigned zeroSlot;
    /// Positions per block.
    unsigned block = 0;
    /// Where the counts of each category and of the missing symbol begin in a node's counts.
    std::vector<std::size_t> categoryOffsets;
    std::size_t missingOffset = 0;
    /// For each inner node: slots rows of block counts.
    std::vector<std::uint16_t> counts;
    std::vector<unsigned> cladeSize;
};

} // namespace loxa::engine

#endif
