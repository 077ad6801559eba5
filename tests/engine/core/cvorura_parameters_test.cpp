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

TEST(CVorura_Parameters, SetByNumberAndShowOne) {
    struct Case {
        unsigned number;
        double value;
        const char* line;
    };
    const Case cases[] = {{1, 0.1, "MaxIngroupNoise    = 0.1\n"},
                          {2, 0, "MaxOutgroupNoise   = 0\n"},
                          {4, 1, "MaxSimIgToOg       = 1\n"},
                          {8, 0.3333333, "MaxSimOgToIg       = 0.333333\n"}};
    for (const Case& c : cases) {
        CVorura_Parameters par;
        par.Set(c.number, c.value);
        std::ostringstream os;
        par.Show(os, "Parameter value has been changed: ", c.number);
        EXPECT_EQ(os.str(), std::string("Parameter value has been changed: ") + c.line);
    }
    CVorura_Parameters par;
    par.Set(16u, unsigned{CVorura_Parameters::seqSimilarityMethod_pairwise});
    std::ostringstream os;
    par.Show(os, "", 16);
    EXPECT_EQ(os.str(), "SequenceComparison = pairwise\n");
}

TEST(CVorura_Parameters, UnknownNumbersAreInternalErrors) {
    CVorura_Parameters par;
    for (const unsigned number : {0u, 3u, 16u, 32u}) {
        try {
            par.Set(number, 0.5);
            ADD_FAILURE() << number << " accepted as a real parameter";
        } catch (const char* text) {
            EXPECT_STREQ(text, "Internal error. Unknown parameter_number");
        }
    }
    for (const unsigned number : {1u, 8u, 17u}) {
        try {
            par.Set(number, 1u);
            ADD_FAILURE() << number << " accepted as the method";
        } catch (const char* text) {
            EXPECT_STREQ(text, "Internal error. Unknown parameter_number");
        }
    }
    EXPECT_EQ(par.ingroup_split_noise, 0.25);
    EXPECT_EQ(par.seqSimilarityMethod, 1u);
}

} // namespace
} // namespace loxa::engine
