#include "engine/splits/csplitsmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace loxa::engine {

namespace {

using Set = TaxonSet;
using index_type = CSplitsMap::index_type;

/// Ranges of at most this many sets are sorted by insertion.
constexpr std::size_t SMALL_RANGE = 32;
/// How many pairs ahead memory is requested in the scatter loops.
constexpr std::size_t PREFETCH_AHEAD = 16;

/**
 * Sorts sets and their numbers, two parallel arrays, in place: first into groups by size,
 * then each group into numeric order by an MSD radix sort on the bytes of the sets, from the
 * most significant byte down. American flag permutations move every element at most once
 * per level and need no second array, so the sort adds nothing to the memory the sets take.
 */
class SetSorter {
public:
    SetSorter(std::vector<Set>& sets, std::vector<index_type>& ids) : keys(sets), ids(ids) {}

    /// Sorts by (size, set); @p sizeStart[k] becomes the first index of the sets of size k.
    void SortBySizeThenSet(std::vector<index_type>& sizeStart) {
        std::array<std::size_t, 258> start{};
        for (const Set& s : keys) ++start[s.count() + 1];
        Distribute(0, start, [](const Set& s) { return s.count(); });
        for (std::size_t k = 0; k < sizeStart.size(); ++k)
            sizeStart[k] = static_cast<index_type>(start[k]);
        for (std::size_t k = 0; k + 1 < sizeStart.size(); ++k) {
            const std::size_t lo = sizeStart[k];
            const std::size_t hi = sizeStart[k + 1];
            if (hi - lo < 2) continue;
            // Start at the highest byte in which some set of the group has a bit.
            Set any;
            for (std::size_t i = lo; i < hi; ++i) any |= keys[i];
            int byte = -1;
            for (std::size_t w = Set::WORDS; w-- > 0;) {
                if (any.words()[w] != 0) {
                    byte = static_cast<int>((w * 64 + 63 - std::countl_zero(any.words()[w])) / 8);
                    break;
                }
            }
            SortByBytes(lo, hi, byte);
        }
    }

private:
    static unsigned ByteOf(const Set& s, int byte) {
        return (s.words()[byte / 8] >> (byte % 8 * 8)) & 0xff;
    }

    void Swap(std::size_t i, std::size_t j) {
        std::swap(keys[i], keys[j]);
        std::swap(ids[i], ids[j]);
    }

    /**
     * Moves the elements from @p lo on into their buckets; @p start holds the bucket sizes
     * shifted by one (start[b + 1] = size of bucket b) and becomes the bucket starts.
     */
    template <std::size_t N, class BucketOf>
    void Distribute(std::size_t lo, std::array<std::size_t, N>& start, BucketOf bucketOf) {
        start[0] = lo;
        for (std::size_t b = 1; b < N; ++b) start[b] += start[b - 1];
        std::array<std::size_t, N - 1> next;
        std::copy(start.begin(), start.end() - 1, next.begin());
        for (std::size_t b = 0; b + 1 < N; ++b) {
            while (next[b] < start[b + 1]) {
                const std::size_t i = next[b];
                const std::size_t k = bucketOf(keys[i]);
                if (k == b)
                    ++next[b];
                else
                    Swap(i, next[k]++);
            }
        }
    }

    /// Sorts [lo, hi), whose sets agree above byte @p byte, into numeric order.
    void SortByBytes(std::size_t lo, std::size_t hi, int byte) {
        for (;;) {
            if (hi - lo <= SMALL_RANGE) {
                InsertionSort(lo, hi);
                return;
            }
            if (byte < 0) return;
            std::array<std::size_t, 257> start{};
            for (std::size_t i = lo; i < hi; ++i) ++start[ByteOf(keys[i], byte) + 1];
            // A byte that all sets share splits nothing: go on with the next one.
            if (std::find(start.begin() + 1, start.end(), hi - lo) != start.end()) {
                --byte;
                continue;
            }
            Distribute(lo, start, [byte](const Set& s) { return ByteOf(s, byte); });
            for (std::size_t b = 0; b < 256; ++b)
                if (start[b + 1] - start[b] > 1) SortByBytes(start[b], start[b + 1], byte - 1);
            return;
        }
    }

    void InsertionSort(std::size_t lo, std::size_t hi) {
        for (std::size_t i = lo + 1; i < hi; ++i)
            for (std::size_t j = i; j > lo && keys[j] < keys[j - 1]; --j) Swap(j, j - 1);
    }

    std::vector<Set>& keys;
    std::vector<index_type>& ids;
};

} // namespace

CSplitsMap::CSplitsMap() : sizeStart(MAX_SIZE + 2, 0), offsets(1, 0) {}

CSplitsMap::CSplitsMap(CTaxonSetTable sets, CChunkedVector<index_type> pairSet,
                       CChunkedVector<chartype> pairSym,
                       const std::vector<std::uint8_t>& pairsAtPos)
    : CSplitsMap() {
    if (pairSet.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("splits map: too many (position, symbol) pairs");

    keys = sets.TakeSets();
    const index_type n = size();
    std::vector<index_type> ids(n);
    std::iota(ids.begin(), ids.end(), index_type{0});
    SetSorter(keys, ids).SortBySizeThenSet(sizeStart);

    // From here on each pair holds its entry in place of its set's number.
    {
        std::vector<index_type> entryOfSet(n);
        for (index_type e = 0; e < n; ++e) entryOfSet[ids[e]] = e;
        std::vector<index_type>().swap(ids);
        for (std::size_t k = 0; k < pairSet.size(); ++k) pairSet[k] = entryOfSet[pairSet[k]];
    }

    // Pairs arrive ordered by position and symbol; a stable scatter keeps that order within
    // each entry. offsets[e] serves as the fill cursor of entry e and is shifted back after.
    // Entries lie in an order unrelated to positions, so every access is a likely cache miss:
    // the counters and targets of pairs a few places ahead are requested early.
    offsets.assign(std::size_t{n} + 1, 0);
    for (std::size_t k = 0; k < pairSet.size(); ++k) {
        if (k + PREFETCH_AHEAD < pairSet.size())
            __builtin_prefetch(&offsets[pairSet[k + PREFETCH_AHEAD] + 1]);
        ++offsets[pairSet[k] + 1];
    }
    for (std::size_t e = 1; e <= n; ++e) offsets[e] += offsets[e - 1];
    positions.resize(pairSet.size());
    symbols.resize(pairSet.size());
    std::size_t k = 0;
    std::uint32_t pos = 0;
    unsigned left = pairsAtPos.empty() ? 0 : pairsAtPos[0];
    pairSet.ConsumeChunks([&](std::span<const index_type> entries) {
        for (std::size_t i = 0; i < entries.size(); ++i, ++k) {
            if (i + PREFETCH_AHEAD < entries.size()) {
                __builtin_prefetch(&offsets[entries[i + PREFETCH_AHEAD]]);
                const std::uint32_t ahead = offsets[entries[i + PREFETCH_AHEAD / 2]];
                __builtin_prefetch(&positions[ahead], 1);
                __builtin_prefetch(&symbols[ahead], 1);
            }
            while (left == 0) left = pairsAtPos[++pos];
            const std::uint32_t at = offsets[entries[i]]++;
            positions[at] = pos;
            symbols[at] = pairSym[k];
            --left;
        }
    });
    for (std::size_t e = n; e > 0; --e) offsets[e] = offsets[e - 1];
    offsets[0] = 0;
}

unsigned CSplitsMap::GetSplitSize(index_type e) const {
    return static_cast<unsigned>(std::upper_bound(sizeStart.begin(), sizeStart.end(), e) -
                                 sizeStart.begin() - 1);
}

std::pair<CSplitsMap::index_type, CSplitsMap::index_type>
CSplitsMap::GetEntriesWithSizeIn(unsigned lo, unsigned hi) const {
    hi = std::min(hi, MAX_SIZE);
    if (lo > hi) return {0, 0};
    return {sizeStart[lo], sizeStart[hi + 1]};
}

CSplitsMap::index_type CSplitsMap::Find(const TaxonSet& s) const {
    const unsigned k = s.count();
    const auto first = keys.begin() + sizeStart[k];
    const auto last = keys.begin() + sizeStart[k + 1];
    const auto it = std::lower_bound(first, last, s);
    if (it == last || *it != s) return npos;
    return static_cast<index_type>(it - keys.begin());
}

std::vector<std::pair<chartype, CSplitsMap::index_type>>
CSplitsMap::GetEntriesAtPosition(std::uint32_t pos) const {
    std::vector<std::pair<chartype, index_type>> found;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (positions[k] != pos) continue;
        const auto e = std::upper_bound(offsets.begin(), offsets.end(), k) - offsets.begin() - 1;
        found.emplace_back(symbols[k], static_cast<index_type>(e));
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::size_t CSplitsMap::MemoryUsage() const {
    return keys.capacity() * sizeof(TaxonSet) +
           (sizeStart.capacity() + offsets.capacity() + positions.capacity()) *
               sizeof(std::uint32_t) +
           symbols.capacity();
}

} // namespace loxa::engine
