/*
 * Checks the bootstrap table, its single rows and the matrix that counts in how many replicates
 * one split has more support than another. Container() makes splits with totals from a simple
 * formula, so the expected numbers can be worked out by hand. A container gets its splits through
 * append_split() first and then the counts of all replicates in one AppendReplicates() call.
 * Written() collects the output, and Lines() cuts it up where a test looks at single rows.
 */
#include "engine/output/bootstrap_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/taxon_sets.h"
#include "tests/engine/written.h"

namespace loxa::engine {
namespace {

// Has to stay above the two banners: constants in one source file are initialised in the order of
// their definition, and both banners are built from this string.
const std::string STARS(77, '*');
const std::string TABLE_BANNER =
    STARS + "\nTable of split support values with error bars from bootstrap analysis:\n" + STARS +
    "\n";
const std::string MATRIX_BANNER = STARS +
                                  "\nBootstrap replicates support matrix:\n"
                                  "   Each matrix entry (i,j) is the number of bootstrap "
                                  "replicates\n   for which split i has a higher support than "
                                  "split j.\n" +
                                  STARS + "\n";

/// The lines of @p text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // std::getline drops the line ends and yields no extra empty line after the last one, so
    // lines.back() is the last row printed. Blank lines within the text are kept as empty strings.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// A container of @p numTaxa taxa whose entry i has the split of the first i + 1 taxa, the
/// original total support @p totals[i] (ingroup 2, outgroup 1, or reversed), and in replicate r
/// the total (i * 7 + r * 3) % 11, ingroup r and outgroup 2 * r.
CVorura_Bootstrap Container(unsigned numTaxa, const std::vector<unsigned>& totals, unsigned reps,
                            bool reversed = false) {
    CVorura_Bootstrap c(numTaxa, static_cast<unsigned>(totals.size()), {}, {});
    // Sized before the loop because the records take pointers to the elements; growing the vector
    // while filling it could move them.
    std::vector<Set> splits(totals.size());
    for (std::size_t i = 0; i < totals.size(); ++i) {
        // The modulo keeps the split from ever holding all taxa and makes the splits repeat. With
        // 12 taxa, entry 11 has the single taxon 0 again, like entry 0.
        for (unsigned t = 0; t <= i % (numTaxa - 1); ++t) splits[i].set(t);
        splitSupportingPositionsRecord rec(&splits[i]);
        rec.SupPosTotal = totals[i];
        rec.Ig_SupNumbers[0] = reversed ? 1 : 2;
        rec.Og_SupNumbers[0] = reversed ? 2 : 1;
        c.append_split(rec, reps);
    }
    std::vector<BootstrapReplicateCounts> counts;
    // The counts are grouped by entry: all replicates of entry 0, then all of entry 1. Replicate r
    // of entry i is thus at i * reps + r.
    for (std::size_t i = 0; i < totals.size(); ++i)
        for (unsigned r = 0; r < reps; ++r)
            counts.push_back({static_cast<unsigned>((i * 7 + r * 3) % 11), r, 2 * r});
    c.AppendReplicates(counts, reps);
    return c;
}

TEST(BootstrapTable, RowLayout) {
    // The summaries come in the order total, outgroup, ingroup, each with minimum, lower bound,
    // mean, upper bound and maximum. The mean total is (0 + 3 + 6 + 9) / 4 = 4.5, the others are 3
    // and 1.5.
    const CVorura_Bootstrap c = Container(5, {9}, 4);
    // Totals 0, 3, 6, 9; ingroup 0 .. 3; outgroup 0, 2, 4, 6. With 4 replicates k is 0.
    const std::string summaries = "                      |           "
                                  "     0     0       4.5     9     9"
                                  "               |             "
                                  "     0     0         3     6     6"
                                  "              |             "
                                  "     0     0       1.5     3     3";
    const unsigned rowFlags = print_bitset | print_split_numbers | print_split_occurrence;
    EXPECT_EQ(Written([&](std::ostream& os) {
                  PrintBootstrapRow(os, c.GetEntry(0), 5, rowFlags, 0.95, false, "1");
              }),
              "    1 10000         o         9                 2                 0"
              "                 0                 0                 1                 0"
              "                 0                 0" +
                  summaries);
    // Reversed: the complement, the outgroup counts first, the ingroup summary in the middle.
    const std::string reversed = Written([&](std::ostream& os) {
        // Without print_split_numbers in the flags there is no number to print, so nullptr is
        // passed. The split 10000 then appears as 01111.
        PrintBootstrapRow(os, c.GetEntry(0), 5, print_bitset, 0.95, true, nullptr);
    });
    EXPECT_EQ(reversed.substr(0, 16), " 01111         9");
    EXPECT_NE(reversed.find("|                  0     0       1.5     3     3"), std::string::npos)
        << reversed;
    EXPECT_NE(reversed.find("|                  0     0         3     6     6"), std::string::npos);
    // Finding both summaries does not prove their order, so the positions are compared: ingroup
    // mean 1.5 before outgroup mean 3.
    EXPECT_LT(reversed.find("       1.5     3     3"), reversed.find("         3     6     6"));
}

TEST(BootstrapTable, TableAndMatrixParts) {
    // The flags are cleared step by step on this one object, so each later call also lacks the
    // parts switched off before it.
    parameters_printMultiSplits print;
    print.output_flag &= ~print_parameter_values;
    // No frozen split: the headings, and " Split" alone.
    const CVorura_Bootstrap empty = Container(5, {}, 3);
    EXPECT_EQ(Written([&](std::ostream& os) { printBootstrapValues(os, empty, print, 0.95); }),
              TABLE_BANNER +
                  "    N split occurence \"total support\" \"ingroup support\"      binary   "
                  "\"noisy outgroup\" \"noisy in- and outgroup\" \"outgroup support\"   binary   "
                  "\"noisy outgroup\" \"noisy in- and outgroup\" \"bootstrap total support\"   "
                  "min lower      mean upper   max \"bootstrap outgroup support\"   min lower  "
                  "    mean upper   max \"bootstrap ingroup support\"   min lower      mean "
                  "upper   max\n\n\n" +
                  MATRIX_BANNER + " Split\n");

    // With 7 taxa the split column is 8 wide; the rows are reversed where the outgroup has
    // more support; without a title there is no title line at all.
    const CVorura_Bootstrap c = Container(7, {9, 5}, 2, true);
    print.output_flag &= ~print_table_title;
    const std::vector<std::string> lines =
        Lines(Written([&](std::ostream& os) { printBootstrapValues(os, c, print, 0.95); }));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3].substr(0, 14), "    1 0111111 ");
    EXPECT_EQ(lines[4].substr(0, 14), "    2 0011111 ");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "");
    // Entry 0 totals 0, 3; entry 1 totals 7, 10.
    EXPECT_EQ(lines.back(), "     2     2     0");

    // With the list and the matrix both off, not even a banner may be written.
    print.output_flag &= ~(print_supPosData_list | print_bootstrapSupportComparisonMatrix);
    EXPECT_EQ(Written([&](std::ostream& os) { printBootstrapValues(os, c, print, 0.95); }), "");
}

TEST(BootstrapTable, MatrixRowsInBlocksAndOnThreads) {
    // Enough splits for several blocks of rows, and enough work for the threads.
    for (const unsigned numSplits : {70u, 310u}) {
        const CVorura_Bootstrap c = Container(12, std::vector<unsigned>(numSplits, 1), 45);
        for (const unsigned threads : {1u, 4u}) {
            const std::vector<std::string> lines = Lines(
                Written([&](std::ostream& os) { PrintBootstrapComparisonMatrix(os, c, threads); }));
            // Five banner lines and the line of column headings come before the rows, so row i is
            // at lines[6 + i].
            ASSERT_EQ(lines.size(), 6u + numSplits);
            for (const unsigned i : {0u, 63u, 64u, numSplits - 1}) {
                std::string expected;
                // Right-aligns a number in six characters. It must not have more than six digits,
                // or the unsigned subtraction would wrap; here the row numbers end at 310 and the
                // counts at 45.
                const auto entry = [&expected](unsigned v) {
                    const std::string n = std::to_string(v);
                    expected += std::string(6 - n.size(), ' ') + n;
                };
                entry(i + 1);
                for (unsigned j = 0; j < numSplits; ++j)
                    entry(c.detReps_A_hasHigherSupportThan_B(i, j));
                EXPECT_EQ(lines[6 + i], expected) << numSplits << " splits, row " << i + 1;
            }
        }
    }
}

TEST(BootstrapTable, MatrixEntriesWiderThanTheirField) {
    // A million replicates: a count of seven digits takes seven characters.
    const Set a = Bits({0});
    const Set b = Bits({1});
    CVorura_Bootstrap c(4, 2, {}, {});
    c.append_split(splitSupportingPositionsRecord(&a), 0);
    c.append_split(splitSupportingPositionsRecord(&b), 0);
    const unsigned reps = 1000000;
    // The first million counts belong to split a and the second million to split b. Raising the
    // first half to 2 lets a win in all replicates and b in none.
    std::vector<BootstrapReplicateCounts> counts(2 * std::size_t{reps}, {1, 0, 0});
    for (unsigned r = 0; r < reps; ++r) counts[r].total = 2;
    c.AppendReplicates(counts, reps);
    const std::vector<std::string> lines =
        Lines(Written([&](std::ostream& os) { PrintBootstrapComparisonMatrix(os, c, 1); }));
    ASSERT_EQ(lines.size(), 8u);
    // The row number and the 0 of the diagonal fill six characters each; 1000000 follows without a
    // blank, since a field grows rather than cutting off digits.
    EXPECT_EQ(lines[6], "     1     01000000");
    EXPECT_EQ(lines[7], "     2     0     0");
}

} // namespace
} // namespace loxa::engine
