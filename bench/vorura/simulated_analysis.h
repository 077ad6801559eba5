#ifndef LOXA_BENCH_VORURA_SIMULATED_ANALYSIS_H
#define LOXA_BENCH_VORURA_SIMULATED_ANALYSIS_H

/**
 * @file
 * @brief An analysis object built from a simulated alignment, for benchmarks and tests.
 */

#include <iostream>
#include <memory>

#include "bench/simulate/simulator.h"
#include "engine/core/canalysis.h"

namespace loxa::bench {

/**
 * @brief The analysis of a simulated alignment with its splits computed and its split
 * support made, recoded as the engine recodes a DNA characters block (symbols ACGT, gap '-',
 * missing '?') under the current gap mode.
 *
 * Messages of the analysis go to standard error only.
 */
class SimulatedAnalysis {
public:
    /// Built with the default global parameters and the split-support parameters @p vorura;
    /// throws std::runtime_error for more than 256 taxa.
    explicit SimulatedAnalysis(const SimulatedAlignment& sim,
                               const engine::CVorura_Parameters& vorura = {});

    engine::CAnalysis& Analysis() { return *analysis; }

private:
    engine::MessageSink sink{std::cerr, std::cout};
    std::unique_ptr<engine::CAnalysis> analysis;
};

} // namespace loxa::bench

#endif
