#ifndef LOXA_ENGINE_UTIL_RANDOM_FUNCTIONS_H
#define LOXA_ENGINE_UTIL_RANDOM_FUNCTIONS_H

/**
 * @file
 * @brief Seeded pseudo-random numbers whose sequence is the same on every build and platform.
 */

#include <cstdint>
#include <random>

namespace loxa::engine {

/**
 * @brief A 64-bit Mersenne Twister with its own uniform draws.
 *
 * The generator's output sequence is fixed by the language standard, the distributions of the
 * standard library are not; deriving every draw here makes a sequence depend on its seed
 * alone. Whoever draws holds a generator of its own: there is no program-wide one.
 */
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0) : engine(seed) {}

    /// Restarts the sequence from @p seed.
    void init_random(std::uint64_t seed) { engine.seed(seed); }

    /// Uniform in [0, 1), from the top 53 bits of one draw.
    double random_lf() { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }

    /**
     * @brief Uniform in [0, @p upper); 0 when @p upper is 0.
     *
     * Draws that would favour the low values (the top of the 64-bit range, which is no whole
     * multiple of @p upper) are rejected, so that every value has the same chance.
     */
    std::uint64_t random_ul(std::uint64_t upper);

    /// Calls @p take with @p n draws of random_ul(@p upper) in turn: the same numbers, with
    /// the bound's arithmetic done once.
    template <class Take> void random_ul(std::uint64_t upper, std::uint64_t n, Take&& take) {
        // No draws from an empty range (a replicate of no positions) need no bound.
        if (n == 0) return;
        const std::uint64_t limit = Limit(upper);
        for (std::uint64_t i = 0; i < n; ++i) take(Bounded(upper, limit));
    }

private:
    /// The largest draw accepted for @p upper: the accepted draws 0 .. limit are a whole
    /// multiple of @p upper.
    static std::uint64_t Limit(std::uint64_t upper) {
        constexpr std::uint64_t max = ~std::uint64_t{0};
        return max - (max % upper + 1) % upper;
    }
    std::uint64_t Bounded(std::uint64_t upper, std::uint64_t limit) {
        std::uint64_t x;
        do x = engine();
        while (x > limit);
        return x % upper;
    }

    std::mt19937_64 engine;
};

} // namespace loxa::engine

#endif
