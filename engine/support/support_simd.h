#ifndef LOXA_ENGINE_SUPPORT_SUPPORT_SIMD_H
#define LOXA_ENGINE_SUPPORT_SUPPORT_SIMD_H

/**
 * @file
 * @brief The vector loops of the split-support kernel: bit-sliced counting over 256 lanes,
 * in a portable form and in an AVX2 form chosen at run time.
 */

#include <cstddef>
#include <cstdint>

namespace loxa::engine {

/// Lanes of one vector: four 64-bit words.
constexpr unsigned SIMD_LANES = 256;
constexpr unsigned SIMD_WORDS = SIMD_LANES / 64;
/// Slices of a lane count of at most 255.
constexpr unsigned MAX_LANE_SLICES = 8;
/// Counts a test compares lanes with for equality.
constexpr unsigned LANE_EQUALITIES = 4;

/**
 * @brief One split's test of the 256 entries of a chunk of the transposed splits map.
 *
 * The count of a lane is the number of rows among @p rows (taxa) whose bit is set in that
 * lane. A side that is on selects the lanes whose count is at least (or, when not
 * atLeast, at most) its bound; besides, the lanes whose count equals each of equalTo are
 * found (none for a negative value).
 */
struct LaneTest {
    const std::uint16_t* rows;
    unsigned numRows;
    /// Slices of the counts: the bit width of numRows, at most MAX_LANE_SLICES.
    unsigned numSlices;
    bool igOn;
    bool igAtLeast;
    long igBound;
    bool ogOn;
    bool ogAtLeast;
    long ogBound;
    long equalTo[LANE_EQUALITIES];
};

/// The selected lanes of each side, and the lanes whose count equals each of equalTo.
struct alignas(32) LaneResult {
    std::uint64_t ig[SIMD_WORDS];
    std::uint64_t og[SIMD_WORDS];
    std::uint64_t equal[LANE_EQUALITIES][SIMD_WORDS];
};

/**
 * @brief The vector loops, one implementation per instruction set; all give the same results.
 */
struct SupportSimd {
    /**
     * @brief Runs @p numTests tests on the chunk @p chunk (SIMD_WORDS words per row, rows in
     * taxon order, 32-byte aligned) and writes one result per test.
     */
    void (*testChunk)(const std::uint64_t* chunk, const LaneTest* tests, unsigned numTests,
                      LaneResult* results);
    /**
     * @brief Sums @p count vectors of SIMD_WORDS words each, lane by lane, into @p numSlices
     * bit slices (SIMD_WORDS words each); the sums must fit in them.
     */
    void (*sumVectors)(const std::uint64_t* vectors, std::size_t count, unsigned numSlices,
                       std::uint64_t* slices);
    const char* name;

    /// The AVX2 loops when the processor has AVX2, else the portable ones.
    static const SupportSimd& Best();
    static const SupportSimd& Portable();
    /// Null when the processor lacks AVX2 or the build does not target x86-64.
    static const SupportSimd* Avx2();
};

/**
 * @brief The lanes whose bit-sliced count (@p numSlices slices of SIMD_WORDS words) is at
 * least @p x (@p atLeast) or at most @p x, written to @p out.
 */
void SelectLanes(const std::uint64_t* slices, unsigned numSlices, bool atLeast, long x,
                 std::uint64_t* out);

} // namespace loxa::engine

#endif
