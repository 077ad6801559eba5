#include "engine/core/canalysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/engine/core/analysis_builder.h"

namespace loxa::engine {
namespace {

constexpr unsigned NEWSTATE = 0;
constexpr unsigned MISSING = 1;

/// A log file in the test's temporary folder, read back after the analysis wrote to it.
class LogFile {
public:
    LogFile() : path(testing::TempDir() + "canalysis_test.log") { stream.open(path); }
    ~LogFile() { std::remove(path.c_str()); }
    std::string Contents() {
        stream.flush();
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool open = true;
    std::ofstream stream;

private:
    std::string path;
};

TEST(CAnalysis, SymbolListUnderBothGapModes) {
    struct Case {
        unsigned gapMode;
        char gap;
        char missing;
        std::string allSymbols;
        unsigned numDist;
        unsigned gapIndex;
        unsigned missingIndex;
    };
    const Case cases[] = {
        {NEWSTATE, '-', '?', "ACGT-?", 5, 4, 5}, {MISSING, '-', '?', "ACGT?", 4, 5, 4},
        {NEWSTATE, 0, '?', "ACGT?", 4, 5, 4},    {MISSING, 0, '?', "ACGT?", 4, 5, 4},
        {NEWSTATE, '-', 0, "ACGT-", 5, 4, 5},    {NEWSTATE, 0, 0, "ACGT", 4, 4, 4},
    };
    bool logOpen = false;
    std::ofstream log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allSymbols + " gap mode " + std::to_string(c.gapMode));
        GapMode mode(c.gapMode);
        const CAnalysis a(3, 2, DataTypesEnum::dna, "ACGT", c.gap, c.missing, logOpen, log);
        EXPECT_EQ(std::string(a.GetAllSymbols()), c.allSymbols);
        EXPECT_EQ(a.GetNumSymbols(), c.allSymbols.size());
        EXPECT_EQ(a.GetNumRealCharacters(), 4u);
        EXPECT_EQ(a.GetNumDistCharacters(), c.numDist);
        EXPECT_EQ(a.GetGapIndex(), c.gapIndex);
        EXPECT_EQ(a.GetMissingIndex(), c.missingIndex);
        EXPECT_EQ(a.IsGapSymbolDefined(), c.gapIndex != c.allSymbols.size());
        EXPECT_EQ(a.IsMissingSymbolDefined(), c.missingIndex != c.allSymbols.size());
        EXPECT_EQ(a.GetGapSymbol(), a.IsGapSymbolDefined() ? '-' : '\0');
        EXPECT_EQ(a.GetMissingSymbol(), a.IsMissingSymbolDefined() ? '?' : '\0');
        if (a.IsMissingSymbolDefined()) {
            EXPECT_EQ(a.GetMissingIndex(), a.GetNumDistCharacters());
        }
        EXPECT_EQ(a.GetNumTaxa(), 3u);
        EXPECT_EQ(a.GetNumPos(), 2u);
        EXPECT_EQ(a.GetDataType(), DataTypesEnum::dna);
        EXPECT_FALSE(a.AreBasefreqAnalysed());
    }
}

TEST(CAnalysis, CellCodesBecomeSymbolIndices) {
    struct Case {
        unsigned gapMode;
        char missing;
        int code;
        int stored; // -1: refused
    };
    const Case cases[] = {
        {NEWSTATE, '?', 0, 0},  {NEWSTATE, '?', 3, 3},  {NEWSTATE, '?', -2, 5},
        {NEWSTATE, '?', -3, 4}, {NEWSTATE, '?', -7, 4}, {MISSING, '?', 2, 2},
        {MISSING, '?', -2, 4},  {MISSING, '?', -3, 4},  {NEWSTATE, '?', 4, -1},
        {NEWSTATE, '?', 5, -1}, {MISSING, '?', 4, -1},  {NEWSTATE, '?', 300, -1},
        {NEWSTATE, 0, -2, -1},  {NEWSTATE, 0, -3, 4},
    };
    bool logOpen = false;
    std::ofstream log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " gap mode " + std::to_string(c.gapMode));
        GapMode mode(c.gapMode);
        CAnalysis a(1, 1, DataTypesEnum::dna, "ACGT", '-', c.missing, logOpen, log);
        a.SetChar(0, 0, 1);
        EXPECT_EQ(a.SetChar(0, 0, c.code), c.stored >= 0);
        EXPECT_EQ(a.GetSequences().GetChar(0, 0), c.stored >= 0 ? c.stored : 1);
    }
}

TEST(CAnalysis, SymbolListsThatCannotBeAnalysed) {
    {
        GapMode mode(MISSING);
        EXPECT_EQ(CAnalysis::CheckSymbolList(4, '-', 0),
                  "I cannot treat gaps as missing, if no missing symbol is specified. "
                  "Initialisation aborded.");
        EXPECT_EQ(CAnalysis::CheckSymbolList(4, 0, 0), "");
        EXPECT_EQ(CAnalysis::CheckSymbolList(254, '-', '?'), "");
    }
    EXPECT_EQ(CAnalysis::CheckSymbolList(253, '-', '?'), "");
    EXPECT_EQ(CAnalysis::CheckSymbolList(254, '-', '?'),
              "Error: The data set has 254 symbols; together with the gap and missing symbols "
              "an analysis can hold at most 255. No analysis has been built.");
    EXPECT_EQ(CAnalysis::CheckSymbolList(255, 0, 0), "");
    EXPECT_NE(CAnalysis::CheckSymbolList(256, 0, 0), "");

    GapMode mode(MISSING);
    bool logOpen = false;
    std::ofstream log;
    EXPECT_THROW(CAnalysis(2, 2, DataTypesEnum::dna, "ACGT", '-', 0, logOpen, log), const char*);
}

TEST(CAnalysis, MessagesAndTiming) {
    LogFile log;
    const CAnalysis a(2, 1, DataTypesEnum::dna, "ACGT", '-', '?', log.open, log.stream);
    testing::internal::CaptureStderr();
    a.PrintMessage("Computing.\n");
    a.PrintMessage(std::string("n = "));
    a.PrintMessage(42u);
    TimeAndResourceUsage start;
    CAnalysis::BeginAnalysis(start);
    a.EndAnalysis(start);
    a.PrintMessage("\n");
    start.creation_time -= 100 * 3600 + 61;
    a.EndAnalysis(start);
    const std::string expected = "Computing.\nn = 42Time used for analysis: 00:00:00\n"
                                 "Time used for analysis: 100:01:01";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    EXPECT_EQ(log.Contents(), expected);

    log.open = false;
    testing::internal::CaptureStderr();
    a.PrintMessage("not logged");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "not logged");
    EXPECT_EQ(log.Contents(), expected);
}

} // namespace
} // namespace loxa::engine
