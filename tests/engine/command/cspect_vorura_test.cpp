// The options of the split-support commands: how their values are read and what
// they reach, through typed lines run by the interpreter.

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>

#include "interpreter_session.h"

namespace loxa::engine {
namespace {

/// Five taxa: {a,b} and {d,e} are supported by several sites each.
const char* const kAlignment = "#NEXUS\nbegin taxa; dimensions ntax=5; taxlabels a b c d e; end;\n"
                               "begin characters; dimensions nchar=8; format datatype=dna;\n"
                               "matrix a AACCGTAA b AACCGTAC c GTCAGTCA d GTGATAGT e GTGATAGG;\n"
                               "end;\n";

/// Runs typed lines in a folder that holds the alignment "aln.nex".
class Session : public InterpreterSession {
public:
    // The whole run happens in the base constructor, so a Session is complete once built and its
    // messages, results and parameters can be read at once. Each one starts its own interpreter in
    // its own folder, so no setting passes from one case to the next.
    explicit Session(const std::string& typed)
        : InterpreterSession({{"aln.nex", kAlignment}}, typed) {}
};

// Each row lists all five settings as they stand after the typed lines, so a row also fails when
// an option changes a setting it did not name. Settings left alone are expected at 0.25 and method
// 1: `setv maxin=0.1 maxsimig=1` gives 0.1, 0.25, 1, 0.25, 1.
TEST(CSpectVorura, SetVoruraParametersReadsNamesAndValues) {
    const struct {
        // Both ends of the range, 0 and 1, are accepted. Numbers may carry an exponent or a plus
        // sign, start with the point or be hexadecimal: `0x1p-3` is 1 times 2 to the power -3, or
        // 0.125.
        const char* typed;
        double ingroup;
        double outgroup;
        double simIg;
        double simOg;
        // `seq=p` is expected as 0 and `seq=co` as 1. In the row that types both kinds, the second
        // command takes the value from 0 back to 1.
        unsigned method;
    } cases[] = {
        {"setv maxin=0.1 maxsimig=1", 0.1, 0.25, 1, 0.25, 1},
        {"SETVORURAPARAMETERS MAXINGROUPNOISE=0 MAXOUTGROUPNOISE=1", 0, 1, 0.25, 0.25, 1},
        {"setv maxo=2.5e-1 maxsimo=+.5 seq=p", 0.25, 0.25, 0.25, 0.5, 0},
        {"setv seq=pairwise; setv seq=co", 0.25, 0.25, 0.25, 0.25, 1},
        {"setv maxsimi=0x1p-3", 0.25, 0.25, 0.125, 0.25, 1},
        // Out of range or not finite: reported, and the command changes nothing, not even
        // the pairs that are in range.
        {"setv maxin=1.5 maxo=-0.1 maxsimi=nan maxsimo=inf maxin=0.3", 0.25, 0.25, 0.25, 0.25, 1},
        {"setv maxo=1e999 maxsimo=-inf maxsimi=0x1p-3", 0.25, 0.25, 0.25, 0.25, 1},
        // Nor does a command refused for an error in a pair, before or after it.
        {"setv maxin=0.2 max=0.1 maxo=0.2", 0.25, 0.25, 0.25, 0.25, 1},
        {"setv maxin=0.2 maxo=abc maxsimi=0.5", 0.25, 0.25, 0.25, 0.25, 1},
        {"setv seq=pair seq=x maxin=0", 0.25, 0.25, 0.25, 0.25, 1},
        // The shortest form is SETV: SETP is no command.
        {"setp maxin=0.1", 0.25, 0.25, 0.25, 0.25, 1},
    };
    for (const auto& c : cases) {
        const Session s(c.typed);
        EXPECT_DOUBLE_EQ(s.voruraParameters.ingroup_split_noise, c.ingroup) << c.typed;
        EXPECT_DOUBLE_EQ(s.voruraParameters.outgroup_split_noise, c.outgroup) << c.typed;
        EXPECT_DOUBLE_EQ(s.voruraParameters.max_sim_ing_to_outg, c.simIg) << c.typed;
        EXPECT_DOUBLE_EQ(s.voruraParameters.max_sim_outg_to_ing, c.simOg) << c.typed;
        EXPECT_EQ(s.voruraParameters.seqSimilarityMethod, c.method) << c.typed;
    }
}

// Two kinds of refusal are kept apart. Text that is not a number as a whole, such as `abc` or
// `0.5x`, gets the "positiv real number" message; text that reads as a number but lies outside
// 0..1 gets the range message. `nan`, `inf`, negative values and `1e999`, too large for a double,
// belong to the second kind.
TEST(CSpectVorura, SetVoruraParametersMessages) {
    // Rows complete this with the name and the value as they were typed: `setv maxin=1e300` must
    // end in `maxin = 1e300`, not in the full parameter name or a reformatted number.
    const std::string range = "\nError: This vorura parameter must be a floating point number in "
                              "the range 0..1.\nParameter \"";
    const struct {
        const char* typed;
        std::string message;
    } cases[] = {
        {"setv maxin=0.1", "Parameter value has been changed: MaxIngroupNoise    = 0.1\n"},
        {"setv seq=p", "Parameter value has been changed: SequenceComparison = pairwise\n"},
        {"setv MaxInGroupNoise=1.5", range + "MaxInGroupNoise = 1.5\" will be skipped.\n"},
        {"setv maxin=-0.1", range + "maxin = -0.1\" will be skipped.\n"},
        {"setv maxin=nan", range + "maxin = nan\" will be skipped.\n"},
        {"setv maxin=inf", range + "maxin = inf\" will be skipped.\n"},
        {"setv maxin=1e999", range + "maxin = 1e999\" will be skipped.\n"},
        {"setv maxin=1e300", range + "maxin = 1e300\" will be skipped.\n"},
        {"setv maxin=abc", "\nError: Expecting a positiv real number but found: \"abc\".\n"},
        {"setv maxin=0.5x", "\nError: Expecting a positiv real number but found: \"0.5x\".\n"},
        {"setv MAX=0.1", "\nError: Unknown or ambiguous parameter \"MAX\" has "
                         "been encountered while processing "
                         "the \"SetVoruraParameters\" command.\nIt could be that "
                         "you have forgotten a \";\"to "
                         "separate two successive commands.\n\"MAX\" could be MAXInGroupNoise, "
                         "MAXOutGroupNoise, MAXSIMIgtoog or MAXSIMOgtoig.\n"},
        {"setv seq=x", "\nError: Unknown or ambiguous keyword \"x\" has been "
                       "encountered in the "
                       "\"SequenceComparison=x\" option. The values allowed are Pairwise and "
                       "Consensus.\n"},
        {"setv maxin 0.1", "\nExpecting '=' at this position, but found 0.1 instead\n"},
        {"setv maxin=;", "\nExpecting a parameter value at this position, but found ';' "
                         "instead\n"},
    };
    for (const auto& c : cases) {
        const Session s(c.typed);
        // A substring search, because the channel also holds the rest of the session's messages.
        // The match is exact in spelling, blanks and line breaks, so a reworded interpreter
        // message must be changed here too.
        EXPECT_NE(s.messages.find(c.message), std::string::npos) << c.typed << "\n" << s.messages;
    }
}

// The first three rows load the alignment and check that values reach the analysis; the others
// type a command with no data loaded and expect the option itself to be refused. `search` begins
// searchdepth, searchnum and searchlimit alike, so `search=3` names none of them.
TEST(CSpectVorura, OptionsOfTheAnalysisAndPrintCommands) {
    const struct {
        const char* typed;
        // Integer options take plain digits: `2.5` and `1e1` are refused, and so is 99999999999,
        // which is above the 32-bit maximum of 4294967295. A refusal gives the option's full name
        // even if a short form was typed, as `n=-1` is reported for (nbest). A `supportthreshold`
        // of 0 is expected to be announced as a threshold of 1.
        std::string message;
    } cases[] = {
        {"exe aln.nex; voruram splits=s searchdepth=2 searchnum=1 "
         "supportthreshold=0",
         "   The search depth from each starting point is 2.\n"},
        {"exe aln.nex; voruram splits=s searchd=2 searchn=1 su=0",
         "   For the search we are using the best 1 splits that occur in the "
         "data set\n"},
        {"exe aln.nex; voruram splits=s searchdepth=2 searchnum=1 "
         "supportthreshold=0",
         "above the threshold value of 1 will be\n"},
        {"voruram searchdepth=-1", "\nError: Expecting a positive integer as the "
                                   "value of the (searchdepth) option, but "
                                   "found \"-1\" instead.\n"},
        {"voruram searchnum=2.5", "\nError: Expecting a positive integer as the "
                                  "value of the (searchnum) option, but found "
                                  "\"2.5\" instead.\n"},
        {"voruram searchlimit=99999999999",
         "\nError: Expecting a positive integer as the value of the "
         "(searchlimit) option, but "
         "found \"99999999999\" instead.\n"},
        {"voruram search=3", "\nError: Unknown or ambiguous option \"search=3\" has been "
                             "encountered while processing the \"voruraMultiSplitsDetSupPos\" "
                             "command.\n"},
        {"voruram splits=x", "\nError: Unknown or ambiguous keyword \"x\" has been encountered in "
                             "the \"Splits=x\" option. The values allowed are Occurring, All "
                             "and Search.\n"},
        {"prvoruram n=-1", "\nError: Expecting a non negative integer as the value of the (nbest) "
                           "option, but found \"-1\" instead.\n"},
        {"prvoruram mintaxa=1e1", "\nError: Expecting a non negative integer as the value of the "
                                  "(mintaxainigorog) option, but found \"1e1\" instead.\n"},
        {"prvoruram printtaxalist=maybe", "\nError: Expecting 'yes' or 'no' as allowed values "
                                          "for the \"printtaxalist\" option, but found \"maybe\" "
                                          "instead.\n"},
        {"prvoruras format=ass", "\nError: Unknown or ambiguous keyword \"ass\" has been "
                                 "encountered in the \"format=ass\" option. \"ass\" could be "
                                 "ASSUmmary, ASSEq or ASSEQInterleave.\n"},
    };
    for (const auto& c : cases) {
        const Session s(c.typed);
        EXPECT_NE(s.messages.find(c.message), std::string::npos) << c.typed << "\n" << s.messages;
    }
}

/// The rows of the table in @p results: the lines between the title and the
/// first empty line.
std::vector<std::string> TableRows(const std::string& results) {
    std::vector<std::string> rows;
    std::istringstream in(results);
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        // The title line switches collecting on and is not itself a row.
        if (line.starts_with("    N split")) {
            inTable = true;
        } else if (inTable) {
            // Stopping here keeps any text printed after the table out of the count.
            if (line.empty()) break;
            rows.push_back(line);
        }
    }
    // Empty when no title was found, so a run that printed no table shows up as 0 rows in the size
    // checks.
    return rows;
}

// With `splits=all` the row counts follow from the number of taxa alone, whatever the sites
// support: n taxa have 2^(n-1) - 1 splits, which is 15 for five.
TEST(CSpectVorura, PrintOptionsReachTheTable) {
    const Session all("exe aln.nex; voruram splits=all; prvoruram");
    // Five taxa: 15 splits, of which the 10 with two taxa on either side are
    // printed.
    EXPECT_EQ(TableRows(all.results).size(), 10u) << all.results;
    // Both blocks are printed by default, which gives meaning to the checks for their absence in
    // the next session.
    EXPECT_NE(all.results.find("Parameter values and settings"), std::string::npos);
    EXPECT_NE(all.results.find("List of splits numbered"), std::string::npos);

    // `m=1` alone would let 15 rows through, so the count of 3 is the work of `nb=3`. The two
    // print options together drop both blocks, and `n` is enough for `no`.
    const Session some("exe aln.nex; voruram splits=all; prvoruram nb=3 m=1 "
                       "printtax=no printp=n");
    EXPECT_EQ(TableRows(some.results).size(), 3u) << some.results;
    EXPECT_EQ(some.results.find("Parameter values and settings"), std::string::npos);
    EXPECT_EQ(some.results.find("List of splits numbered"), std::string::npos);

    // Allowing a single taxon on one side adds the five splits that set one taxon apart: 10 + 5 =
    // 15.
    const Session one("exe aln.nex; voruram splits=all; prvoruram m=1 printp=n");
    EXPECT_EQ(TableRows(one.results).size(), 15u) << one.results;

    // Without the split column the title differs from the one TableRows looks for, so the title is
    // checked directly.
    const Session bits("exe aln.nex; voruram; prvoruram printb=no printspectrum=yes");
    EXPECT_NE(bits.results.find("    N occurence \"total support\""), std::string::npos)
        << bits.results;
}

TEST(CSpectVorura, BootstrapSeedZeroTakesTheClockAndSaysWhichSeed) {
    // EXPECT_NE does not leave the lambda, so a missing label has to be handled again: `npos +
    // label.size()` would wrap round to 19 and `substr` would start at an unrelated place. The 0
    // returned instead also fails the lower bound and the equality below. `stoul` stops at the
    // first character after the digits.
    const auto seedOf = [](const Session& s) {
        const std::string label = "Random number seed: ";
        const std::size_t at = s.messages.find(label);
        EXPECT_NE(at, std::string::npos) << s.messages;
        return at == std::string::npos ? 0 : std::stoul(s.messages.substr(at + label.size()));
    };
    // The clock is read on both sides of the run, so the test still holds when the second changes
    // meanwhile: any seed from `before` to `after` is right.
    const auto before = static_cast<unsigned long>(std::time(nullptr));
    const Session clock("exe aln.nex; voruram; vorurab nrep=2 seed=0");
    const auto after = static_cast<unsigned long>(std::time(nullptr));
    EXPECT_GE(seedOf(clock), before);
    EXPECT_LE(seedOf(clock), after);
    // A seed other than 0 must come through unchanged. 4294967295 is 2^32 - 1, the largest 32-bit
    // unsigned value, so a conversion to a signed or narrower type on the way would show.
    EXPECT_EQ(seedOf(Session("exe aln.nex; voruram; vorurab nrep=2 seed=4294967295")),
              4294967295ul);
}

} // namespace
} // namespace loxa::engine
