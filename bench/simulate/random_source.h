#ifndef LOXA_BENCH_SIMULATE_RANDOM_SOURCE_H
#define LOXA_BENCH_SIMULATE_RANDOM_SOURCE_H

/**
 * @file
 * @brief Seeded pseudo-random numbers whose sequence is the same with every standard library.
 */

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace loxa::bench {

/**
 * @brief A 64-bit Mersenne Twister with its own distributions.
 *
 * The engine's output sequence is fixed by the language standard, the distributions of the
 * standard library are not; deriving every draw here keeps a simulation reproducible from
 * its seed alone.
 */
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : engine(seed) {}

    /// Uniform in [0, 1), from the top 53 bits of one draw.
    double Uniform01() { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }

    /// Uniform in [0, @p n); @p n must be positive. Rejection keeps it free of modulo bias.
    std::uint64_t UniformInt(std::uint64_t n) {
        const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t limit = max - (max % n + 1) % n;
        std::uint64_t x;
        do x = engine();
        while (x > limit);
        return x % n;
    }

    /// True with probability @p p.
    bool Bernoulli(double p) { return Uniform01() < p; }

    /// Exponentially distributed with mean @p mean.
    double Exponential(double mean) { return -mean * std::log1p(-Uniform01()); }

private:
    std::mt19937_64 engine;
};

} // namespace loxa::bench

#endif
