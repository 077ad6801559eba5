#ifndef LOXA_BENCH_BENCH_TOOLS_H
#define LOXA_BENCH_BENCH_TOOLS_H

/**
 * @file
 * @brief Option values, clocks and medians shared by the benchmark programs.
 */

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/simulate/simulator.h"
#include "nexus/nxsstring.h"

namespace loxa::bench {

using Clock = std::chrono::steady_clock;

/// The body of a benchmark's main: runs @p run on the options @p parse reads; a bad option
/// or a failure is reported under the program's @p name with exit status 2.
template <class Parse, class Run>
int BenchMain(const char* name, int argc, char** argv, Parse parse, Run run) {
    try {
        return run(parse(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << name << ": " << e.what() << "\n";
        return 2;
    }
}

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

/**
 * @brief Reads the option @p option with the value @p value into @p sim when it is one of
 * the simulation options --taxa, --sites, --scale, --gaps, --missing and --seed (as
 * loxa_simulate names them); false for any other option.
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

/**
 * @brief Calls @p read(option, value) for every pair of the command line; @p read returns
 * false for an option it does not know, which is an error, as is an option without a value.
 */
template <class Read> void ReadOptions(int argc, char** argv, Read read) {
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) throw std::runtime_error("option " + option + " needs a value");
        if (!read(option, argv[i + 1])) throw std::runtime_error("unknown option " + option);
    }
}

/// The seconds since @p from.
inline double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

/// The median of @p v, which must not be empty.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace loxa::bench

#endif
