/*
 * Follows the split support of a CAnalysis through its life: created once the splits exist, filled
 * by a single-split or multi-split analysis, printed, and purged. The tests call these steps in
 * and out of order and judge the outcome by the state queries and by the exact messages. Most
 * messages are read from the log of the test analysis, which grows over a test, so later checks
 * cut off the earlier part.
 */
#include "engine/analysis/canalysis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/analysis/cvorura.h"
#include "tests/engine/analysis/vorura_test_analysis.h"

namespace loxa::engine {
namespace {

// Neither of these two messages contains the other, so a search for one does not count the other.
const std::string NOT_INITIALISED = "Internal Error: Vorura data structure not initialised.\n";
const std::string NOT_INITIALISED_OUTPUT =
    "Error: Vorura data structure has not been initialised.\n";

TEST(CAnalysisVorura, InitAndPurge) {
    TestAnalysis a(FromColumns({"AAGG"}));
    CAnalysis& ana = a.Analysis();
    EXPECT_TRUE(ana.IsVoruraInitialised());
    // Kept to show that a second InitVorura() returns the same object instead of building a new
    // one and losing its results.
    CVorura* first = ana.GetVorura();
    ana.InitVorura();
    EXPECT_EQ(ana.GetVorura(), first) << "an existing split support is kept";
    ana.PurgeVorura();
    EXPECT_FALSE(ana.IsVoruraInitialised());
    EXPECT_TRUE(ana.AreSplitsAnalysed()) << "the splits stay";
    // Works without a new split analysis because the purge left the splits in place.
    ana.InitVorura();
    EXPECT_TRUE(ana.IsVoruraInitialised());
}

TEST(CAnalysisVorura, InitVoruraNeedsTheSplits) {
    const SigBits sigbits(2);
    // No log is open in this test, so the message is looked for on stderr.
    bool logOpen = false;
    std::ofstream log;
    CAnalysis ana(2, 1, DataTypesEnum::dna, "ACGT", '-', '?', logOpen, log);
    testing::internal::CaptureStderr();
    ana.InitVorura();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Internal Error: The split support needs the splits, which have not been "
              "computed.\n");
    // The failure is reported by a message and not by an exception, so a caller has to ask for the
    // state.
    EXPECT_FALSE(ana.IsVoruraInitialised());
}

TEST(CAnalysisVorura, AnalysesReportTheirStartAndTheirTime) {
    TestAnalysis a(FromColumns({"AAGG"}));
    parameters_evolvesearch es;
    a.Analysis().Vorura_SingleSplit_DetSupportingPos(Bits({0, 1}), 0);
    a.Analysis().Vorura_MultiSplits_DetSupportingPos(1, es);
    const std::string log = a.Log();
    // The last digit of the seconds is left open, so a run of up to nine seconds still matches.
    EXPECT_NE(log.find("Computing support for specified split.\nTime used for analysis: 00:00:0"),
              std::string::npos)
        << log;
    const std::string started =
        "Computing split support values for multiple splits.\n   Analysis started at ";
    const std::size_t multi = log.find(started);
    ASSERT_NE(multi, std::string::npos) << log;
    // HH:MM:SS, then the time used.
    EXPECT_EQ(log[multi + started.size() + 2], ':') << log;
    // The clock time takes 8 characters, with its first colon at offset 2. The 26 characters after
    // it are the full stop, the line break and the words up to the time used.
    EXPECT_EQ(log.substr(multi + started.size() + 8, 26), ".\nTime used for analysis: ") << log;
    // The multi-split run came second and must not have cleared the state of the single-split run.
    EXPECT_TRUE(a.Vorura().AreSupPosDetermined_SingleSplitAnalysis());
    EXPECT_TRUE(a.Vorura().AreSupPosDetermined_MultiSplitsAnalysis());
}

TEST(CAnalysisVorura, GuardsWithoutSplitSupportOrResults) {
    TestAnalysis a(FromColumns({"AAGG"}));
    CAnalysis& ana = a.Analysis();
    std::ostringstream out;
    parameters_printMultiSplits pr;
    parameters_evolvesearch es;

    // At this stage the split support exists but holds no results, so the messages name the
    // command that has to run first.
    ana.OutputVorura_SingleSplitSupPos(out, 0);
    ana.OutputVorura_MultiSplitsSupPos(out, pr);
    std::string log = a.Log();
    EXPECT_NE(log.find("\nError: Supporting positions of a single split analysis can only be "
                       "printed\n after they have been determined with the \"VoruraDetSupPos\" "
                       "command.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\nError: Supporting positions of a multi splits analysis can only be "
                       "printed\n after they have been determined with the "
                       "\"VoruraMultiSplitsDetSupPos\" command.\n"),
              std::string::npos)
        << log;

    ana.PurgeVorura();
    // Marks where the second stage begins, so that the messages checked above are not searched
    // again.
    const std::size_t before = a.Log().size();
    ana.Vorura_SingleSplit_DetSupportingPos(Bits({0}), 0);
    ana.Vorura_MultiSplits_DetSupportingPos(1, es);
    ana.OutputVorura_SingleSplitSupPos(out, 0);
    ana.OutputVorura_MultiSplitsSupPos(out, pr);
    ana.VoruraReport();
    log = a.Log().substr(before);
    std::size_t count = 0;
    // The search restarts one character after each hit and ends at npos, which leaves the number
    // of occurrences in count.
    for (std::size_t at = log.find(NOT_INITIALISED); at != std::string::npos;
         at = log.find(NOT_INITIALISED, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << log;
    // The joined text requires the two output messages to follow each other directly, with nothing
    // logged between them.
    EXPECT_NE(log.find(NOT_INITIALISED_OUTPUT + NOT_INITIALISED_OUTPUT), std::string::npos) << log;
    // The stream was passed to the output calls of both stages, so this covers missing results as
    // well as missing split support.
    EXPECT_EQ(out.str(), "") << "nothing goes to the result stream";
}

} // namespace
} // namespace loxa::engine
