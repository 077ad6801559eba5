/*
 * Feeds short option texts to the option tables of several commands and compares the error text
 * and the filled fields with what is expected. Read() puts the text behind a dummy command word,
 * lets the table parse it into an options struct, and turns an exception into a string that the
 * tests compare in full or search. The final test instead asks the tables to describe their
 * options. Abbreviations, conflicts, keywords and number ranges are all exercised through the same
 * ReadAll() call.
 */
#include "engine/command/command_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "nexus/nxsexception.h"

namespace loxa::engine {
namespace {

using nexus::NxsException;
using nexus::NxsToken;

/// Reads @p text (the options and the ";") into @p options with @p table; the error, if any.
template <class Options>
std::string Read(const OptionTable<Options>& table, const std::string& text, Options& options) {
    // The leading word takes the place of a command name. GetNextToken() consumes it, so ReadAll()
    // starts with the options still ahead of the token.
    std::istringstream in("Command " + text);
    NxsToken token(in);
    token.GetNextToken();
    try {
        // The last argument is the command name that the unknown-option message quotes, so the
        // expected texts contain "PrTest" whichever table is used.
        table.ReadAll(token, options, "PrTest");
    } catch (const NxsException& x) {
        return x.msg;
    }
    return "";
}

TEST(CommandOptions, OutputFileConflictsWhateverTheOrder) {
    // The error names the two options in a fixed order, not as typed: both orders of REPLACE and
    // GENFILENAME give the same text. An option set to no does not count towards a conflict, as
    // the last two rows show.
    const struct {
        const char* options;
        const char* error;
    } cases[] = {
        {"file=x replace genfilename;",
         "Cannot specify REPLACE and GENFILENAME at the same time. Output command aborted!"},
        {"genfilename file=x replace;",
         "Cannot specify REPLACE and GENFILENAME at the same time. Output command aborted!"},
        {"append replace;",
         "Cannot specify APPEND and REPLACE at the same time. Output command aborted!"},
        {"append genf;",
         "Cannot specify APPEND and GENFILENAME at the same time. Output command aborted!"},
        {"replace=no genfilename;", ""},
        {"append=no replace;", ""},
    };
    for (const auto& c : cases) {
        // A new struct for each row keeps a switch set by one row from conflicting with the next.
        ShowOptions options;
        EXPECT_EQ(Read(ShowOptionTable(), c.options, options), c.error) << c.options;
    }
    ShowOptions options;
    // Blanks around the equals sign are accepted, and the quotes keep the blank inside the file
    // name.
    EXPECT_EQ(Read(ShowOptionTable(), "fi = 'my out.txt' replace;", options), "");
    EXPECT_TRUE(options.output.given);
    EXPECT_EQ(options.output.name, "my out.txt");
    EXPECT_TRUE(options.output.replace);
    // The message quotes the option together with its value. The capitals in the listed names mark
    // the shortest abbreviation: "genf" is accepted above, while "gen" and "f" below are refused.
    EXPECT_EQ(Read(ShowOptionTable(), "format=nexus;", options),
              "Error: Unknown or ambiguous option \"format=nexus\" has been encountered while "
              "processing the \"PrTest\" command.\nIt could be that you have forgotten a \";\" "
              "to separate two successive commands.\nThe options of this command are FIle, "
              "APpend, REplace and GENFilename.");
    // Too short an abbreviation is named with the options it could stand for.
    for (const auto& [typed, candidates] : {std::pair{"gen;", "\"gen\" could be GENFilename."},
                                            std::pair{"f=x;", "\"f\" could be FIle."}})
        EXPECT_NE(Read(ShowOptionTable(), typed, options)
                      .find("successive commands.\n" + std::string(candidates)),
                  std::string::npos)
            << typed;
}

TEST(CommandOptions, KeywordsWholeNumbersAndSwitches) {
    MultiSplitsOptions multi;
    EXPECT_EQ(Read(VoruraMultiSplitsDetSupPosOptionTable(), "splits=s searchdepth=2;", multi), "");
    EXPECT_EQ(multi.splits, SplitSelection::search);
    EXPECT_TRUE(multi.search.IsSpecified_SearchDepth());
    EXPECT_EQ(multi.search.getSearchDepth(), 2u);
    // A search setting that was not typed stays marked as unspecified, so it can be told from one
    // that was given.
    EXPECT_FALSE(multi.search.IsSpecified_SearchNum());
    EXPECT_EQ(Read(VoruraMultiSplitsDetSupPosOptionTable(), "splits=x;", multi),
              "Error: Unknown or ambiguous keyword \"x\" has been encountered in the "
              "\"Splits=x\" option. The values allowed are Occurring, All and Search.");

    // A part switched off stays off, also when a later option says yes.
    MultiSplitsOutputOptions print;
    EXPECT_EQ(Read(PrVoruraMultiSplitsSupPosOptionTable(),
                   "n=10 printtaxalist=no printtaxalist=yes printb=n;", print),
              "");
    const parameters_printMultiSplits p = print.Print();
    EXPECT_EQ(p.nbest, 10u);
    EXPECT_EQ(p.minTaxaInIgOrOg, 2u);
    // The flag starts with all bits set and each part switched off clears its bit. Here two bits
    // are cleared, and the later printtaxalist=yes does not set the first one again.
    EXPECT_EQ(p.output_flag, ~0u & ~(print_splits_taxa_list | print_bitset));

    SingleSplitOutputOptions single;
    // "asseqi" fits only ASSEQInterleave, whereas "ass" below fits three keywords and is refused
    // with the list of them.
    EXPECT_EQ(Read(PrVoruraSupPosOptionTable(), "format=asseqi;", single), "");
    EXPECT_EQ(single.view, SingleSplitView::sequencesInterleaved);
    EXPECT_EQ(Read(PrVoruraSupPosOptionTable(), "format=ass;", single),
              "Error: Unknown or ambiguous keyword \"ass\" has been encountered in the "
              "\"format=ass\" option. \"ass\" could be ASSUmmary, ASSEq or ASSEQInterleave.");
}

TEST(CommandOptions, GlobalParametersAndTheirMessages) {
    CAnalysis_Parameters p;
    EXPECT_EQ(Read(SetGlobalParametersOptionTable(), "g=m c=0.7;", p), "");
    EXPECT_EQ(p.gapMode, GapMode::missing);
    // Exact comparison is intended: the parsed text must give the same double as the literal.
    EXPECT_EQ(p.consensusThreshold, 0.7);
    // Text that is no number and a number out of range give different messages. "nan" parses as a
    // number but compares false with both bounds, so a check that only looks for values below 0 or
    // above 1 would let it through.
    const struct {
        const char* options;
        const char* error;
    } cases[] = {
        {"gapmode=x;", "Error: Unknown or ambiguous keyword \"x\" has been encountered as value "
                       "of the \"GapMode\" parameter. The values allowed are Newstate and "
                       "Missing."},
        {"c=abc;", "Error: Expecting a real number in the range 0..1 but found \"abc\"."},
        {"c=1.2;", "\nError: The global parameter \"consensusThreshold\" must be a real number "
                   "in the range 0..1, but found \"ConsensusThreshold = 1.2\"."},
        {"c=-0.1;", "\nError: The global parameter \"consensusThreshold\" must be a real number "
                    "in the range 0..1, but found \"ConsensusThreshold = -0.1\"."},
        {"c=nan;", "\nError: The global parameter \"consensusThreshold\" must be a real number "
                   "in the range 0..1, but found \"ConsensusThreshold = nan\"."},
    };
    for (const auto& c : cases) {
        CAnalysis_Parameters q;
        EXPECT_EQ(Read(SetGlobalParametersOptionTable(), c.options, q), c.error) << c.options;
    }
}

TEST(CommandOptions, TablesDescribeTheirOptionsForHelp) {
    const std::vector<OptionInfo> info = PrSequenceOptionTable().Info();
    // Stops the test here if the size is wrong, since the lines below index up to info[4].
    ASSERT_EQ(info.size(), 5u);
    EXPECT_STREQ(info[0].name, "FIle");
    EXPECT_EQ(info[0].kind, OptionKind::fileName);
    EXPECT_EQ(info[1].kind, OptionKind::yesNo);
    EXPECT_STREQ(info[4].name, "FOrmat");
    EXPECT_EQ(info[4].kind, OptionKind::keyword);
    EXPECT_EQ(info[4].values,
              (std::vector<std::string>{"Nexus", "Fasta", "Phylip", "PHYLIPStrict"}));
    EXPECT_STREQ(info[4].defaultValue, "nexus");
    for (const OptionInfo& o : info) EXPECT_NE(std::string(o.description), "") << o.name;

    const std::vector<OptionInfo> global = SetGlobalParametersOptionTable().Info();
    EXPECT_EQ(global[1].kind, OptionKind::realNumber);
    // For a real number, the values are the two ends of its range as text, not a list of keywords.
    EXPECT_EQ(global[1].values, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(VoruraParameters().size(), 5u);
}

} // namespace
} // namespace loxa::engine
