#ifndef LOXA_BENCH_COMMON_BENCH_TOOLS_H
#define LOXA_BENCH_COMMON_BENCH_TOOLS_H

/**
 * @file
 * @brief What the benchmark programs share: reading number options, timing, medians.
 */

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/simulate/simulator.h"
#include "nexus/nxsstring.h"

namespace loxa::bench {

using Clock = std::chrono::steady_clock;

/// The value of a number option, read with the conversions of the NEXUS strings.
template <class T> T Value(const std::string& option, const char* text) {
    const nexus::NxsString value(text);
    try {
        if constexpr (std::is_same_v<T, double>)
            return value.ConvertToDouble();
        else
            return value.ConvertToUnsigned();
    } catch (const nexus::NxsString::NxsX_NotADouble&) {
    } catch (const nexus::NxsString::NxsX_NotAnUnsigned&) {
    }
    throw std::runtime_error("bad value \"" + std::string(text) + "\" of " + option);
}

/// The seconds since @p from.
inline double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/**
 * @brief Reads the simulation option @p option (--taxa, --sites, --scale, --gaps, --missing,
 * --seed, as loxa_simulate takes them) with its value @p value into @p sim; false when
 * @p option is none of them.
 */
inline bool ReadSimulationOption(const std::string& option, const char* value,
                                 SimulationOptions& sim) {
    if (option == "--taxa")
        sim.taxa = Value<unsigned>(option, value);
    else if (option == "--sites")
        sim.sites = Value<unsigned>(option, value);
    else if (option == "--scale")
        sim.scale = Value<double>(option, value);
    else if (option == "--gaps")
        sim.gapRate = Value<double>(option, value);
    else if (option == "--missing")
        sim.missingRate = Value<double>(option, value);
    else if (option == "--seed")
        sim.seed = Value<unsigned>(option, value);
    else
        return false;
    return true;
}

} // namespace loxa::bench

#endif
