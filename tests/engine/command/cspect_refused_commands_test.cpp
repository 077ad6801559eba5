// Commands that are refused change nothing: the parameters, the selection of characters and
// taxa, the analysis and its results stay as they were, and the refusal counts as an error.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "interpreter_session.h"

namespace loxa::engine {
namespace {

/// Five taxa with two trees: {a,b} and {d,e} are supported by several sites each.
const char* const kAlignment =
    "#NEXUS\nbegin taxa; dimensions ntax=5; taxlabels a b c d e; end;\n"
    "begin characters; dimensions nchar=8; format datatype=dna;\n"
    "matrix a AACCGTAA b AACCGTAC c GTCAGTCA d GTGATAGT e GTGATAGG;\nend;\n"
    "begin trees; tree one = ((a,b),c,(d,e)); tree two = ((a,c),b,(d,e)); end;\n";

/// More taxa than splits=all can take.
std::string WideAlignment() {
    std::string text = "#NEXUS\nbegin data; dimensions ntax=21 nchar=4; format datatype=dna;\n"
                       "matrix\n";
    const char* const rows[] = {"AACC", "AACG", "ACGT", "CCGT"};
    for (int i = 0; i < 21; ++i) text += "t" + std::to_string(i) + " " + rows[i % 4] + "\n";
    return text + ";\nend;\n";
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

/// A state to refuse commands in, and the commands that show it on the result channel.
struct State {
    const char* name;
    const char* setup;
    const char* probe;
};

/// Every kind of result, on a selection of characters, with a stored exclusion set.
const State kAnalysed{"analysed",
                      "exe aln.nex\nexset odd = 7\nexclude 8\nvoruradet 1-2\nvoruram\n"
                      "vorurab nrep=4 seed=3\ncomputetree\n",
                      "prvorurasuppos\nprvoruram\nprvorurab\nprtreeentropies\nprsequence\n"
                      "prconsensus\nprbase\n"};
/// A bootstrap container whose multi-split results have been discarded since.
const State kBootstrapOnly{"bootstrap only",
                           "exe aln.nex\nvoruram\nvorurab nrep=4 seed=3\nsetv maxo=0.2\n"
                           "voruradet 1-2\n",
                           "prvorurab\nprvorurasuppos\n"};
const State kWide{"wide", "exe wide.nex\nvoruram\n", "prvoruram\n"};
/// An alignment without an analysis object.
const State kWideUnanalysed{"wide, no analysis", "exe wide.nex\n", ""};

TEST(CSpectRefusedCommands, ChangeNothingAndCountAsErrors) {
    const std::map<std::string, std::string> files{{"aln.nex", kAlignment},
                                                   {"wide.nex", WideAlignment()}};
    const struct {
        const State& state;
        const char* refused;
    } cases[] = {
        // Split-support parameters: out of range, unknown, malformed, after valid pairs.
        {kAnalysed, "setvoruraparameters maxingroupnoise=2"},
        {kAnalysed, "setv maxo=0.1 maxin=-0.5 maxsimig=nan"},
        {kAnalysed, "setv maxo=0.1 max=0.1"},
        {kAnalysed, "setv maxo=0.1 maxsimig=abc"},
        {kAnalysed, "setv seq=p seq=x"},
        {kAnalysed, "setv maxo=0.1 maxin 0.2"},
        {kAnalysed, "setv maxo=0.1 maxin="},
        // Global parameters.
        {kAnalysed, "setg gapmode=missing consensusthreshold=2"},
        {kAnalysed, "setg c=0.7 foo=1"},
        {kAnalysed, "setg gapmode=x"},
        {kAnalysed, "setg c=abc"},
        // Selections of characters and taxa, exclusion sets.
        {kAnalysed, "delete 9"},
        {kAnalysed, "delete 1 nosuchset"},
        {kAnalysed, "undelete 1-"},
        {kAnalysed, "exclude 1-99 / only"},
        {kAnalysed, "include nosuchset"},
        {kAnalysed, "exset * all = 1-99"},
        {kAnalysed, "assume exset=nosuch"},
        {kAnalysed, "assume exset=odd exset=nosuch"},
        {kAnalysed, "assume foo=bar exset"},
        // Analyses and prints with bad options.
        {kAnalysed, "voruram splits=x"},
        {kAnalysed, "voruram splits=all searchdepth=-1"},
        {kAnalysed, "voruradet 1-99"},
        {kAnalysed, "vorurab nrep=abc"},
        {kAnalysed, "vorurab datafile=none.nex"},
        {kAnalysed, "computetree treesare=x"},
        {kAnalysed, "prvoruram n=-1 file=x.txt"},
        {kAnalysed, "prvorurab cl=1.5 file=x.txt"},
        {kAnalysed, "prtree num=x sort"},
        {kAnalysed, "prsequence format=x file=x.txt"},
        {kAnalysed, "prbase format=q"},
        {kAnalysed, "import fromfile=aln.nex format=nexus"},
        // No splits to freeze: the container of the last bootstrap stays.
        {kBootstrapOnly, "vorurab nrep=2"},
        // More taxa than splits=all can take, with or without an analysis object.
        {kWide, "voruram splits=all"},
        {kWideUnanalysed, "voruram splits=all"},
    };
    for (const auto& c : cases) {
        const std::string setup = std::string(c.state.setup) + c.state.probe;
        const InterpreterSession before(files, setup + c.state.probe);
        const InterpreterSession after(files, setup + c.refused + "\n" + c.state.probe);
        const std::string label = std::string(c.state.name) + ": " + c.refused;
        ASSERT_EQ(before.errors, 0u) << label << "\n" << before.messages;
        EXPECT_GT(after.errors, 0u) << label << "\n" << after.messages;
        EXPECT_EQ(after.results, before.results) << label << "\n" << after.messages;
        EXPECT_EQ(after.globalParameters, before.globalParameters) << label;
        EXPECT_EQ(after.voruraParameters, before.voruraParameters) << label;
        for (const char* discarding : {"Initialising analysis object.", "Reseting vorura."})
            EXPECT_EQ(Count(after.messages, discarding), Count(before.messages, discarding))
                << label << "\n"
                << after.messages;
    }
}

TEST(CSpectRefusedCommands, ValuesOutOfRangeAreNamedAndNothingIsChanged) {
    const InterpreterSession s({{"aln.nex", kAlignment}},
                               "exe aln.nex\nvoruram\nsetv maxo=0.1 maxin=1.5 maxsimig=-1");
    const std::string range = "\nError: This vorura parameter must be a floating point number in "
                              "the range 0..1.\nParameter \"";
    EXPECT_NE(s.messages.find(range + "maxin = 1.5\" will be skipped.\n" + range +
                              "maxsimig = -1.0\" will be skipped.\n"
                              "No split-support parameter has been changed.\n"),
              std::string::npos)
        << s.messages;
    EXPECT_EQ(s.errors, 2u);
    EXPECT_EQ(s.voruraParameters, CVorura_Parameters());
}

TEST(CSpectRefusedCommands, AcceptedCommandsDiscardWhatTheyChange) {
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"setv maxo=0.1 seq=p",
         "Reseting vorura.\n"
         "Parameter value has been changed: MaxOutgroupNoise   = 0.1\n"
         "Parameter value has been changed: SequenceComparison = pairwise\n"},
        {"setv", "Reseting vorura.\n"},
        // Each message shows the value as it was given, also when it is given twice.
        {"setg c=0.7 gapmode=m c=0.6",
         "Parameter value has been changed: ConsensusThreshold  = 0.7\n"
         "Parameter value has been changed: GapMode             = Missing\n"
         "Parameter value has been changed: ConsensusThreshold  = 0.6\n"},
        {"assume foo=bar exset=odd", "\nSkipping unknown assumption (foo = bar).\n"
                                     "Characters excluded: 1 of 8; 7 remain.\n"},
    };
    for (const auto& c : cases) {
        const InterpreterSession s({{"aln.nex", kAlignment}},
                                   std::string("exe aln.nex\nexset odd = 7\nvoruram\n") + c.typed +
                                       "\nprvoruram");
        EXPECT_NE(s.messages.find(c.message), std::string::npos) << c.typed << "\n" << s.messages;
        EXPECT_EQ(s.errors, 1u) << c.typed << "\n" << s.messages;
    }
}

} // namespace
} // namespace loxa::engine
