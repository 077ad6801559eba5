/*
 * Checks the symbol counts of each taxon and the relative frequencies derived from them. Gaps and
 * missing data are counted like other symbols, but the relative values are divided by the number
 * of real characters alone.
 */
#include "engine/core/cbasefreq.h"

#include <gtest/gtest.h>

#include "tests/engine/core/analysis_builder.h"

namespace loxa::engine {
namespace {

TEST(CBasefreq, CountsEverySymbolAndRelatesToRealCharactersOnly) {
    // Indices A0 C1 G2 T3 -4 ?5.
    const AlignmentText text{{"x", "gaps", "dna"}, {"AC-?", "-?--", "AACT"}};
    BuiltAnalysis a(text);
    const CBasefreq bf(a->GetSequences(), static_cast<chartype>(a->GetNumSymbols()),
                       static_cast<chartype>(a->GetNumRealCharacters()));
    EXPECT_EQ(bf.GetTaxaNum(), 3u);
    EXPECT_EQ(bf.GetPosNum(), 4u);
    EXPECT_EQ(bf.GetSymbolsNum(), 6u);
    EXPECT_EQ(bf.GetRealCharactersNum(), 4u);

    struct Row {
        unsigned counts[6];
        unsigned real;
        double rel[4];
    };
    // "AC-?" has two real characters, one A and one C, so each gets 0.5. "-?--" has none, and its
    // frequencies are 0 instead of the result of a division by zero.
    const Row expected[] = {
        {{1, 1, 0, 0, 1, 1}, 2, {0.5, 0.5, 0, 0}},
        {{0, 0, 0, 0, 3, 1}, 0, {0, 0, 0, 0}},
        {{2, 1, 0, 1, 0, 0}, 4, {0.5, 0.25, 0, 0.25}},
    };
    for (unsigned t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        for (chartype c = 0; c < 6; ++c)
            EXPECT_EQ(bf.GetBasefrequency_abs(t, c), expected[t].counts[c]);
        EXPECT_EQ(bf.GetFrequencyAllRealCharacters(t), expected[t].real);
        for (chartype c = 0; c < 4; ++c)
            EXPECT_NEAR(bf.GetBasefrequency_rel(t, c), expected[t].rel[c], 1e-12);
    }
}

TEST(CBasefreq, GapsAsMissingDataAndAnEmptyAlignment) {
    AlignmentText text{{"x", "y"}, {"A-?", "G--"}};
    text.parameters.gapMode = GapMode::missing;
    BuiltAnalysis a(text);
    // Indices A0 C1 G2 T3 ?4: the gaps are missing data.
    const CBasefreq bf(a->GetSequences(), 5, 4);
    // Gap and '?' share index 4 in this mode, so "A-?" and "G--" both count 2 there.
    EXPECT_EQ(bf.GetBasefrequency_abs(0, 4), 2u);
    EXPECT_EQ(bf.GetBasefrequency_abs(1, 4), 2u);
    EXPECT_EQ(bf.GetFrequencyAllRealCharacters(1), 1u);

    BuiltAnalysis none(AlignmentText{{"x", "y"}, {"", ""}});
    // Without positions there is nothing to count, yet the taxa can still be queried and give 0.
    const CBasefreq empty(none->GetSequences(), 6, 4);
    EXPECT_EQ(empty.GetPosNum(), 0u);
    EXPECT_EQ(empty.GetFrequencyAllRealCharacters(1), 0u);
    EXPECT_EQ(empty.GetBasefrequency_rel(1, 0), 0.0);
}

} // namespace
} // namespace loxa::engine
