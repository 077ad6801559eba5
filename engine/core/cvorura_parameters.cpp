/*
 * Prints the parameters selected by a bit mask as text lines with aligned values.
 */
#include "engine/core/cvorura_parameters.h"

namespace loxa::engine {

void CVorura_Parameters::Show(std::ostream& os, const char* str, unsigned flag) const {
    if (flag & flag_ingroup_split_noise)
        os << str << "MaxIngroupNoise    = " << ingroup_split_noise << '\n';
    if (flag & flag_outgroup_split_noise)
        os << str << "MaxOutgroupNoise   = " << outgroup_split_noise << '\n';
    if (flag & flag_max_sim_ing_to_outg)
        os << str << "MaxSimIgToOg       = " << max_sim_ing_to_outg << '\n';
    if (flag & flag_max_sim_outg_to_ing)
        os << str << "MaxSimOgToIg       = " << max_sim_outg_to_ing << '\n';
    // Any value other than seqSimilarityMethod_pairwise is shown as consensus. A flag of 17 (16 +
    // 1) prints the ingroup noise line and then this one.
    if (flag & flag_seqSimilarityMethod)
        os << str << "SequenceComparison = "
           << (seqSimilarityMethod == seqSimilarityMethod_pairwise ? "pairwise" : "consensus")
           << '\n';
}

} // namespace loxa::engine
