#ifndef LOXA_ENGINE_CORE_CANALYSIS_PARAMETERS_H
#define LOXA_ENGINE_CORE_CANALYSIS_PARAMETERS_H

/**
 * @file
 * @brief The global parameters of the analysis data core: gap mode and consensus threshold.
 */

#include <ostream>

namespace loxa::engine {

/**
 * @brief The gap mode and the consensus threshold, set and read by parameter number.
 *
 * One program-wide instance (CAnalysis::parameters) exists before any analysis and keeps its
 * values when analyses are discarded; a new value takes effect in the next analysis object.
 * The setters store without range checks: the SetGlobalParameters command accepts only the
 * allowed values. An unknown parameter number is an internal error and is thrown as the text
 * "Internal error. Unknown parameter_number".
 */
class CAnalysis_Parameters {
public:
    /// Parameter number of the gap mode.
    static constexpr unsigned flag_gapMode = 1;
    /// Parameter number of the consensus threshold.
    static constexpr unsigned flag_consensusThreshold = 2;
    /// Both parameters, for Show().
    static constexpr unsigned flag_all_parameter = 3;

    /// Gap mode 0: the gap is a state of its own.
    static constexpr unsigned gapMode_newState = 0;
    /// Gap mode 1: gaps are treated as missing data.
    static constexpr unsigned gapMode_missing = 1;

    /// Sets parameter 1, the gap mode.
    void Set(unsigned parameter_number, unsigned parameter_value);
    /// Sets parameter 2, the consensus threshold.
    void Set(unsigned parameter_number, double parameter_value);
    /// Parameter 1, the gap mode.
    unsigned Get_u(unsigned parameter_number) const;
    /// Parameter 2, the consensus threshold.
    double Get_d(unsigned parameter_number) const;

    /**
     * @brief Writes one line per parameter whose bit is set in @p flag: @p prefix, the label
     * and the value ("GapMode             = NewState", "ConsensusThreshold  = 0.5").
     *
     * A gap mode other than 0 or 1 writes "Internal error in: ShowAnalysisParameters." to
     * standard error and throws the text "Internal error.".
     */
    void Show(std::ostream& os, const char* prefix, unsigned flag) const;

private:
    unsigned gapMode = gapMode_newState;
    double consensusThreshold = 0.5;
};

} // namespace loxa::engine

#endif
