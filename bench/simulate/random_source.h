#ifndef LOXA_BENCH_SIMULATE_RANDOM_SOURCE_H
#define LOXA_BENCH_SIMULATE_RANDOM_SOURCE_H

/**
 * @file
 * @brief Seeded pseudo-random numbers whose sequence is the same with every standard library.
 */

#include <cmath>
#include <cstdint>

#include "engine/util/random_functions.h"

namespace loxa::bench {

/**
 * @brief The draws of a simulation, on the engine's generator (a 64-bit Mersenne Twister with
 * its own uniform draws), so that a simulation is reproducible from its seed alone.
 */
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : generator(seed) {}

    /// Uniform in [0, 1).
    double Uniform01() { return generator.random_lf(); }

    /// Uniform in [0, @p n); @p n must be positive.
    std::uint64_t UniformInt(std::uint64_t n) { return generator.random_ul(n); }

    /// True with probability @p p.
    bool Bernoulli(double p) { return Uniform01() < p; }

    /// Exponentially distributed with mean @p mean.
    double Exponential(double mean) { return -mean * std::log1p(-Uniform01()); }

private:
    engine::RandomGenerator generator;
};

} // namespace loxa::bench

#endif
