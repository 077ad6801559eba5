#ifndef LOXA_ENGINE_SPLITS_CTAXONSETTABLE_H
#define LOXA_ENGINE_SPLITS_CTAXONSETTABLE_H

/**
 * @file
 * @brief A hash table that gives every distinct taxon set a number.
 */

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/taxon_set.h"
#include "engine/splits/cchunkedvector.h"

namespace loxa::engine {

/**
 * @brief Numbers distinct taxon sets 0, 1, 2, ... in the order in which they are first met.
 *
 * The split computation meets a few sets per alignment column and millions of columns; this
 * table merges them into one entry per distinct set while the columns stream by. Sets are
 * compared word by word, all bits of them.
 *
 * The sets are kept in chunks (CChunkedVector), so growing copies at most the first chunk;
 * a reference to a set is not kept across Intern(), which may add one. The index is
 * open addressing with linear probing; each slot holds a set's number and 32 bits of its
 * hash, so a probe rarely has to read the set itself. Callers that intern many sets in a row
 * compute the hashes first and Prefetch() the slots a few sets ahead, since with millions of
 * sets nearly every probe misses the cache.
 */
class CTaxonSetTable {
public:
    using id_type = std::uint32_t;

    CTaxonSetTable();

    /// The hash that Intern() and Prefetch() take.
    static std::uint32_t Hash(const TaxonSet& s);
    /// Asks for the index slot where a set of hash @p hash is looked up first.
    void Prefetch(std::uint32_t hash) const {
        __builtin_prefetch(&slots[hash & (slots.size() - 1)]);
    }
    /**
     * @brief The number of @p s, which is added when the table does not hold it yet.
     * @param hash Hash(s).
     * Not allowed after ReleaseIndex().
     */
    id_type Intern(const TaxonSet& s, std::uint32_t hash);
    id_type Intern(const TaxonSet& s) { return Intern(s, Hash(s)); }
    /// The number of @p s, or npos when the table does not hold it; not after ReleaseIndex().
    id_type Find(const TaxonSet& s) const;
    static constexpr id_type npos = ~id_type{0};

    /// The number of distinct sets.
    id_type size() const { return static_cast<id_type>(sets.size()); }
    /// The set numbered @p id; @p id must be below size().
    const TaxonSet& operator[](id_type id) const { return sets[id]; }

    /// Frees the hash index once no more sets will be added; the sets stay readable.
    void ReleaseIndex();
    /**
     * @brief Moves the sets, in the order of their numbers, into one array and empties the
     * table; its storage is freed piece by piece while the array fills.
     */
    std::vector<TaxonSet> TakeSets();

    /// Bytes held by the sets and the index.
    std::size_t MemoryUsage() const;

private:
    /// Doubles the index and re-inserts every number from the hashes kept in the slots.
    void Grow();

    CChunkedVector<TaxonSet> sets;
    /// 0 for an empty slot, else (hash << 32) | (number + 1).
    std::vector<std::uint64_t> slots;
};

} // namespace loxa::engine

#endif
