#ifndef LOXA_ENGINE_SPLITS_CSPLITSMAP_H
#define LOXA_ENGINE_SPLITS_CSPLITSMAP_H

/**
 * @file
 * @brief The splits map: every distinct letter set of the alignment with the (position,
 * symbol) pairs that induce it, stored in flat arrays.
 */

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/analysis_types.h"
#include "engine/core/taxon_set.h"
#include "engine/splits/cchunkedvector.h"
#include "engine/splits/ctaxonsettable.h"

namespace loxa::engine {

/**
 * @brief The splits map: each distinct taxon set that carries one letter at some position,
 * with every (position, symbol index) pair at which exactly that set carries that symbol.
 *
 * Its order, the map order, is the numeric order of the sets (operator< of mybitset): the
 * order in which prints and the multi-split analysis walk it. Within an entry the pairs are
 * ordered by position, then by symbol.
 *
 * Storage: the entries are kept grouped by the number of taxa in their set and, within a
 * group, in map order. An entry is addressed by its index in this storage order; its set
 * (the key) never moves, so support records may point to it. The pairs of all entries lie in
 * two flat arrays, positions and symbols, cut into entries by one offset per entry.
 * ForEachInMapOrder() walks the entries in map order. The split-support analysis, which only
 * looks at sets whose size lies in a window, takes the contiguous index range of that window
 * from GetEntriesWithSizeIn() and streams through the keys and pairs of that range.
 *
 * Positions are the 0-based positions of the analysis, not the original numbers.
 */
class CSplitsMap {
public:
    /// Index of an entry in storage order.
    using index_type = std::uint32_t;
    /// Find() of a set that is not a key.
    static constexpr index_type npos = ~index_type{0};

    /// The empty map.
    CSplitsMap();

    /**
     * @brief Builds the map from the distinct sets and the pairs of a split computation,
     * taking over (and freeing) the inputs as it goes.
     *
     * @param sets the distinct sets, as the computation numbered them; no two of them may be
     * equal, and bits beyond the taxa must be clear.
     * @param pairSet, pairSym one entry per pair, ordered by position and, within a position,
     * by symbol: the number of the pair's set in @p sets and its symbol index.
     * @param pairsAtPos the number of pairs of each position, so that the first
     * pairsAtPos[0] pairs belong to position 0, the next ones to position 1, and so on.
     * Throws std::length_error when the pairs do not fit the 32-bit offsets.
     */
    CSplitsMap(CTaxonSetTable sets, CChunkedVector<index_type> pairSet,
               CChunkedVector<chartype> pairSym, const std::vector<std::uint8_t>& pairsAtPos);

    /// The number of entries (distinct sets).
    index_type size() const { return static_cast<index_type>(keys.size()); }
    bool empty() const { return keys.empty(); }
    /// The number of (position, symbol) pairs of all entries.
    std::size_t GetNumPairs() const { return positions.size(); }

    /// The set (key) of entry @p e; its address is stable for the life of the map.
    const TaxonSet& GetSplit(index_type e) const { return keys[e]; }
    /// The number of taxa in the set of entry @p e.
    unsigned GetSplitSize(index_type e) const;
    /// The positions of the pairs of entry @p e, increasing.
    std::span<const std::uint32_t> GetPositions(index_type e) const {
        return {positions.data() + offsets[e], positions.data() + offsets[e + 1]};
    }
    /// The symbol indices of the pairs of entry @p e, parallel to GetPositions().
    std::span<const chartype> GetSymbols(index_type e) const {
        return {symbols.data() + offsets[e], symbols.data() + offsets[e + 1]};
    }

    /**
     * @brief The index range [first, last) of the entries whose sets hold at least @p lo and
     * at most @p hi taxa (empty when @p lo > @p hi); ordered by size, then in map order.
     */
    std::pair<index_type, index_type> GetEntriesWithSizeIn(unsigned lo, unsigned hi) const;

    /// The entry whose set equals @p s, or npos.
    index_type Find(const TaxonSet& s) const;

    /**
     * @brief The (symbol, entry) pairs at position @p pos, by symbol.
     *
     * Scans every pair of the map: meant for showing one position, not for analyses.
     */
    std::vector<std::pair<chartype, index_type>> GetEntriesAtPosition(std::uint32_t pos) const;

    /**
     * @brief Calls @p f(e) with every entry index e, in map order.
     *
     * The order is not stored: the size groups, each already in map order, are merged while
     * the walk goes on, with a heap over the groups, a few comparisons per entry.
     */
    template <class F> void ForEachInMapOrder(F&& f) const {
        struct Head {
            index_type e;
            index_type end;
        };
        const auto later = [this](const Head& a, const Head& b) { return keys[b.e] < keys[a.e]; };
        std::vector<Head> heads;
        for (unsigned k = 0; k <= MAX_SIZE; ++k)
            if (sizeStart[k] < sizeStart[k + 1]) heads.push_back({sizeStart[k], sizeStart[k + 1]});
        std::make_heap(heads.begin(), heads.end(), later);
        while (!heads.empty()) {
            std::pop_heap(heads.begin(), heads.end(), later);
            Head& h = heads.back();
            f(h.e);
            if (++h.e < h.end)
                std::push_heap(heads.begin(), heads.end(), later);
            else
                heads.pop_back();
        }
    }

    /// Bytes held by the map.
    std::size_t MemoryUsage() const;

private:
    static constexpr unsigned MAX_SIZE = MAX_TAXA;

    /// The sets, grouped by size, in map order within a size.
    std::vector<TaxonSet> keys;
    /// sizeStart[k] is the first entry whose set has k taxa; sizeStart[MAX_SIZE + 1] = size().
    std::vector<index_type> sizeStart;
    /// The pairs of entry e are offsets[e] .. offsets[e + 1] - 1.
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> positions;
    std::vector<chartype> symbols;
};

} // namespace loxa::engine

#endif
