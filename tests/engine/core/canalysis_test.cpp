#include "engine/core/canalysis.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/analysis_builder.h"
#include "tests/engine/util/string_sink.h"

namespace loxa::engine {
namespace {

constexpr unsigned NEWSTATE = 0;
constexpr unsigned MISSING = 1;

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
    StringSink out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allSymbols + " gap mode " + std::to_string(c.gapMode));
        GapMode mode(c.gapMode);
        const CAnalysis a(3, 2, DataTypesEnum::dna, "ACGT", c.gap, c.missing, out.sink);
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
    StringSink out;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " gap mode " + std::to_string(c.gapMode));
        GapMode mode(c.gapMode);
        CAnalysis a(1, 1, DataTypesEnum::dna, "ACGT", '-', c.missing, out.sink);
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
    StringSink out;
    EXPECT_THROW(CAnalysis(2, 2, DataTypesEnum::dna, "ACGT", '-', 0, out.sink), const char*);
}

TEST(CAnalysis, TimingReportsWholeSecondsThroughTheSink) {
    StringSink out;
    const CAnalysis a(2, 1, DataTypesEnum::dna, "ACGT", '-', '?', out.sink);
    EXPECT_EQ(&a.Sink(), &out.sink);
    TimeAndResourceUsage start;
    CAnalysis::BeginAnalysis(start);
    a.EndAnalysis(start);
    a.Sink().Message("\n");
    start.creation_time -= 100 * 3600 + 61;
    a.EndAnalysis(start);
    EXPECT_EQ(out.Messages(),
              "Time used for analysis: 00:00:00\nTime used for analysis: 100:01:01");
}

} // namespace
} // namespace loxa::engine
