/*
 * Prints the parameters picked by the flag bits, one line each, with labels padded so that the
 * equals signs line up.
 */
#include "engine/core/canalysis_parameters.h"

namespace loxa::engine {

void CAnalysis_Parameters::Show(std::ostream& os, const char* prefix, unsigned flag) const {
    if (flag & flag_gapMode)
        os << prefix
           << "GapMode             = " << (gapMode == GapMode::newState ? "NewState" : "Missing")
           << '\n';
    if (flag & flag_consensusThreshold)
        os << prefix << "ConsensusThreshold  = " << consensusThreshold << '\n';
}

} // namespace loxa::engine
