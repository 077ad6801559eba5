/*
 * Checks the two printers that together lay out an alignment block: one writes the original
 * position numbers vertically, a row for each decimal place, the other writes the taxon labels and
 * the selected symbols below them. Both take a list of positions and a width for the part before
 * the first column, and the columns line up only if they get the same width. The tests compare
 * each printer alone with exact text, then combine the two in one stream.
 */
#include "engine/output/print_special.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace loxa::engine {
namespace {

/// An alignment with @p numbers as the original numbers of its positions.
CSequences WithPosNumbers(const std::vector<unsigned>& numbers) {
    // One taxon is enough, since only the position numbers are read.
    CSequences seq(1, static_cast<unsigned>(numbers.size()), DataTypesEnum::dna);
    for (unsigned p = 0; p < numbers.size(); ++p) seq.SetOriginalPosNumber(p, numbers[p]);
    return seq;
}

std::string PosNumbers(const std::vector<unsigned>& numbers, const std::vector<unsigned>& positions,
                       unsigned width, bool comments) {
    const CSequences seq = WithPosNumbers(numbers);
    std::ostringstream out;
    PrintSpecial_PosNumbers(out, positions, &seq, width, comments);
    return out.str();
}

TEST(PrintSpecial, PosNumbersStandVerticallyAboveTheirColumns) {
    const std::string pad28(28, ' ');
    // The width 30 includes the opening "[ ", which leaves 28 spaces before it. The hundreds row
    // is blank except for 105; the tens row is blank for 5, then 9 and 0; the ones are 5, 8 and 5.
    EXPECT_EQ(PosNumbers({5, 98, 105}, {0, 1, 2}, 30, true),
              pad28 + "[   1]\n" + pad28 + "[  90]\n" + pad28 + "[ 585]\n");
    // Without comment brackets the whole width is filled with spaces, so the digits stay in the
    // same columns.
    EXPECT_EQ(PosNumbers({5, 98, 105}, {0, 1, 2}, 30, false), std::string(30, ' ') + "  1\n" +
                                                                  std::string(30, ' ') + " 90\n" +
                                                                  std::string(30, ' ') + "585\n");
    const struct {
        std::vector<unsigned> numbers;
        std::vector<unsigned> positions;
        const char* rows;
    } cases[] = {
        {{7}, {0}, "[ 7]\n"},
        {{9, 10}, {0, 1}, "[  1]\n[ 90]\n"},
        // Zeros after the first digit of a row, and to its right, are written.
        {{100, 101, 110}, {0, 1, 2}, "[ 111]\n[ 001]\n[ 010]\n"},
        // The list selects positions; the numbers are the original ones, which may jump.
        {{1, 2, 5, 12, 40}, {1, 3, 4}, "[  14]\n[ 220]\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(PosNumbers(c.numbers, c.positions, 2, true), c.rows);
}

TEST(PrintSpecial, EmptyPosListPrintsNothing) {
    EXPECT_EQ(PosNumbers({3, 4}, {}, 30, true), "");
}

TEST(PrintSpecial, TaxaSeqLabelsAndSelectedColumns) {
    CSequences seq(3, 4, DataTypesEnum::dna);
    CTaxa taxa(3);
    const char* labels[] = {"alpha", "a_very_long_label", "c"};
    const char* rows[] = {"ACGT", "A-?T", "TTGA"};
    const std::string symbols = "ACGT-?";
    for (unsigned t = 0; t < 3; ++t) {
        taxa.SetTaxonLabel(t, labels[t]);
        for (unsigned p = 0; p < 4; ++p)
            seq.SetChar(t, p, static_cast<chartype>(symbols.find(rows[t][p])));
    }
    const struct {
        bool labels;
        unsigned width;
        unsigned maxLength;
        const char* out;
    } cases[] = {
        {true, 10, 8, "a_very_l  -?A\nc         TGT\nalpha     CGA\n"},
        {true, 8, 8, "a_very_l-?A\nc       TGT\nalpha   CGA\n"},
        {false, 10, 8, "-?A\nTGT\nCGA\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        // Right adjustment is set beforehand to show that labels are left-aligned regardless and
        // that the caller's flags come back unchanged.
        out.setf(std::ios_base::right, std::ios_base::adjustfield);
        const std::ios_base::fmtflags before = out.flags();
        PrintSpecial_TaxaSeq(out, {1, 2, 0}, {1, 2, 0}, &taxa, &seq, symbols.c_str(), c.labels,
                             c.width, c.maxLength);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(out.flags(), before);
    }
}

TEST(PrintSpecial, EngineLayoutPutsSymbolsBelowNumbers) {
    CSequences seq(1, 3, DataTypesEnum::dna);
    CTaxa taxa(1);
    taxa.SetTaxonLabel(0, "taxon");
    // The numbers 8, 9 and 10 cross from one digit to two, so the tens row has a digit only in the
    // third column.
    for (unsigned p = 0; p < 3; ++p) seq.SetOriginalPosNumber(p, p + 8);
    std::ostringstream out;
    PrintSpecial_PosNumbers(out, {0, 1, 2}, &seq, 30, true);
    PrintSpecial_TaxaSeq(out, {0}, {0, 1, 2}, &taxa, &seq, "ACGT", true, 30, 25);
    std::istringstream lines(out.str());
    std::string tens, ones, row;
    std::getline(lines, tens);
    std::getline(lines, ones);
    std::getline(lines, row);
    EXPECT_EQ(tens.substr(30), "  1]");
    EXPECT_EQ(ones.substr(30), "890]");
    // No characters were set, and state 0 prints as the first symbol, A. The label and 25 spaces
    // make 30 characters, the offset at which the digits were cut out above.
    EXPECT_EQ(row, "taxon" + std::string(25, ' ') + "AAA");
}

} // namespace
} // namespace loxa::engine
