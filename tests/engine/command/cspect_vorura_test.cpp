// The options of the split-support commands: how their values are read and what
// they reach, through typed lines run by the interpreter.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/command/cspect.h"
#include "engine/support/cvorura.h"

namespace loxa::engine {
namespace {

namespace fs = std::filesystem;

/// Five taxa: {a,b} and {d,e} are supported by several sites each.
const char* const kAlignment = "#NEXUS\nbegin taxa; dimensions ntax=5; taxlabels a b c d e; end;\n"
                               "begin characters; dimensions nchar=8; format datatype=dna;\n"
                               "matrix a AACCGTAA b AACCGTAC c GTCAGTCA d GTGATAGT e GTGATAGG;\n"
                               "end;\n";

/**
 * @brief Runs typed lines in a folder that holds the alignment "aln.nex"; keeps
 * what went to standard error and standard output. The split-support parameters
 * are restored afterwards.
 */
class Session {
public:
    explicit Session(const std::string& typed) {
        dir = fs::temp_directory_path() /
              ("loxa_cspect_vorura_" + std::to_string(std::random_device()()));
        fs::create_directories(dir);
        std::ofstream(dir / "aln.nex") << kAlignment;
        const fs::path oldDir = fs::current_path();
        fs::current_path(dir);

        std::istringstream in(typed + "\nquit\n");
        std::ostringstream err;
        std::ostringstream out;
        std::streambuf* oldIn = std::cin.rdbuf(in.rdbuf());
        std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
        std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
        {
            CSpect spect;
            spect.Run(nullptr);
            parameters = spect.GetVoruraParameters();
        }
        std::cin.rdbuf(oldIn);
        std::cerr.rdbuf(oldErr);
        std::cout.rdbuf(oldOut);
        messages = err.str();
        results = out.str();
        fs::current_path(oldDir);
    }
    ~Session() { fs::remove_all(dir); }

    /// The parameters as the typed lines left them.
    CVorura_Parameters parameters;
    std::string messages;
    std::string results;

private:
    fs::path dir;
};

TEST(CSpectVorura, SetVoruraParametersReadsNamesAndValues) {
    const struct {
        const char* typed;
        double ingroup;
        double outgroup;
        double simIg;
        double simOg;
        unsigned method;
    } cases[] = {
        {"setv maxin=0.1 maxsimig=1", 0.1, 0.25, 1, 0.25, 1},
        {"SETVORURAPARAMETERS MAXINGROUPNOISE=0 MAXOUTGROUPNOISE=1", 0, 1, 0.25, 0.25, 1},
        {"setv maxo=2.5e-1 maxsimo=+.5 seq=p", 0.25, 0.25, 0.25, 0.5, 0},
        {"setv seq=pairwise; setv seq=co", 0.25, 0.25, 0.25, 0.25, 1},
        // Out of range, not finite: reported and skipped; the next pair still
        // applies.
        {"setv maxin=1.5 maxo=-0.1 maxsimi=nan maxsimo=inf maxin=0.3", 0.3, 0.25, 0.25, 0.25, 1},
        {"setv maxo=1e999 maxsimo=-inf maxsimi=0x1p-3", 0.25, 0.25, 0.125, 0.25, 1},
        // Pairs before an error keep their values, those after it are not read.
        {"setv maxin=0.2 max=0.1 maxo=0.2", 0.2, 0.25, 0.25, 0.25, 1},
        {"setv maxin=0.2 maxo=abc maxsimi=0.5", 0.2, 0.25, 0.25, 0.25, 1},
        {"setv seq=pair seq=x maxin=0", 0.25, 0.25, 0.25, 0.25, 0},
        // The shortest form is SETV: SETP is no command.
        {"setp maxin=0.1", 0.25, 0.25, 0.25, 0.25, 1},
    };
    for (const auto& c : cases) {
        const Session s(c.typed);
        EXPECT_DOUBLE_EQ(s.parameters.ingroup_split_noise, c.ingroup) << c.typed;
        EXPECT_DOUBLE_EQ(s.parameters.outgroup_split_noise, c.outgroup) << c.typed;
        EXPECT_DOUBLE_EQ(s.parameters.max_sim_ing_to_outg, c.simIg) << c.typed;
        EXPECT_DOUBLE_EQ(s.parameters.max_sim_outg_to_ing, c.simOg) << c.typed;
        EXPECT_EQ(s.parameters.seqSimilarityMethod, c.method) << c.typed;
    }
}

TEST(CSpectVorura, SetVoruraParametersMessages) {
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
        EXPECT_NE(s.messages.find(c.message), std::string::npos) << c.typed << "\n" << s.messages;
    }
}

TEST(CSpectVorura, OptionsOfTheAnalysisAndPrintCommands) {
    const struct {
        const char* typed;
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
        if (line.starts_with("    N split")) {
            inTable = true;
        } else if (inTable) {
            if (line.empty()) break;
            rows.push_back(line);
        }
    }
    return rows;
}

TEST(CSpectVorura, PrintOptionsReachTheTable) {
    const Session all("exe aln.nex; voruram splits=all; prvoruram");
    // Five taxa: 15 splits, of which the 10 with two taxa on either side are
    // printed.
    EXPECT_EQ(TableRows(all.results).size(), 10u) << all.results;
    EXPECT_NE(all.results.find("Parameter values and settings"), std::string::npos);
    EXPECT_NE(all.results.find("List of splits numbered"), std::string::npos);

    const Session some("exe aln.nex; voruram splits=all; prvoruram nb=3 m=1 "
                       "printtax=no printp=n");
    EXPECT_EQ(TableRows(some.results).size(), 3u) << some.results;
    EXPECT_EQ(some.results.find("Parameter values and settings"), std::string::npos);
    EXPECT_EQ(some.results.find("List of splits numbered"), std::string::npos);

    const Session one("exe aln.nex; voruram splits=all; prvoruram m=1 printp=n");
    EXPECT_EQ(TableRows(one.results).size(), 15u) << one.results;

    const Session bits("exe aln.nex; voruram; prvoruram printb=no printspectrum=yes");
    EXPECT_NE(bits.results.find("    N occurence \"total support\""), std::string::npos)
        << bits.results;
}

} // namespace
} // namespace loxa::engine
