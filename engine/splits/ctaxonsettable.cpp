/*
 * Interns taxon sets through an index of 64-bit slots that sits beside the stored sets. Hash()
 * picks the first slot, and Find() and Intern() probe linearly from there until they meet the set
 * or an empty slot. No slot is ever deleted on its own, so an empty slot proves that the set is
 * absent. Once ReleaseIndex() or TakeSets() has run, Intern() throws.
 */
#include "engine/splits/ctaxonsettable.h"

#include <limits>
#include <stdexcept>

namespace loxa::engine {

namespace {

constexpr std::size_t INITIAL_SLOTS = 1024;

std::uint32_t slotHash(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot >> 32);
}

// The cast keeps the low 32 bits, which hold the number plus one. Slot 0x0000000700000003
// therefore has hash 7 and names set 2.
CTaxonSetTable::id_type slotId(std::uint64_t slot) {
    return static_cast<CTaxonSetTable::id_type>(slot) - 1;
}

bool sameWords(const TaxonSet& a, const TaxonSet& b) {
    std::uint64_t diff = 0;
    for (std::size_t i = 0; i < TaxonSet::WORDS; ++i) diff |= a.words()[i] ^ b.words()[i];
    return diff == 0;
}

} // namespace

CTaxonSetTable::CTaxonSetTable() : slots(INITIAL_SLOTS, 0) {}

std::uint32_t CTaxonSetTable::Hash(const TaxonSet& s) {
    // Multiply-xor mixing: sets of a few taxa differ in few bits, and every bit has to
    // reach the upper half of the product.
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (std::uint64_t w : s.words()) {
        h ^= w;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    h *= 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>(h >> 32);
}

CTaxonSetTable::id_type CTaxonSetTable::Find(const TaxonSet& s) const {
    const std::uint32_t hash = Hash(s);
    // Masking replaces a modulo only because the slot count is a power of two: it starts at 1024
    // and Grow() only doubles it.
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask; !slots.empty(); i = (i + 1) & mask) {
        const std::uint64_t slot = slots[i];
        if (slot == 0) break;
        if (slotHash(slot) == hash && sameWords(sets[slotId(slot)], s)) return slotId(slot);
    }
    return npos;
}

CTaxonSetTable::id_type CTaxonSetTable::Intern(const TaxonSet& s, std::uint32_t hash) {
    if (slots.empty()) throw std::logic_error("taxon set table: index already released");
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots[i];
        if (slot == 0) {
            // The number plus one must fit the low half of a slot, and npos must never be given
            // out as a number.
            if (sets.size() >= std::numeric_limits<id_type>::max() - 1)
                throw std::length_error("too many distinct taxon sets");
            const id_type id = size();
            sets.push_back(s);
            // Written after push_back(), so that a failed allocation leaves no slot naming a set
            // that is not stored.
            slots[i] = (std::uint64_t{hash} << 32) | (std::uint64_t{id} + 1);
            // At most 70 % of the slots in use keeps probe runs short.
            if (10 * sets.size() > 7 * slots.size()) Grow();
            return id;
        }
        if (slotHash(slot) == hash && sameWords(sets[slotId(slot)], s)) return slotId(slot);
    }
}

// First runs when set 717 enters 1024 slots, as 7170 > 7168. The stored sets are distinct, so
// re-insertion needs no comparison of sets, just the next free slot.
void CTaxonSetTable::Grow() {
    std::vector<std::uint64_t> old(2 * slots.size(), 0);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (std::uint64_t slot : old) {
        if (slot == 0) continue;
        std::size_t i = slotHash(slot) & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = slot;
    }
}

void CTaxonSetTable::ReleaseIndex() {
    std::vector<std::uint64_t>().swap(slots);
}

std::vector<TaxonSet> CTaxonSetTable::TakeSets() {
    ReleaseIndex();
    std::vector<TaxonSet> out;
    out.reserve(sets.size());
    sets.ConsumeChunks([&out](std::span<const TaxonSet> chunk) {
        out.insert(out.end(), chunk.begin(), chunk.end());
    });
    return out;
}

std::size_t CTaxonSetTable::MemoryUsage() const {
    return slots.capacity() * sizeof(std::uint64_t) + sets.MemoryUsage();
}

} // namespace loxa::engine
