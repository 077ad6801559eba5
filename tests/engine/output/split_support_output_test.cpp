/*
 * Checks that the two support printers refuse to run when there is nothing to print and report
 * this in the log instead of the result stream. The analysis is used in two states, first with its
 * support data but no results, then after these data have been purged, and each state has its own
 * message.
 */
#include "engine/output/split_support_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/support/analysis_support.h"
#include "tests/engine/support/vorura_test_analysis.h"

namespace loxa::engine {
namespace {

TEST(SplitSupportOutput, GuardsWithoutSplitSupportOrResults) {
    TestAnalysis a(FromColumns({"AAGG"}));
    CAnalysis& ana = a.Analysis();
    std::ostringstream out;
    parameters_printMultiSplits pr;

    OutputVorura_SingleSplitSupPos(out, ana, SingleSplitView::summary);
    OutputVorura_MultiSplitsSupPos(out, ana, pr);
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

    PurgeVorura(ana);
    // The log keeps growing, so its length is noted and only the text added after the purge is
    // compared. Both printers give the same message here, hence it is expected twice.
    const std::size_t before = a.Log().size();
    OutputVorura_SingleSplitSupPos(out, ana, SingleSplitView::summary);
    OutputVorura_MultiSplitsSupPos(out, ana, pr);
    const std::string notInitialised = "Error: Vorura data structure has not been initialised.\n";
    EXPECT_EQ(a.Log().substr(before), notInitialised + notInitialised);
    EXPECT_EQ(out.str(), "") << "nothing goes to the result stream";
}

} // namespace
} // namespace loxa::engine
