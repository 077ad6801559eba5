/*
 * Follows the splits of a small analysis from the state before InitSplits to the printed map.
 * Messages go to the string sink and the debug prints to a separate stream, so the test can tell
 * which of them a call wrote to.
 */
#include "engine/splits/analysis_splits.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/engine/util/string_sink.h"

namespace loxa::engine {
namespace {

TEST(AnalysisSplits, SplitsComputedOnceWithTheirMessages) {
    StringSink out;
    CAnalysis a(3, 3, DataTypesEnum::dna, "ACGT", '-', '?', {}, {}, out.sink);
    a.SetTaxonLabel(1, "b");
    EXPECT_EQ(a.GetTaxonLabel(1), "b");
    a.SetOriginalPosNumber(2, 7);
    EXPECT_EQ(a.GetOriginalPosNumber(2), 7u);
    // Columns: A A G, all missing, C T T.
    const int cells[3][3] = {{0, -2, 1}, {0, -2, 3}, {2, -2, 3}};
    for (unsigned t = 0; t < 3; ++t)
        for (unsigned p = 0; p < 3; ++p) ASSERT_TRUE(a.SetChar(t, p, cells[t][p]));

    // Without InitSplits both calls only report an error: the first message line comes from
    // ComputeSplits, the second from the print.
    ComputeSplits(a);
    std::ostringstream text;
    printSplitsMap_deb(text, a);
    const std::string noSplits =
        "Error: Splits cannot be computed. The split data structure has to be constructed "
        "first\nInternal Error: The splits have not been computed.\n";
    EXPECT_EQ(out.Messages(), noSplits);
    EXPECT_EQ(text.str(), "");

    InitSplits(a);
    const CSplits* splits = GetSplits(a);
    // A repeated call must keep the existing object, or pointers handed out by GetSplits would
    // dangle.
    InitSplits(a);
    EXPECT_EQ(GetSplits(a), splits);
    EXPECT_TRUE(AreSplitsAnalysed(a));
    ComputeSplits(a);
    const std::string warning =
        "\n\n   Warning: Found (1) position(s) with all letters being the missing character.\n\n";
    // The warning about column 1 appears once, although InitSplits ran twice and ComputeSplits was
    // called again.
    EXPECT_EQ(out.Messages(), noSplits + warning);

    printSplitsMap_deb(text, a);
    EXPECT_EQ(text.str(), "The list of characters: A C G T - ? \n"
                          "Split: 100\nPos:   (2,C), \n"
                          "Split: 110\nPos:   (0,A), \n"
                          "Split: 001\nPos:   (0,G), \n"
                          "Split: 011\nPos:   (2,T), \n"
                          "\nNumber of different splits found: 4\n");
    text.str("");
    printSplitsData_deb(text, a, 1);
    EXPECT_EQ(text.str(), "\nPrinting splits data at character position 1.\n"
                          "A 000  total: 0\nC 000  total: 0\nG 000  total: 0\nT 000  total: 0\n"
                          "- 000  total: 0\n? 000  total: 3 Bit complement!\n"
                          "Number of different characters: 0\nPositions stats: 1 0 2 0 0 0 0 0 \n");
}

} // namespace
} // namespace loxa::engine
