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

private:
    std::mt19937_64 engine;
};

} // namespace loxa::engine

#endif
