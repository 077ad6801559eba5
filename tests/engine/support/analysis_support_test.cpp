/*
 * Exercises the free functions that attach the split support to an analysis, take it off again and
 * run its single-split and multi-split analyses. The split support is built on the splits, so
 * these have to be there first, and purging the support leaves them in place. Refusals arrive as
 * messages, which is why the tests read the log.
 */
#include "engine/support/analysis_support.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/splits/analysis_splits.h"
#include "tests/engine/support/vorura_test_analysis.h"

namespace loxa::engine {
namespace {

const std::string NOT_INITIALISED = "Internal Error: Vorura data structure not initialised.\n";

TEST(AnalysisSupport, InitAndPurge) {
    TestAnalysis a(FromColumns({"AAGG"}));
    CAnalysis& ana = a.Analysis();
    EXPECT_TRUE(IsVoruraInitialised(ana));
    CVorura* first = GetVorura(ana);
    InitVorura(ana);
    EXPECT_EQ(GetVorura(ana), first) << "an existing split support is kept";
    PurgeVorura(ana);
    EXPECT_FALSE(IsVoruraInitialised(ana));
    EXPECT_TRUE(AreSplitsAnalysed(ana)) << "the splits stay";
    InitVorura(ana);
    EXPECT_TRUE(IsVoruraInitialised(ana));
}

TEST(AnalysisSupport, InitVoruraNeedsTheSplits) {
    StringSink out;
    // Built without the fixture, so the analysis has no splits yet, the case InitVorura has to
    // refuse.
    CAnalysis ana(2, 1, DataTypesEnum::dna, "ACGT", '-', '?', {}, {}, out.sink);
    InitVorura(ana);
    EXPECT_EQ(out.Messages(),
              "Internal Error: The split support needs the splits, which have not been "
              "computed.\n");
    EXPECT_FALSE(IsVoruraInitialised(ana));
}

TEST(AnalysisSupport, AnalysesReportTheirStartAndTheirTime) {
    TestAnalysis a(FromColumns({"AAGG"}));
    parameters_evolvesearch es;
    Vorura_SingleSplit_DetSupportingPos(a.Analysis(), Bits({0, 1}));
    Vorura_MultiSplits_DetSupportingPos(a.Analysis(), SplitSelection::occurring, es);
    const std::string log = a.Log();
    // The text ends before the last digit of the seconds, so a run of less than ten seconds
    // matches.
    EXPECT_NE(log.find("Computing support for specified split.\nTime used for analysis: 00:00:0"),
              std::string::npos)
        << log;
    const std::string started =
        "Computing split support values for multiple splits.\n   Analysis started at ";
    const std::size_t multi = log.find(started);
    ASSERT_NE(multi, std::string::npos) << log;
    // HH:MM:SS, then the time used.
    EXPECT_EQ(log[multi + started.size() + 2], ':') << log;
    // The clock time takes 8 characters; the 26 after it are the period, the newline and the 24
    // characters up to the time used.
    EXPECT_EQ(log.substr(multi + started.size() + 8, 26), ".\nTime used for analysis: ") << log;
    EXPECT_TRUE(a.Vorura().AreSupPosDetermined_SingleSplitAnalysis());
    EXPECT_TRUE(a.Vorura().AreSupPosDetermined_MultiSplitsAnalysis());
}

TEST(AnalysisSupport, AnalysesWithoutSplitSupportSaySo) {
    TestAnalysis a(FromColumns({"AAGG"}));
    CAnalysis& ana = a.Analysis();
    parameters_evolvesearch es;
    PurgeVorura(ana);
    // Cuts off the log so far, so that only messages from the two calls below are counted.
    const std::size_t before = a.Log().size();
    Vorura_SingleSplit_DetSupportingPos(ana, Bits({0}));
    Vorura_MultiSplits_DetSupportingPos(ana, SplitSelection::occurring, es);
    const std::string log = a.Log().substr(before);
    std::size_t count = 0;
    // Each search goes on one character behind the last hit; one message per call gives 2.
    for (std::size_t at = log.find(NOT_INITIALISED); at != std::string::npos;
         at = log.find(NOT_INITIALISED, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << log;
}

} // namespace
} // namespace loxa::engine
