#ifndef LOXA_ENGINE_CORE_CANALYSIS_PARAMETERS_H
#define LOXA_ENGINE_CORE_CANALYSIS_PARAMETERS_H

/**
 * @file
 * @brief The global parameters of the analysis data core: gap mode and consensus threshold.
 */

#include <ostream>

namespace loxa::engine {

/// How gaps are analysed.
enum class GapMode {
    /// The gap is a state of its own.
    newState,
    /// Gaps are treated as missing data.
    missing
};

/**
 * @brief The gap mode and the consensus threshold.
 *
 * The interpreter keeps the values of the program run, which the SetGlobalParameters command
 * changes (accepting only allowed values); each analysis object is built with a copy of them.
 */
class CAnalysis_Parameters {
public:
    /// The bits of the parameters for Show(): the gap mode, the consensus threshold, both.
    static constexpr unsigned flag_gapMode = 1;
    static constexpr unsigned flag_consensusThreshold = 2;
    static constexpr unsigned flag_all_parameter = 3;

    /**
     * @brief Writes one line per parameter whose bit is set in @p flag: @p prefix, the label
     * and the value ("GapMode             = NewState", "ConsensusThreshold  = 0.5").
     */
    void Show(std::ostream& os, const char* prefix, unsigned flag) const;

    bool operator==(const CAnalysis_Parameters&) const = default;

    GapMode gapMode = GapMode::newState;
    /// The share of the taxa that must carry the majority letter of a consensus position.
    double consensusThreshold = 0.5;
};

} // namespace loxa::engine

#endif
