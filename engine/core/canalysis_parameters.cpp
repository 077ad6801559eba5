#include "engine/core/canalysis_parameters.h"

#include <iostream>

namespace loxa::engine {

namespace {

[[noreturn]] void unknownParameter() {
    throw "Internal error. Unknown parameter_number";
}

} // namespace

void CAnalysis_Parameters::Set(unsigned parameter_number, unsigned parameter_value) {
    if (parameter_number != flag_gapMode) unknownParameter();
    gapMode = parameter_value;
}

void CAnalysis_Parameters::Set(unsigned parameter_number, double parameter_value) {
    if (parameter_number != flag_consensusThreshold) unknownParameter();
    consensusThreshold = parameter_value;
}

unsigned CAnalysis_Parameters::Get_u(unsigned parameter_number) const {
    if (parameter_number != flag_gapMode) unknownParameter();
    return gapMode;
}

double CAnalysis_Parameters::Get_d(unsigned parameter_number) const {
    if (parameter_number != flag_consensusThreshold) unknownParameter();
    return consensusThreshold;
}

void CAnalysis_Parameters::Show(std::ostream& os, const char* prefix, unsigned flag) const {
    if (flag & flag_gapMode) {
        const char* mode = nullptr;
        if (gapMode == gapMode_newState)
            mode = "NewState";
        else if (gapMode == gapMode_missing)
            mode = "Missing";
        if (!mode) {
            std::cerr << "Internal error in: ShowAnalysisParameters.\n";
            throw "Internal error.";
        }
        os << prefix << "GapMode             = " << mode << '\n';
    }
    if (flag & flag_consensusThreshold)
        os << prefix << "ConsensusThreshold  = " << consensusThreshold << '\n';
}

} // namespace loxa::engine
