/*
 * Checks the text CVorura_Parameters::Show writes: a prefix, a padded label and the value on each
 * line. The flag argument selects the lines, either a single parameter or all five.
 */
#include "engine/core/cvorura_parameters.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace loxa::engine {
namespace {

TEST(CVorura_Parameters, DefaultsShownWithTheirLabels) {
    const CVorura_Parameters par;
    std::ostringstream all;
    par.Show(all, "  ", CVorura_Parameters::flag_all_parameter);
    EXPECT_EQ(all.str(), "  MaxIngroupNoise    = 0.25\n"
                         "  MaxOutgroupNoise   = 0.25\n"
                         "  MaxSimIgToOg       = 0.25\n"
                         "  MaxSimOgToIg       = 0.25\n"
                         "  SequenceComparison = consensus\n");
}

TEST(CVorura_Parameters, ShowOne) {
    struct Case {
        // A pointer to member lets one loop change a different threshold of a fresh object in each
        // case.
        double CVorura_Parameters::*field;
        unsigned flag;
        double value;
        const char* line;
    };
    // Values follow default stream formatting with six significant digits: 0.3333333 shows as
    // 0.333333, and 1 shows without a decimal point.
    const Case cases[] = {
        {&CVorura_Parameters::ingroup_split_noise, 1, 0.1, "MaxIngroupNoise    = 0.1\n"},
        {&CVorura_Parameters::outgroup_split_noise, 2, 0, "MaxOutgroupNoise   = 0\n"},
        {&CVorura_Parameters::max_sim_ing_to_outg, 4, 1, "MaxSimIgToOg       = 1\n"},
        {&CVorura_Parameters::max_sim_outg_to_ing, 8, 0.3333333,
         "MaxSimOgToIg       = 0.333333\n"}};
    for (const Case& c : cases) {
        CVorura_Parameters par;
        par.*c.field = c.value;
        std::ostringstream os;
        par.Show(os, "Parameter value has been changed: ", c.flag);
        EXPECT_EQ(os.str(), std::string("Parameter value has been changed: ") + c.line);
    }
    // The comparison method is shown as a word, so it is tested apart from the table of doubles.
    CVorura_Parameters par;
    par.seqSimilarityMethod = CVorura_Parameters::seqSimilarityMethod_pairwise;
    std::ostringstream os;
    par.Show(os, "", CVorura_Parameters::flag_seqSimilarityMethod);
    EXPECT_EQ(os.str(), "SequenceComparison = pairwise\n");
}

} // namespace
} // namespace loxa::engine
