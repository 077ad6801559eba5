/*
 * Checks the default global parameters and how Show prints those selected by its flag argument,
 * each on a line that starts with the given prefix.
 */
#include "engine/core/canalysis_parameters.h"

#include <gtest/gtest.h>

#include <sstream>

namespace loxa::engine {
namespace {

std::string Show(const CAnalysis_Parameters& p, const char* prefix, unsigned flag) {
    std::ostringstream out;
    p.Show(out, prefix, flag);
    return out.str();
}

TEST(CAnalysisParameters, DefaultsAndShow) {
    CAnalysis_Parameters p;
    EXPECT_EQ(Show(p, "  ", CAnalysis_Parameters::flag_all_parameter),
              "  GapMode             = NewState\n  ConsensusThreshold  = 0.5\n");
    p.gapMode = GapMode::missing;
    p.consensusThreshold = 0.75;
    // Only the flagged parameter is printed, so the changed threshold does not show here.
    EXPECT_EQ(Show(p, "Parameter value has been changed: ", CAnalysis_Parameters::flag_gapMode),
              "Parameter value has been changed: GapMode             = Missing\n");
    EXPECT_EQ(Show(p, "   Value of ", CAnalysis_Parameters::flag_consensusThreshold),
              "   Value of ConsensusThreshold  = 0.75\n");
    // A flag of 0 selects no parameter.
    EXPECT_EQ(Show(p, "", 0), "");
}

} // namespace
} // namespace loxa::engine
