#include "engine/core/cvorura_parameters.h"

namespace loxa::engine {

void CVorura_Parameters::Set(unsigned parameter_number, double parameter_value) {
    switch (parameter_number) {
    case flag_ingroup_split_noise:
        ingroup_split_noise = parameter_value;
        break;
    case flag_outgroup_split_noise:
        outgroup_split_noise = parameter_value;
        break;
    case flag_max_sim_ing_to_outg:
        max_sim_ing_to_outg = parameter_value;
        break;
    case flag_max_sim_outg_to_ing:
        max_sim_outg_to_ing = parameter_value;
        break;
    default:
        throw "Internal error. Unknown parameter_number";
    }
}

void CVorura_Parameters::Set(unsigned parameter_number, unsigned parameter_value) {
    if (parameter_number != flag_seqSimilarityMethod)
        throw "Internal error. Unknown parameter_number";
    seqSimilarityMethod = parameter_value;
}

void CVorura_Parameters::Show(std::ostream& os, const char* str, unsigned flag) const {
    if (flag & flag_ingroup_split_noise)
        os << str << "MaxIngroupNoise    = " << ingroup_split_noise << '\n';
    if (flag & flag_outgroup_split_noise)
        os << str << "MaxOutgroupNoise   = " << outgroup_split_noise << '\n';
    if (flag & flag_max_sim_ing_to_outg)
        os << str << "MaxSimIgToOg       = " << max_sim_ing_to_outg << '\n';
    if (flag & flag_max_sim_outg_to_ing)
        os << str << "MaxSimOgToIg       = " << max_sim_outg_to_ing << '\n';
    if (flag & flag_seqSimilarityMethod)
        os << str << "SequenceComparison = "
           << (seqSimilarityMethod == seqSimilarityMethod_pairwise ? "pairwise" : "consensus")
           << '\n';
}

} // namespace loxa::engine
