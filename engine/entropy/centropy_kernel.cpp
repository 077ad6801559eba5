#include "engine/entropy/centropy_kernel.h"

#include <algorithm>
#include <array>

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

CEntropyKernel::CEntropyKernel(const EntropyAlignment& param_alignment,
                               const CEntropyTerms& param_terms)
    : alignment(param_alignment), terms(param_terms), slots(param_alignment.numSymbols + 1),
      zeroSlot(param_alignment.numSymbols) {}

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
                for (std::size_t k = 0; k < nodeSize; ++k) c[k] += d[k];
            }
        }
    }
}

template <bool complement>
unsigned CEntropyKernel::AddSide(const std::uint16_t* clade, const std::uint16_t* total,
                                 unsigned numTaxa, unsigned len, bool special, double& sum) const {
    const auto count = [&](unsigned slot, unsigned j) -> unsigned {
        const std::size_t at = std::size_t{slot} * block + j;
        return complement ? total[at] - clade[at] : clade[at];
    };
    const std::vector<unsigned>& categories = alignment.categories;
    const auto numCategories = static_cast<unsigned>(categories.size());
    const unsigned missing =
        alignment.missingIndex < alignment.numSymbols ? alignment.missingIndex : zeroSlot;
    std::array<unsigned, 256> x;
    unsigned fours = 0;
    double s = sum;
    for (unsigned j = 0; j < len; ++j) {
        for (unsigned c = 0; c < numCategories; ++c) x[c] = count(categories[c], j);
        s += terms.CorrectedEntropy(x.data(), numCategories, numTaxa - count(missing, j));
        if (special) {
            unsigned ones = 0;
            for (unsigned l = 0; l < alignment.numLetters; ++l) ones += count(l, j) == 1;
            fours += ones == 4;
        }
    }
    sum = s;
    return fours;
}

double CEntropyKernel::Score(const TreeTopology& topology, const ScoringPlan& plan) {
    const std::size_t numNodes = topology.nodes.size();
    const std::size_t perPosition = numNodes * slots * sizeof(std::uint16_t);
    block = static_cast<unsigned>(
                std::clamp<std::size_t>(BLOCK_BYTES / perPosition, MIN_BLOCK, MAX_BLOCK)) /
            MIN_BLOCK * MIN_BLOCK;
    const std::size_t nodeSize = std::size_t{slots} * block;
    counts.resize(numNodes * nodeSize);
    cladeSize.resize(numNodes);
    for (std::size_t v = 0; v < numNodes; ++v) cladeSize[v] = TaxonCount(topology.taxa[v]);
    const unsigned numTaxa = cladeSize.back();
    sums.assign(plan.sides.size(), 0.0);

    unsigned fours = 0;
    for (unsigned begin = 0; begin < alignment.numPos; begin += block) {
        const unsigned len = std::min(block, alignment.numPos - begin);
        CountBlock(topology, begin, len);
        const std::uint16_t* total = &counts[(numNodes - 1) * nodeSize];
        for (std::size_t i = 0; i < plan.sides.size(); ++i) {
            const ScoredSide& side = plan.sides[i];
            const std::uint16_t* clade = &counts[side.node * nodeSize];
            const unsigned k = cladeSize[side.node];
            fours += side.complement
                         ? AddSide<true>(clade, total, numTaxa - k, len, side.special, sums[i])
                         : AddSide<false>(clade, total, k, len, side.special, sums[i]);
        }
    }
    double entropy = 0;
    for (const double s : sums) entropy += s;
    if (plan.unrooted) entropy += fours * CORRECTION_SPECIALFOURSPLITSPOSITIONS;
    return entropy;
}

} // namespace loxa::engine
