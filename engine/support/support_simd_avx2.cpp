// The AVX2 form of the vector loops. Only the code after the target pragma is compiled for
// AVX2, and it is reached only through SupportSimd::Avx2(), which checks the processor first.

#include "engine/support/support_simd.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "engine/support/support_simd_impl.h"

namespace loxa::engine {

namespace {

// Functions defined inside a class do not take the target pragma in GCC 12: each member
// names its target itself.
#define LOXA_AVX2 __attribute__((target("avx2")))

struct Avx2Vec {
    __m256i v;

    LOXA_AVX2 static Avx2Vec Zero() { return {_mm256_setzero_si256()}; }
    LOXA_AVX2 static Avx2Vec Ones() { return {_mm256_set1_epi64x(-1)}; }
    LOXA_AVX2 static Avx2Vec Load(const std::uint64_t* p) {
        return {_mm256_load_si256(reinterpret_cast<const __m256i*>(p))};
    }
    LOXA_AVX2 static Avx2Vec LoadUnaligned(const std::uint64_t* p) {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
    }
    LOXA_AVX2 void Store(std::uint64_t* p) const {
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
    }
    LOXA_AVX2 void StoreUnaligned(std::uint64_t* p) const {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }
    LOXA_AVX2 bool Any() const { return !_mm256_testz_si256(v, v); }
    /// ~a & b.
    LOXA_AVX2 static Avx2Vec AndNot(Avx2Vec a, Avx2Vec b) {
        return {_mm256_andnot_si256(a.v, b.v)};
    }
    LOXA_AVX2 Avx2Vec operator&(Avx2Vec b) const { return {_mm256_and_si256(v, b.v)}; }
    LOXA_AVX2 Avx2Vec operator|(Avx2Vec b) const { return {_mm256_or_si256(v, b.v)}; }
    LOXA_AVX2 Avx2Vec operator^(Avx2Vec b) const { return {_mm256_xor_si256(v, b.v)}; }
};

#undef LOXA_AVX2

const SupportSimd AVX2{TestChunkT<Avx2Vec>, SumVectorsT<Avx2Vec>, "avx2"};

} // namespace

} // namespace loxa::engine

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace loxa::engine {

const SupportSimd* SupportSimd::Avx2() {
    return __builtin_cpu_supports("avx2") ? &AVX2 : nullptr;
}

} // namespace loxa::engine

#else

namespace loxa::engine {

const SupportSimd* SupportSimd::Avx2() {
    return nullptr;
}

} // namespace loxa::engine

#endif
