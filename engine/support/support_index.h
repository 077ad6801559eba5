#ifndef LOXA_ENGINE_SUPPORT_SUPPORT_INDEX_H
#define LOXA_ENGINE_SUPPORT_SUPPORT_INDEX_H

/**
 * @file
 * @brief The splits map and the letters of each position, laid out for the split-support
 * kernel.
 */

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/support/support_simd.h"
#include "engine/support/support_types.h"
#include "engine/util/large_array.h"

namespace loxa::engine {

/**
 * @brief Read-only tables of an alignment that every kernel on it shares.
 *
 * Transposed splits map: the entries of each set size, in storage order, are cut into chunks
 * of 256 entries. A chunk holds one vector (four words) per taxon, whose bit j says whether
 * the taxon is in the set of the chunk's j-th entry; its rows lie together, so that a chunk
 * is read once from memory however many splits are tested against it, and a split reads only
 * the rows of its own taxa.
 *
 * Pairs: per (position, symbol) pair of the map, in the map's pair order, one word: the
 * position, whether it is binary (exactly two letters, no missing data), whether some taxon
 * has missing data there and whether it is the last pair of its map entry.
 *
 * Letters: per position, the taxon sets of its letters coded in bit planes (two planes, one
 * cache line for 256 taxa, for four letters), which the sequence-similarity filter reads.
 */
class SupportIndex {
public:
    /// Entries per chunk.
    static constexpr unsigned LANES = SIMD_LANES;
    /// Positions must be below 2^29: the three bits above hold the flags of a pair word.
    static constexpr std::uint32_t POSITION_MASK = (1u << 29) - 1;
    /// The last pair of its map entry; the pairs of an entry lie together.
    static constexpr std::uint32_t PAIR_LAST = 1u << 29;
    static constexpr std::uint32_t PAIR_MISSING = 1u << 30;
    static constexpr std::uint32_t PAIR_BINARY = 1u << 31;
    /// The letters of a position: the record's offset in units of NumWords() words (bits 0-26),
    /// the number of planes (bits 27-30) and whether absent taxa are listed (bit 31).
    static constexpr std::uint32_t RECORD_UNITS = (1u << 27) - 1;

    /// Throws std::length_error for 2^29 positions or more, or for letter records beyond
    /// 2^27 units.
    explicit SupportIndex(const SupportData& data);

    unsigned NumTaxa() const { return numTaxa; }
    unsigned NumPos() const { return numPos; }
    /// The words of a taxon set that hold taxa.
    unsigned NumWords() const { return numWords; }

    /// The chunks of the entries of size @p s are FirstChunk(s) .. FirstChunk(s + 1) - 1.
    std::uint32_t FirstChunk(unsigned s) const { return sizeChunk[s]; }
    /// The rows of chunk @p c: SIMD_WORDS words per taxon, 32-byte aligned.
    const std::uint64_t* ChunkRows(std::uint32_t c) const {
        return bits.data() + std::size_t{c} * numTaxa * SIMD_WORDS;
    }
    /// Asks for the rows of chunk @p c.
    void PrefetchChunk(std::uint32_t c) const {
        const char* first = reinterpret_cast<const char*>(ChunkRows(c));
        for (std::size_t b = 0; b < std::size_t{numTaxa} * SIMD_WORDS * 8; b += 64)
            __builtin_prefetch(first + b);
    }
    /// The map entry of lane 0 of chunk @p c; lane j holds the entry ChunkEntry(c) + j.
    std::uint32_t ChunkEntry(std::uint32_t c) const { return chunkEntry[c]; }
    /// The lanes of chunk @p c that hold an entry.
    unsigned ChunkLanes(std::uint32_t c) const { return chunkLanes[c]; }

    /// The index of the first pair of map entry @p e; its pairs follow up to the last one.
    std::uint32_t FirstPair(std::uint32_t e) const { return pairStart[e]; }
    /// The word of pair @p q: its position and flags.
    std::uint32_t GetPair(std::uint32_t q) const { return pairs[q]; }
    void PrefetchPair(std::uint32_t q) const { __builtin_prefetch(&pairs[q]); }
    static std::uint32_t Position(std::uint32_t pairWord) { return pairWord & POSITION_MASK; }

    /// The letters of position @p p, which RecordOf() locates.
    std::uint32_t PositionLetters(std::uint32_t p) const { return positionLetters[p]; }
    void PrefetchPositionLetters(std::uint32_t p) const { __builtin_prefetch(&positionLetters[p]); }
    /**
     * @brief The letters of a position, as bit planes: NumWords() words per plane, plane b
     * holding bit b of the code of each taxon's letter; the codes 0 .. 2^planes - 1 stand for
     * the position's letters (some may be unused). When some taxon carries no letter there,
     * the planes are followed by the set of the taxa that do.
     */
    const std::uint64_t* RecordOf(std::uint32_t letters) const {
        return records.data() + std::size_t{letters & RECORD_UNITS} * numWords;
    }
    static unsigned Planes(std::uint32_t letters) { return letters >> 27 & 0xF; }
    static bool HasAbsentTaxa(std::uint32_t letters) { return letters >> 31; }
    /// Asks for the letters @p letters; records of up to 64 bytes lie in one cache line.
    void PrefetchRecord(std::uint32_t letters) const {
        const char* first = reinterpret_cast<const char*>(RecordOf(letters));
        __builtin_prefetch(first);
        if ((Planes(letters) + HasAbsentTaxa(letters)) * numWords > 8)
            __builtin_prefetch(first + 64);
    }

    /// Bytes held.
    std::size_t MemoryUsage() const;

private:
    unsigned numTaxa;
    unsigned numPos;
    unsigned numWords;
    CLargeArray<std::uint64_t> bits;
    std::vector<std::uint32_t> sizeChunk;
    std::vector<std::uint32_t> chunkEntry;
    std::vector<std::uint16_t> chunkLanes;
    std::vector<std::uint32_t> pairStart;
    CLargeArray<std::uint32_t> pairs;
    std::vector<std::uint32_t> positionLetters;
    CLargeArray<std::uint64_t> records;
};

} // namespace loxa::engine

#endif
