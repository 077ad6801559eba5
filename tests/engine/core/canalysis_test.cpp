/*
 * Checks how an analysis lays out its symbols and turns cell codes into indices of that layout.
 * The real characters come first, then the gap where it is a state of its own, then the missing
 * symbol; the gap mode decides which of these places exist. Codes from 0 name real characters, -2
 * is missing data and -3 a gap. A symbol list that does not fit is described by CheckSymbolList
 * and makes the constructor throw.
 */
#include "engine/core/canalysis.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/util/internal_error.h"
#include "tests/engine/util/string_sink.h"

namespace loxa::engine {
namespace {

constexpr GapMode NEWSTATE = GapMode::newState;
constexpr GapMode MISSING = GapMode::missing;

/// The global parameters with gap mode @p mode.
CAnalysis_Parameters WithGapMode(GapMode mode) {
    CAnalysis_Parameters p;
    p.gapMode = mode;
    return p;
}

TEST(CAnalysis, SymbolListUnderBothGapModes) {
    struct Case {
        GapMode gapMode;
        char gap;
        char missing;
        std::string allSymbols;
        unsigned numDist;
        unsigned gapIndex;
        unsigned missingIndex;
    };
    // With both symbols given, NEWSTATE yields A0 C1 G2 T3 -4 ?5, while MISSING drops the gap and
    // moves '?' to 4. A symbol without a place gets the index one past the end of the list: in
    // "ACGT?" the gap index is 5.
    const Case cases[] = {
        {NEWSTATE, '-', '?', "ACGT-?", 5, 4, 5}, {MISSING, '-', '?', "ACGT?", 4, 5, 4},
        {NEWSTATE, 0, '?', "ACGT?", 4, 5, 4},    {MISSING, 0, '?', "ACGT?", 4, 5, 4},
        {NEWSTATE, '-', 0, "ACGT-", 5, 4, 5},    {NEWSTATE, 0, 0, "ACGT", 4, 4, 4},
    };
    StringSink out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allSymbols + " gap mode " + std::to_string(static_cast<int>(c.gapMode)));
        const CAnalysis a(3, 2, DataTypesEnum::dna, "ACGT", c.gap, c.missing,
                          WithGapMode(c.gapMode), {}, out.sink);
        EXPECT_EQ(std::string(a.GetAllSymbols()), c.allSymbols);
        EXPECT_EQ(a.GetNumSymbols(), c.allSymbols.size());
        EXPECT_EQ(a.GetNumRealCharacters(), 4u);
        EXPECT_EQ(a.GetNumDistCharacters(), c.numDist);
        EXPECT_EQ(a.GetGapIndex(), c.gapIndex);
        EXPECT_EQ(a.GetMissingIndex(), c.missingIndex);
        EXPECT_EQ(a.IsGapSymbolDefined(), c.gapIndex != c.allSymbols.size());
        EXPECT_EQ(a.IsMissingSymbolDefined(), c.missingIndex != c.allSymbols.size());
        // Under MISSING the '-' handed to the constructor is reported as '\0', because it has no
        // place in the list.
        EXPECT_EQ(a.GetGapSymbol(), a.IsGapSymbolDefined() ? '-' : '\0');
        EXPECT_EQ(a.GetMissingSymbol(), a.IsMissingSymbolDefined() ? '?' : '\0');
        // A defined missing symbol comes directly after the distinguished states, so an index
        // below GetNumDistCharacters is never missing data.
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
        GapMode gapMode;
        char missing;
        int code;
        int stored; // -1: refused
    };
    // Codes 4 and 5 are refused under NEWSTATE although they are valid indices there, because a
    // code from 0 up may name only a real character. -7 is stored as a gap just like -3, and -2 is
    // refused when there is no missing symbol.
    const Case cases[] = {
        {NEWSTATE, '?', 0, 0},  {NEWSTATE, '?', 3, 3},  {NEWSTATE, '?', -2, 5},
        {NEWSTATE, '?', -3, 4}, {NEWSTATE, '?', -7, 4}, {MISSING, '?', 2, 2},
        {MISSING, '?', -2, 4},  {MISSING, '?', -3, 4},  {NEWSTATE, '?', 4, -1},
        {NEWSTATE, '?', 5, -1}, {MISSING, '?', 4, -1},  {NEWSTATE, '?', 300, -1},
        {NEWSTATE, 0, -2, -1},  {NEWSTATE, 0, -3, 4},
    };
    StringSink out;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " gap mode " +
                     std::to_string(static_cast<int>(c.gapMode)));
        CAnalysis a(1, 1, DataTypesEnum::dna, "ACGT", '-', c.missing, WithGapMode(c.gapMode), {},
                    out.sink);
        // The cell starts as 1, an index no row expects, so a refused code can be seen to leave
        // the old content in place.
        a.SetChar(0, 0, 1);
        EXPECT_EQ(a.SetChar(0, 0, c.code), c.stored >= 0);
        EXPECT_EQ(a.GetSequences().GetChar(0, 0), c.stored >= 0 ? c.stored : 1);
    }
}

TEST(CAnalysis, SymbolListsThatCannotBeAnalysed) {
    EXPECT_EQ(CAnalysis::CheckSymbolList(4, '-', 0, MISSING),
              "I cannot treat gaps as missing, if no missing symbol is specified. "
              "Initialisation aborded.");
    EXPECT_EQ(CAnalysis::CheckSymbolList(4, 0, 0, MISSING), "");
    // The limit of 255 counts only symbols that get a place: 254 plus '?' fits under MISSING, and
    // 253 plus two fits under NEWSTATE, but 254 plus two makes 256.
    EXPECT_EQ(CAnalysis::CheckSymbolList(254, '-', '?', MISSING), "");
    EXPECT_EQ(CAnalysis::CheckSymbolList(253, '-', '?', NEWSTATE), "");
    EXPECT_EQ(CAnalysis::CheckSymbolList(254, '-', '?', NEWSTATE),
              "Error: The data set has 254 symbols; together with the gap and missing symbols "
              "an analysis can hold at most 255. No analysis has been built.");
    EXPECT_EQ(CAnalysis::CheckSymbolList(255, 0, 0, NEWSTATE), "");
    EXPECT_NE(CAnalysis::CheckSymbolList(256, 0, 0, NEWSTATE), "");

    StringSink out;
    EXPECT_THROW(
        CAnalysis(2, 2, DataTypesEnum::dna, "ACGT", '-', 0, WithGapMode(MISSING), {}, out.sink),
        InternalError);
    // The symbol list is fine here; the 257 taxa alone make the constructor throw.
    EXPECT_THROW(CAnalysis(257, 1, DataTypesEnum::dna, "ACGT", '-', '?', {}, {}, out.sink),
                 InternalError);
}

TEST(CAnalysis, ParametersSinkAndTiming) {
    StringSink out;
    CVorura_Parameters vorura;
    vorura.ingroup_split_noise = 0.1;
    const CAnalysis a(2, 1, DataTypesEnum::dna, "ACGT", '-', '?', WithGapMode(MISSING), vorura,
                      out.sink);
    // The parameters are the analysis' own copies.
    vorura.ingroup_split_noise = 0.2;
    EXPECT_EQ(a.GetParameters().gapMode, MISSING);
    EXPECT_EQ(a.GetVoruraParameters().ingroup_split_noise, 0.1);
    // The sink is used by reference and not copied, so it must outlive the analysis.
    EXPECT_EQ(&a.Sink(), &out.sink);
    TimeAndResourceUsage start;
    CAnalysis::BeginAnalysis(start);
    a.EndAnalysis(start);
    // EndAnalysis writes no line end of its own, so one is added to separate the two reports.
    a.Sink().Message("\n");
    // Moves the start back by 100 hours and 61 seconds, which must read 100:01:01: the hours grow
    // past two digits and are not turned into days.
    start.creation_time -= 100 * 3600 + 61;
    a.EndAnalysis(start);
    EXPECT_EQ(out.Messages(),
              "Time used for analysis: 00:00:00\nTime used for analysis: 100:01:01");
}

} // namespace
} // namespace loxa::engine
