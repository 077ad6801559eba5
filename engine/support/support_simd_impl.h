#ifndef LOXA_ENGINE_SUPPORT_SUPPORT_SIMD_IMPL_H
#define LOXA_ENGINE_SUPPORT_SUPPORT_SIMD_IMPL_H

/**
 * @file
 * @brief The bodies of the vector loops, written once over a vector type V of SIMD_WORDS
 * words and compiled once per instruction set.
 *
 * Included only by the files that instantiate them, each for its own V; the functions have
 * internal linkage, so that no copy made for one instruction set can stand in for another.
 * Everything here is plain arithmetic on V: no library code is instantiated.
 */

#include "engine/support/support_simd.h"

namespace loxa::engine {
namespace {

/// Carry-save adder: @p l gets the sum bit and @p h the carry of a + b + c, lane by lane.
template <class V> inline void Csa(V& h, V& l, V a, V b, V c) {
    const V u = a ^ b;
    h = (a & b) | (u & c);
    l = u ^ c;
}

/// Adds @p c into the slices @p s[from .. numSlices - 1], carrying up while any lane carries.
template <class V> inline void Ripple(V* s, unsigned from, unsigned numSlices, V c) {
    for (unsigned l = from; l < numSlices && c.Any(); ++l) {
        const V t = s[l] & c;
        s[l] = s[l] ^ c;
        c = t;
    }
}

/// Adds @p c into the slices @p s[FROM .. L - 1], all of them, so that they stay in registers.
template <unsigned FROM, unsigned L, class V> inline void RippleFixed(V* s, V c) {
    for (unsigned l = FROM; l < L; ++l) {
        const V t = s[l] & c;
        s[l] = s[l] ^ c;
        c = t;
    }
}

/**
 * @brief Sums @p count vectors fetch(0) .. fetch(count - 1) into @p numSlices bit slices.
 *
 * Eight inputs at a time go through a tree of carry-save adders into single-bit ones, twos
 * and fours counters (the classic Harley-Seal scheme); only their eights ripple into the
 * higher slices. About six operations per input instead of three per slice. With @p L
 * given (nonzero) the number of slices is known at compile time.
 */
template <unsigned L, class V, class Fetch>
inline void BitSlicedSum(Fetch fetch, unsigned long count, unsigned numSlices, V* s) {
    const auto ripple = [&](unsigned from, V c) {
        if constexpr (L == 0) {
            Ripple(s, from, numSlices, c);
        } else if (from == 0) {
            RippleFixed<0, L>(s, c);
        } else {
            RippleFixed<(L < 3 ? L : 3), L>(s, c);
        }
    };
    for (unsigned l = 0; l < numSlices; ++l) s[l] = V::Zero();
    if (numSlices < 4) {
        for (unsigned long i = 0; i < count; ++i) ripple(0, fetch(i));
        return;
    }
    V ones = V::Zero();
    V twos = V::Zero();
    V fours = V::Zero();
    unsigned long i = 0;
    for (; i + 8 <= count; i += 8) {
        V twosA, twosB, foursA, foursB, eights;
        Csa(twosA, ones, ones, fetch(i), fetch(i + 1));
        Csa(twosB, ones, ones, fetch(i + 2), fetch(i + 3));
        Csa(foursA, twos, twos, twosA, twosB);
        Csa(twosA, ones, ones, fetch(i + 4), fetch(i + 5));
        Csa(twosB, ones, ones, fetch(i + 6), fetch(i + 7));
        Csa(foursB, twos, twos, twosA, twosB);
        Csa(eights, fours, fours, foursA, foursB);
        ripple(3, eights);
    }
    s[0] = ones;
    s[1] = twos;
    s[2] = fours;
    for (; i < count; ++i) ripple(0, fetch(i));
}

/// The lanes whose count is at least @p x (@p atLeast) or at most @p x.
template <class V> inline V Select(const V* s, unsigned numSlices, bool atLeast, long x) {
    const long max = (1L << numSlices) - 1;
    if (atLeast && x <= 0) return V::Ones();
    if (atLeast && x > max) return V::Zero();
    if (!atLeast && x < 0) return V::Zero();
    if (!atLeast && x >= max) return V::Ones();
    // From the highest slice down: lanes already greater, and lanes equal so far.
    V greater = V::Zero();
    V equal = V::Ones();
    for (unsigned b = numSlices; b-- > 0;) {
        if ((x >> b) & 1) {
            equal = equal & s[b];
        } else {
            greater = greater | (equal & s[b]);
            equal = V::AndNot(s[b], equal);
        }
    }
    return atLeast ? greater | equal : V::AndNot(greater, V::Ones());
}

/// The lanes whose bit-sliced count equals @p x.
template <class V> inline V Equal(const V* s, unsigned numSlices, long x) {
    if (x < 0 || x > (1L << numSlices) - 1) return V::Zero();
    V equal = V::Ones();
    for (unsigned b = 0; b < numSlices; ++b)
        equal = (x >> b) & 1 ? equal & s[b] : V::AndNot(s[b], equal);
    return equal;
}

/// One test of a chunk with its number of slices, @p L, fixed.
template <unsigned L, class V>
inline void TestOne(const std::uint64_t* chunk, const LaneTest& t, LaneResult& r) {
    V s[L > 0 ? L : 1];
    const std::uint16_t* rows = t.rows;
    BitSlicedSum<L>(
        [chunk, rows](unsigned long i) { return V::Load(chunk + rows[i] * SIMD_WORDS); }, t.numRows,
        L, s);
    for (unsigned e = 0; e < LANE_EQUALITIES; ++e) Equal(s, L, t.equalTo[e]).Store(r.equal[e]);
    (t.igOn ? Select(s, L, t.igAtLeast, t.igBound) : V::Zero()).Store(r.ig);
    (t.ogOn ? Select(s, L, t.ogAtLeast, t.ogBound) : V::Zero()).Store(r.og);
}

template <class V>
void TestChunkT(const std::uint64_t* chunk, const LaneTest* tests, unsigned numTests,
                LaneResult* results) {
    for (unsigned j = 0; j < numTests; ++j) {
        const LaneTest& t = tests[j];
        switch (t.numSlices) {
        case 0:
            TestOne<0, V>(chunk, t, results[j]);
            break;
        case 1:
            TestOne<1, V>(chunk, t, results[j]);
            break;
        case 2:
            TestOne<2, V>(chunk, t, results[j]);
            break;
        case 3:
            TestOne<3, V>(chunk, t, results[j]);
            break;
        case 4:
            TestOne<4, V>(chunk, t, results[j]);
            break;
        case 5:
            TestOne<5, V>(chunk, t, results[j]);
            break;
        case 6:
            TestOne<6, V>(chunk, t, results[j]);
            break;
        case 7:
            TestOne<7, V>(chunk, t, results[j]);
            break;
        default:
            TestOne<8, V>(chunk, t, results[j]);
            break;
        }
    }
}

/// Slices of a sum of up to 2^32 - 1 vectors.
constexpr unsigned MAX_SUM_SLICES = 32;

template <class V>
void SumVectorsT(const std::uint64_t* vectors, std::size_t count, unsigned numSlices,
                 std::uint64_t* slices) {
    V s[MAX_SUM_SLICES];
    BitSlicedSum<0>(
        [vectors](unsigned long i) { return V::LoadUnaligned(vectors + i * SIMD_WORDS); }, count,
        numSlices, s);
    for (unsigned l = 0; l < numSlices; ++l) s[l].StoreUnaligned(slices + l * SIMD_WORDS);
}

} // namespace
} // namespace loxa::engine

#endif
