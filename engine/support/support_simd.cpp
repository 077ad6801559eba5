/*
 * Provides the portable form of the vector loops and the choice between it and AVX2. PortableVec
 * supplies the operations that the shared loop templates are instantiated with, and the resulting
 * functions are published as a table of pointers. Callers reach the loops through that table,
 * while SelectLanes runs directly on the portable type.
 */
#include "engine/support/support_simd.h"

#include "engine/support/support_simd_impl.h"

namespace loxa::engine {

namespace {

/// Four words handled one after the other; the compiler may pair them in SSE registers.
struct PortableVec {
    std::uint64_t w[SIMD_WORDS];

    static PortableVec Zero() { return {{0, 0, 0, 0}}; }
    static PortableVec Ones() { return {{~0ull, ~0ull, ~0ull, ~0ull}}; }
    static PortableVec Load(const std::uint64_t* p) { return {{p[0], p[1], p[2], p[3]}}; }
    // Word-by-word access needs no 32-byte alignment, so the aligned and unaligned forms can be
    // the same.
    static PortableVec LoadUnaligned(const std::uint64_t* p) { return Load(p); }
    void Store(std::uint64_t* p) const {
        for (unsigned i = 0; i < SIMD_WORDS; ++i) p[i] = w[i];
    }
    void StoreUnaligned(std::uint64_t* p) const { Store(p); }
    bool Any() const { return (w[0] | w[1] | w[2] | w[3]) != 0; }
    /// ~a & b.
    static PortableVec AndNot(const PortableVec& a, const PortableVec& b) {
        return {{~a.w[0] & b.w[0], ~a.w[1] & b.w[1], ~a.w[2] & b.w[2], ~a.w[3] & b.w[3]}};
    }
    friend PortableVec operator&(const PortableVec& a, const PortableVec& b) {
        return {{a.w[0] & b.w[0], a.w[1] & b.w[1], a.w[2] & b.w[2], a.w[3] & b.w[3]}};
    }
    friend PortableVec operator|(const PortableVec& a, const PortableVec& b) {
        return {{a.w[0] | b.w[0], a.w[1] | b.w[1], a.w[2] | b.w[2], a.w[3] | b.w[3]}};
    }
    friend PortableVec operator^(const PortableVec& a, const PortableVec& b) {
        return {{a.w[0] ^ b.w[0], a.w[1] ^ b.w[1], a.w[2] ^ b.w[2], a.w[3] ^ b.w[3]}};
    }
};

const SupportSimd PORTABLE{TestChunkT<PortableVec>, SumVectorsT<PortableVec>, "portable"};

} // namespace

const SupportSimd& SupportSimd::Portable() {
    return PORTABLE;
}

const SupportSimd& SupportSimd::Best() {
    // Chosen once, on the first call; later calls return the same table. A null Avx2() falls back
    // to the portable loops.
    static const SupportSimd* const best = Avx2() ? Avx2() : &PORTABLE;
    return *best;
}

void SelectLanes(const std::uint64_t* slices, unsigned numSlices, bool atLeast, long x,
                 std::uint64_t* out) {
    // numSlices must not exceed MAX_SUM_SLICES, the room in this array. Slice 2, for example, is
    // read from words 8 to 11.
    PortableVec s[MAX_SUM_SLICES];
    for (unsigned l = 0; l < numSlices; ++l) s[l] = PortableVec::Load(slices + l * SIMD_WORDS);
    Select(s, numSlices, atLeast, x).Store(out);
}

} // namespace loxa::engine
