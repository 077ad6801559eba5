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

TEST(CAnalysisParameters, DefaultsSetGetAndShow) {
    CAnalysis_Parameters p;
    EXPECT_EQ(p.Get_u(1), 0u);
    EXPECT_EQ(p.Get_d(2), 0.5);
    EXPECT_EQ(Show(p, "  ", 3), "  GapMode             = NewState\n  ConsensusThreshold  = 0.5\n");
    p.Set(1, 1u);
    p.Set(2, 0.75);
    EXPECT_EQ(p.Get_u(1), 1u);
    EXPECT_EQ(p.Get_d(2), 0.75);
    EXPECT_EQ(Show(p, "Parameter value has been changed: ", 1),
              "Parameter value has been changed: GapMode             = Missing\n");
    EXPECT_EQ(Show(p, "   Value of ", 2), "   Value of ConsensusThreshold  = 0.75\n");
    EXPECT_EQ(Show(p, "", 0), "");
}

TEST(CAnalysisParameters, UnknownNumbersAndBadGapModeAreInternalErrors) {
    CAnalysis_Parameters p;
    EXPECT_THROW(p.Set(2, 1u), const char*);
    EXPECT_THROW(p.Set(1, 0.5), const char*);
    EXPECT_THROW(p.Get_u(2), const char*);
    EXPECT_THROW(p.Get_d(4), const char*);
    try {
        p.Get_u(3);
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Internal error. Unknown parameter_number");
    }
    p.Set(1, 2u);
    testing::internal::CaptureStderr();
    EXPECT_THROW(Show(p, "", 1), const char*);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Internal error in: ShowAnalysisParameters.\n");
    EXPECT_EQ(Show(p, "", 2), "ConsensusThreshold  = 0.5\n");
}

} // namespace
} // namespace loxa::engine
