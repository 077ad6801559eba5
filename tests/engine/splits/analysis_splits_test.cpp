#include "engine/splits/analysis_splits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

/// A log file in the test's temporary folder, read back after the analysis wrote to it.
class LogFile {
public:
    LogFile() : path(testing::TempDir() + "analysis_splits_test.log") { stream.open(path); }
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

TEST(AnalysisSplits, SplitsAndTheirMessagesReachTheLog) {
    LogFile log;
    CAnalysis a(3, 3, DataTypesEnum::dna, "ACGT", '-', '?', log.open, log.stream);
    a.SetTaxonLabel(1, "b");
    EXPECT_EQ(a.GetTaxonLabel(1), "b");
    a.SetOriginalPosNumber(2, 7);
    EXPECT_EQ(a.GetOriginalPosNumber(2), 7u);
    // Columns: A A G, all missing, C T T.
    const int cells[3][3] = {{0, -2, 1}, {0, -2, 3}, {2, -2, 3}};
    for (unsigned t = 0; t < 3; ++t)
        for (unsigned p = 0; p < 3; ++p) ASSERT_TRUE(a.SetChar(t, p, cells[t][p]));

    testing::internal::CaptureStderr();
    ComputeSplits(a);
    std::ostringstream out;
    printSplitsMap_deb(out, a);
    const std::string noSplits =
        "Error: Splits cannot be computed. The split data structure has to be constructed "
        "first\nInternal Error: The splits have not been computed.\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), noSplits);
    EXPECT_EQ(out.str(), "");

    InitSplits(a);
    const CSplits* splits = GetSplits(a);
    InitSplits(a);
    EXPECT_EQ(GetSplits(a), splits);
    EXPECT_TRUE(AreSplitsAnalysed(a));
    testing::internal::CaptureStderr();
    ComputeSplits(a);
    const std::string warning =
        "\n\n   Warning: Found (1) position(s) with all letters being the missing character.\n\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), warning);
    EXPECT_EQ(log.Contents(), noSplits + warning);

    printSplitsMap_deb(out, a);
    EXPECT_EQ(out.str(), "The list of characters: A C G T - ? \n"
                         "Split: 100\nPos:   (2,C), \n"
                         "Split: 110\nPos:   (0,A), \n"
                         "Split: 001\nPos:   (0,G), \n"
                         "Split: 011\nPos:   (2,T), \n"
                         "\nNumber of different splits found: 4\n");
    out.str("");
    printSplitsData_deb(out, a, 1);
    EXPECT_EQ(out.str(), "\nPrinting splits data at character position 1.\n"
                         "A 000  total: 0\nC 000  total: 0\nG 000  total: 0\nT 000  total: 0\n"
                         "- 000  total: 0\n? 000  total: 3 Bit complement!\n"
                         "Number of different characters: 0\nPositions stats: 1 0 2 0 0 0 0 0 \n");
}

} // namespace
} // namespace loxa::engine
