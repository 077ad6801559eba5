/*
 * Sums the entropies of the alignment positions for the scored sides of a tree. SumSides() goes
 * through the positions in blocks: CountBlock() counts the symbols below every node, then
 * AddSides() hands each requested side to AddSide(), which turns counts into entropies. The
 * counts, the block size and the offsets are shared members that SumSides() sets up first, so one
 * kernel object can serve only one such call at a time. Total() finally joins the sums of the
 * sides.
 */
#include "engine/entropy/centropy_kernel.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "engine/entropy/centropy_terms.h"
#include "engine/entropy/ctree.h"
#include "engine/entropy/entropy_alignment.h"
#include "engine/entropy/scoring_plan.h"

namespace loxa::engine {

namespace {

/// The counts of one block of positions should stay in the second-level cache.
constexpr std::size_t BLOCK_BYTES = 128 * 1024;
constexpr unsigned MIN_BLOCK = 16;
constexpr unsigned MAX_BLOCK = 256;

} // namespace

// There is one slot more than there are symbols. Cells hold indices below numSymbols, so nothing
// is ever counted in the extra slot and it reads as zero.
CEntropyKernel::CEntropyKernel(const EntropyAlignment& param_alignment,
                               const CEntropyTerms& param_terms)
    : alignment(param_alignment), terms(param_terms), slots(param_alignment.numSymbols + 1),
      zeroSlot(param_alignment.numSymbols) {}

// The count of symbol s at block position j lies at s * block + j within a node's part; with a
// block of 96, symbol 2 at position 5 is entry 197. An inner child must come before its parent in
// topology.nodes, because its counts for this block are added as they stand.
void CEntropyKernel::CountBlock(const TreeTopology& topology, unsigned begin, unsigned len) {
    const std::size_t nodeSize = std::size_t{slots} * block;
    for (std::size_t v = 0; v < topology.nodes.size(); ++v) {
        std::uint16_t* c = &counts[v * nodeSize];
        std::fill(c, c + nodeSize, std::uint16_t{0});
        const TreeTopology::Node& node = topology.nodes[v];
        for (unsigned i = node.first; i < node.first + node.count; ++i) {
            const unsigned child = topology.children[i];
            if (child & TreeTopology::LEAF) {
                const chartype* cells = alignment.rows[child & ~TreeTopology::LEAF] + begin;
                for (unsigned j = 0; j < len; ++j) ++c[cells[j] * block + j];
            } else {
                const std::uint16_t* d = &counts[child * nodeSize];
                // The whole stride is added even in a short last block; the columns from len on
                // are zero.
                for (std::size_t k = 0; k < nodeSize; ++k) c[k] += d[k];
            }
        }
    }
}

// Adds the entropies of one side to sum and returns its number of special positions, 0 unless
// special is set. The complement's counts are not stored but taken as total minus clade. A
// fixedCategories of 0 means that the number is read at run time.
template <bool complement, unsigned fixedCategories>
unsigned CEntropyKernel::AddSide(const std::uint16_t* clade, const std::uint16_t* total,
                                 unsigned numTaxa, unsigned len, bool special, double& sum) const {
    const auto count = [&](std::size_t at) -> unsigned {
        return complement ? total[at] - clade[at] : clade[at];
    };
    const unsigned numCategories =
        fixedCategories ? fixedCategories : static_cast<unsigned>(alignment.categories.size());
    // Several positions at a time keep the divisions of different positions in flight; the
    // entropies are still added one after the other, in position order. A position without
    // data has only zero terms (row 0 of the terms is zero): its entropy is 0 and adds
    // nothing, as if it were skipped.
    constexpr unsigned LANES = 4;
    double s = sum;
    unsigned j = 0;
    const auto group = [&]<unsigned lanes>(std::integral_constant<unsigned, lanes>) {
        std::array<unsigned, lanes> k;
        std::array<double, lanes> t{};
        // k is the number of taxa of this side that have data here: 10 taxa with 3 missing give 7.
        for (unsigned l = 0; l < lanes; ++l) k[l] = numTaxa - count(missingOffset + j + l);
        for (unsigned c = 0; c < numCategories; ++c)
            for (unsigned l = 0; l < lanes; ++l)
                t[l] += terms.Row(k[l])[count(categoryOffsets[c] + j + l)];
        // The max() keeps the division defined when k is 0.
        for (unsigned l = 0; l < lanes; ++l)
            s += -t[l] / std::max(k[l], 1u) * terms.Correction(k[l]);
    };
    // A len of 10 runs as two groups of four and two single positions.
    for (; j + LANES <= len; j += LANES) group(std::integral_constant<unsigned, LANES>{});
    for (; j < len; ++j) group(std::integral_constant<unsigned, 1>{});
    sum = s;
    if (!special) return 0;
    unsigned fours = 0;
    // Counts the positions where exactly four letters occur once each on this side. Letter counts
    // 1, 1, 1, 1 qualify; 2, 1, 1, 1 do not.
    for (j = 0; j < len; ++j) {
        unsigned ones = 0;
        for (unsigned l = 0; l < alignment.numLetters; ++l) ones += count(l * block + j) == 1;
        fours += ones == 4;
    }
    return fours;
}

template <unsigned fixedCategories>
unsigned CEntropyKernel::AddSides(const TreeTopology& topology, const ScoringPlan& plan,
                                  std::size_t first, std::size_t last, unsigned len,
                                  std::vector<double>& sums) const {
    const std::size_t nodeSize = std::size_t{slots} * block;
    // The root must be the last node: its counts and its clade size stand for all taxa. With 10
    // taxa, the complement of a clade of 3 has 7.
    const std::uint16_t* total = &counts[(topology.nodes.size() - 1) * nodeSize];
    const unsigned numTaxa = cladeSize.back();
    unsigned fours = 0;
    for (std::size_t i = first; i < last; ++i) {
        const ScoredSide& side = plan.sides[i];
        const std::uint16_t* clade = &counts[side.node * nodeSize];
        const unsigned k = cladeSize[side.node];
        fours += side.complement
                     ? AddSide<true, fixedCategories>(clade, total, numTaxa - k, len, side.special,
                                                      sums[i])
                     : AddSide<false, fixedCategories>(clade, total, k, len, side.special, sums[i]);
    }
    return fours;
}

unsigned CEntropyKernel::SumSides(const TreeTopology& topology, const ScoringPlan& plan,
                                  std::size_t first, std::size_t last, std::vector<double>& sums,
                                  const std::function<void(unsigned)>& positionsDone) {
    const std::size_t numNodes = topology.nodes.size();
    const std::size_t perPosition = numNodes * slots * sizeof(std::uint16_t);
    // Rounds down to a multiple of MIN_BLOCK. With 100 nodes and 6 slots a position takes 1200
    // bytes, 131072 / 1200 gives 109, and the block becomes 96. For large trees MIN_BLOCK wins,
    // and the counts may then exceed BLOCK_BYTES.
    block = static_cast<unsigned>(
                std::clamp<std::size_t>(BLOCK_BYTES / perPosition, MIN_BLOCK, MAX_BLOCK)) /
            MIN_BLOCK * MIN_BLOCK;
    counts.resize(numNodes * slots * block);
    cladeSize.resize(numNodes);
    for (std::size_t v = 0; v < numNodes; ++v) cladeSize[v] = topology.taxa[v].count();
    // Only the entries first to last - 1 are reset and written, so separate ranges of sides can be
    // summed by separate calls.
    std::fill(sums.begin() + first, sums.begin() + last, 0.0);

    // Without a missing symbol the always-zero slot is read instead, and every taxon counts as
    // having data.
    const unsigned missing =
        alignment.missingIndex < alignment.numSymbols ? alignment.missingIndex : zeroSlot;
    missingOffset = std::size_t{missing} * block;
    // The offsets depend on block, which can change with the tree, so they are rebuilt on each
    // call.
    categoryOffsets.clear();
    for (const unsigned c : alignment.categories) categoryOffsets.push_back(std::size_t{c} * block);

    unsigned fours = 0;
    for (unsigned begin = 0; begin < alignment.numPos; begin += block) {
        // 250 positions in blocks of 96 give lengths 96, 96 and 58.
        const unsigned len = std::min(block, alignment.numPos - begin);
        CountBlock(topology, begin, len);
        // Nucleotides have four or five categories: loops of a known length.
        switch (categoryOffsets.size()) {
        case 4:
            fours += AddSides<4>(topology, plan, first, last, len, sums);
            break;
        case 5:
            fours += AddSides<5>(topology, plan, first, last, len, sums);
            break;
        default:
            fours += AddSides<0>(topology, plan, first, last, len, sums);
        }
        if (positionsDone) positionsDone(len);
    }
    return fours;
}

// Needs the sums of all sides and the fours added up over all ranges; the fours matter only for an
// unrooted plan.
double CEntropyKernel::Total(const ScoringPlan& plan, const std::vector<double>& sums,
                             unsigned fours) {
    double entropy = 0;
    for (const double s : sums) entropy += s;
    if (plan.unrooted) entropy += fours * CORRECTION_SPECIALFOURSPLITSPOSITIONS;
    return entropy;
}

} // namespace loxa::engine
