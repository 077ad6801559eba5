/*
 * Turns the splits map into three lookup tables, all built in the constructor. The first is a bit
 * matrix of the map entries, cut into chunks by entry size and laid out by taxon. The second
 * holds, for each position, the letter code of every taxon as bit planes. The third lists the
 * positions of each map entry together with their flags. The map's entry number ties them
 * together: chunks store it, pairStart is indexed by it, and its order at a position fixes the
 * letter codes.
 */
#include "engine/support/support_index.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace loxa::engine {

// There is at least one word even without taxa, and sizeChunk has a slot for each size from 0 to
// numTaxa plus an end slot.
SupportIndex::SupportIndex(const SupportData& data)
    : numTaxa(data.seq->GetTaxaNum()), numPos(data.seq->GetPosNum()),
      numWords(std::max(1u, (numTaxa + 63) / 64)), sizeChunk(numTaxa + 2, 0) {
    // A pair packs a position and its flags into 32 bits by OR, so positions have to fit in
    // POSITION_MASK.
    if (numPos > POSITION_MASK)
        throw std::length_error("split support: too many positions for the support index");
    const CSplits& splits = *data.splits;
    const CSplitsMap& map = splits.getSplitsMap();
    using index_type = CSplitsMap::index_type;

    std::uint32_t numChunks = 0;
    for (unsigned s = 0; s <= numTaxa; ++s) {
        // The chunks of size s run from sizeChunk[s] up to sizeChunk[s + 1], an empty range when
        // no entry has that size. Sizes never share a chunk: LANES + 1 entries of one size take
        // two chunks, the second with one lane.
        sizeChunk[s] = numChunks;
        const auto [first, last] = map.GetEntriesWithSizeIn(s, s);
        for (index_type e = first; e < last; e += LANES) {
            chunkEntry.push_back(e);
            chunkLanes.push_back(static_cast<std::uint16_t>(std::min<index_type>(LANES, last - e)));
        }
        numChunks = static_cast<std::uint32_t>(chunkEntry.size());
    }
    sizeChunk[numTaxa + 1] = numChunks;

    // Each chunk has one row per taxon, whose bit for a lane tells whether that entry holds the
    // taxon. Rows are filled by OR and so must start at zero.
    bits = CLargeArray<std::uint64_t>(std::size_t{numChunks} * numTaxa * SIMD_WORDS);
    for (std::uint32_t c = 0; c < numChunks; ++c) {
        std::uint64_t* rows = bits.data() + std::size_t{c} * numTaxa * SIMD_WORDS;
        for (unsigned lane = 0; lane < chunkLanes[c]; ++lane) {
            const std::uint64_t* keyWords = map.GetSplit(chunkEntry[c] + lane).words().data();
            const std::uint64_t bit = std::uint64_t{1} << (lane % 64);
            for (unsigned w = 0; w < numWords; ++w) {
                // The keys hold no taxa beyond the last one.
                for (std::uint64_t x = keyWords[w]; x; x &= x - 1) {
                    const unsigned t = w * 64 + static_cast<unsigned>(std::countr_zero(x));
                    rows[t * SIMD_WORDS + lane / 64] |= bit;
                }
            }
        }
    }

    std::vector<std::uint32_t> flags(numPos, 0);
    for (unsigned p = 0; p < numPos; ++p) {
        const unsigned missing = splits.GetNumMissingAtPos(p);
        if (missing) flags[p] |= PAIR_MISSING;
        // A position with missing taxa is not marked binary even when it has two letters.
        if (!missing && splits.GetNumDiffLettersAtPos(p) == 2) flags[p] |= PAIR_BINARY;
    }
    // The letters of each position: the map entries of its pairs, gathered per position.
    std::vector<std::uint32_t> letterStart(std::size_t{numPos} + 1, 0);
    // Counting one slot up lets the running sum below turn slot p into the start of position p: 2
    // and 3 letters give 0, 2, 3 and then 0, 2, 5.
    for (index_type e = 0; e < map.size(); ++e)
        for (const std::uint32_t p : map.GetPositions(e)) ++letterStart[p + 1];
    for (unsigned p = 0; p < numPos; ++p) letterStart[p + 1] += letterStart[p];
    std::vector<index_type> letterEntry(letterStart[numPos]);
    {
        // The cursors are a copy because letterStart is still needed. Filling in map order sorts
        // the letters of a position by entry.
        std::vector<std::uint32_t> next(letterStart.begin(), letterStart.end() - 1);
        for (index_type e = 0; e < map.size(); ++e)
            for (const std::uint32_t p : map.GetPositions(e)) letterEntry[next[p]++] = e;
    }

    // Records are laid out position after position; a first pass sizes them.
    const auto presentAt = [&](unsigned p, std::uint64_t* present) {
        std::fill_n(present, SIMD_WORDS, 0);
        for (std::uint32_t k = letterStart[p]; k < letterStart[p + 1]; ++k)
            for (unsigned w = 0; w < numWords; ++w)
                present[w] |= map.GetSplit(letterEntry[k]).words()[w];
        bool absent = false;
        for (unsigned w = 0; w < numWords; ++w) {
            const unsigned first = w * 64;
            // With 70 taxa, word 1 is compared with its low 6 bits only. The full word is a
            // separate case because shifting by 64 is undefined.
            const std::uint64_t all = numTaxa >= first + 64
                                          ? ~std::uint64_t{0}
                                          : (std::uint64_t{1} << (numTaxa - first)) - 1;
            absent |= present[w] != all;
        }
        return absent;
    };
    std::vector<std::uint32_t>& letters = positionLetters;
    letters.assign(numPos, 0);
    std::size_t units = 0;
    for (unsigned p = 0; p < numPos; ++p) {
        const std::uint32_t numLetters = letterStart[p + 1] - letterStart[p];
        if (numLetters == 0) continue;
        if (units > RECORD_UNITS)
            throw std::length_error("split support: too many letters for the support index");
        // Enough bits for the codes 0 to numLetters - 1: one letter needs no plane, two need 1 and
        // five need 3.
        const unsigned planes = static_cast<unsigned>(std::bit_width(numLetters - 1));
        std::uint64_t present[SIMD_WORDS];
        const bool absent = presentAt(p, present);
        // A record of two units would straddle two cache lines from an odd unit on.
        const unsigned size = planes + absent;
        if (size >= 2 && units % 2) ++units;
        // Packs the record's offset, counted in units of numWords words, with the plane count from
        // bit 27 and the absence flag in bit 31.
        letters[p] = static_cast<std::uint32_t>(units) | planes << 27 | std::uint32_t{absent} << 31;
        units += size;
    }
    records = CLargeArray<std::uint64_t>(units * numWords);
    for (unsigned p = 0; p < numPos; ++p) {
        std::uint64_t* record = records.data() + std::size_t{letters[p] & RECORD_UNITS} * numWords;
        const unsigned planes = Planes(letters[p]);
        for (std::uint32_t k = letterStart[p]; k < letterStart[p + 1]; ++k) {
            const std::uint32_t code = k - letterStart[p];
            const auto& words = map.GetSplit(letterEntry[k]).words();
            // Plane b collects the taxa whose code has bit b, so a letter with code 2 goes into
            // plane 1 only.
            for (unsigned b = 0; b < planes; ++b)
                if (code >> b & 1)
                    for (unsigned w = 0; w < numWords; ++w) record[b * numWords + w] |= words[w];
        }
        // Code 0 sets no plane, and neither does a taxon without a letter; the mask of present
        // taxa tells them apart.
        if (HasAbsentTaxa(letters[p])) {
            std::uint64_t present[SIMD_WORDS];
            presentAt(p, present);
            std::copy_n(present, numWords, record + planes * numWords);
        }
    }

    if (map.GetNumPairs() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("split support: too many letters for the support index");
    pairStart.resize(std::size_t{map.size()} + 1, 0);
    pairs = CLargeArray<std::uint32_t>(map.GetNumPairs());
    std::uint32_t q = 0;
    for (index_type e = 0; e < map.size(); ++e) {
        for (const std::uint32_t p : map.GetPositions(e)) pairs[q++] = p | flags[p];
        // Every entry is the letter set of some position, so it has a last pair.
        if (q == pairStart[e])
            throw std::logic_error("split support: a splits map entry without positions");
        // With the last pair marked, an entry's list can be walked without looking up its end.
        pairs[q - 1] |= PAIR_LAST;
        pairStart[e + 1] = q;
    }
}

// Counts the capacity of the vectors rather than their size, and leaves out the object itself.
std::size_t SupportIndex::MemoryUsage() const {
    return bits.MemoryUsage() +
           (sizeChunk.capacity() + chunkEntry.capacity() + pairStart.capacity() +
            positionLetters.capacity()) *
               sizeof(std::uint32_t) +
           chunkLanes.capacity() * sizeof(std::uint16_t) + pairs.MemoryUsage() +
           records.MemoryUsage();
}

} // namespace loxa::engine
