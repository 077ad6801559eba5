#ifndef LOXA_ENGINE_CORE_CVORURA_PARAMETERS_H
#define LOXA_ENGINE_CORE_CVORURA_PARAMETERS_H

/**
 * @file
 * @brief The parameters of the split-support analysis.
 */

#include <ostream>

namespace loxa::engine {

/**
 * @brief Noise levels and sequence-similarity limits (fractions from 0 to 1) and the
 * similarity method.
 *
 * The interpreter keeps the values of the program run, which the SetVoruraParameters command
 * changes; the analysis object holds a copy, which the split support reads.
 */
class CVorura_Parameters {
public:
    enum {
        flag_ingroup_split_noise = 1,
        flag_outgroup_split_noise = 2,
        flag_max_sim_ing_to_outg = 4,
        flag_max_sim_outg_to_ing = 8,
        flag_seqSimilarityMethod = 16,
        flag_all_parameter = 31
    };
    enum { seqSimilarityMethod_pairwise = 0, seqSimilarityMethod_consensus = 1 };

    /// One line per bit of @p flag, in the order 1, 2, 4, 8, 16: @p str, the label, the value.
    void Show(std::ostream& os, const char* str, unsigned flag) const;

    bool operator==(const CVorura_Parameters&) const = default;

    double ingroup_split_noise = 0.25;
    double outgroup_split_noise = 0.25;
    double max_sim_ing_to_outg = 0.25;
    double max_sim_outg_to_ing = 0.25;
    unsigned seqSimilarityMethod = seqSimilarityMethod_consensus;
};

} // namespace loxa::engine

#endif
