#include "engine/output/split_support_table.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

const std::string STARS(77, '*');
const std::string TABLE_BANNER = STARS + "\nTable of split support values:\n" + STARS + "\n";
const std::string LIST_BANNER =
    STARS + "\nList of splits numbered as in splits support table:\n" + STARS + "\n";
/// The part of the title line after the optional N, split and origin columns.
const std::string TITLE_COUNTS =
    " \"total support\" \"ingroup support\"      binary   \"noisy outgroup\" \"noisy in- and "
    "outgroup\" \"outgroup support\"   binary   \"noisy outgroup\" \"noisy in- and outgroup\"";

/// @p text right-aligned in @p width characters.
std::string right(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

/// The end of a table row: the total and the eight counts as they are shown.
std::string Counts(unsigned total, std::vector<unsigned> counts) {
    std::string row = right(std::to_string(total), 10);
    for (unsigned c : counts) row += right(std::to_string(c), 18);
    return row;
}

/// A default table row: N, split, origin, total and the eight counts as they are shown.
std::string Row(unsigned n, const std::string& bits, char origin, unsigned total,
                std::vector<unsigned> counts) {
    return right(std::to_string(n), 5) + " " + bits + "         " + origin + Counts(total, counts);
}

/// Hand-made records over labelled taxa; the records point into the owned splits.
struct Fixture {
    explicit Fixture(unsigned numTaxa) : taxa(numTaxa) {
        for (unsigned t = 0; t < numTaxa; ++t)
            taxa.SetTaxonLabel(t, std::string(1, static_cast<char>('a' + t)));
    }
    /// Adds a split with ingroup @p bits ("11000": taxa a and b), total support @p total and
    /// ingroup and outgroup counts; @p origin 'o', 's' or 'a'.
    void Add(const std::string& bits, unsigned total, std::vector<unsigned> ig,
             std::vector<unsigned> og, char origin = 'o') {
        Set& s = splits.emplace_back();
        for (unsigned i = 0; i < bits.size(); ++i)
            if (bits[i] == '1') s.set(i);
        const Set* ancestral = origin == 'o' ? &s : origin == 's' ? &other : nullptr;
        auto& rec = owned.emplace_back(&s, ancestral);
        rec.SupPosTotal = total;
        for (unsigned i = 0; i < 4; ++i) {
            rec.Ig_SupNumbers[i] = ig[i];
            rec.Og_SupNumbers[i] = og[i];
        }
        records.push_back(&rec);
    }
    std::string Print(const parameters_printMultiSplits& pr, unsigned numThreads = 1) const {
        std::ostringstream out;
        PrintSplitSupportTableAndTaxaList(out, records, taxa, pr, numThreads);
        return out.str();
    }

    CTaxa taxa;
    Set other = Bits({0});
    std::deque<Set> splits;
    std::deque<splitSupportingPositionsRecord> owned;
    std::vector<splitSupportingPositionsRecord*> records;
};

/// The print options of the print command with @p cleared bits switched off.
parameters_printMultiSplits Options(unsigned cleared = 0) {
    parameters_printMultiSplits pr;
    pr.output_flag &= ~cleared;
    return pr;
}

TEST(SplitSupportTable, DefaultLayoutOfFiveTaxa) {
    Fixture f(5);
    f.Add("11000", 7, {5, 2, 3, 0}, {4, 2, 1, 1});
    f.Add("01100", 3, {2, 1, 1, 0}, {1, 1, 0, 0}, 's');
    f.Add("10100", 1, {1, 0, 0, 1}, {0, 0, 0, 0}, 'a');
    EXPECT_EQ(Row(1, "11000", 'o', 7, {5, 2, 3, 0, 4, 2, 1, 1}),
              "    1 11000         o         7                 5                 2              "
              "   3                 0                 4                 2                 1     "
              "            1");
    // With 5 taxa the split column is exactly as wide as " split".
    EXPECT_EQ(f.Print(Options()), TABLE_BANNER + "    N split occurence" + TITLE_COUNTS + "\n" +
                                      Row(1, "11000", 'o', 7, {5, 2, 3, 0, 4, 2, 1, 1}) + "\n" +
                                      Row(2, "01100", 's', 3, {2, 1, 1, 0, 1, 1, 0, 0}) + "\n" +
                                      Row(3, "10100", 'a', 1, {1, 0, 0, 1, 0, 0, 0, 0}) + "\n\n" +
                                      LIST_BANNER +
                                      "1 (a,b), (c,d,e)\n"
                                      "2 (b,c), (a,d,e)\n"
                                      "3 (a,c), (b,d,e)\n");
}

TEST(SplitSupportTable, SplitColumnWidth) {
    const struct {
        unsigned numTaxa;
        const char* split;
        const char* title;
    } cases[] = {
        {4, "1100", "    N split occurence"},
        {5, "11000", "    N split occurence"},
        {6, "110000", "    N split  occurence"},
        {10, "1100000000", "    N split      occurence"},
    };
    for (const auto& c : cases) {
        Fixture f(c.numTaxa);
        f.Add(c.split, 2, {1, 1, 0, 0}, {1, 1, 0, 0});
        const std::string table = f.Print(Options(print_splits_taxa_list));
        EXPECT_EQ(table, TABLE_BANNER + c.title + TITLE_COUNTS + "\n" +
                             Row(1, c.split, 'o', 2, {1, 1, 0, 0, 1, 1, 0, 0}) + "\n\n")
            << c.numTaxa;
    }
}

TEST(SplitSupportTable, SplitWithMoreOutgroupSupportIsShownReversed) {
    Fixture f(5);
    f.Add("11000", 9, {3, 1, 2, 0}, {8, 1, 4, 3});
    f.Add("00110", 4, {4, 4, 0, 0}, {4, 4, 0, 0});
    EXPECT_EQ(f.Print(Options()), TABLE_BANNER + "    N split occurence" + TITLE_COUNTS + "\n" +
                                      Row(1, "00111", 'o', 9, {8, 1, 4, 3, 3, 1, 2, 0}) + "\n" +
                                      Row(2, "00110", 'o', 4, {4, 4, 0, 0, 4, 4, 0, 0}) + "\n\n" +
                                      LIST_BANNER +
                                      "1 (c,d,e), (a,b)\n"
                                      "2 (c,d), (a,b,e)\n");
    // Without the reverse bit the split is shown as it is stored.
    EXPECT_EQ(f.Print(Options(reverse_if_Og_TotalSup_gt_Ig_TotalSup | print_splits_taxa_list)),
              TABLE_BANNER + "    N split occurence" + TITLE_COUNTS + "\n" +
                  Row(1, "11000", 'o', 9, {3, 1, 2, 0, 8, 1, 4, 3}) + "\n" +
                  Row(2, "00110", 'o', 4, {4, 4, 0, 0, 4, 4, 0, 0}) + "\n\n");
}

TEST(SplitSupportTable, NBestAndMinTaxaSelectTheRows) {
    // Six taxa: ingroups of 1 to 5 taxa; the splits of 1 and 5 taxa are skipped by the
    // default minimum of 2 and take no number.
    Fixture f(6);
    f.Add("100000", 9, {9, 9, 0, 0}, {0, 0, 0, 0});
    f.Add("110000", 8, {8, 8, 0, 0}, {0, 0, 0, 0});
    f.Add("111110", 7, {7, 7, 0, 0}, {0, 0, 0, 0});
    f.Add("111000", 6, {6, 6, 0, 0}, {0, 0, 0, 0});
    f.Add("111100", 5, {5, 5, 0, 0}, {0, 0, 0, 0});
    f.Add("011000", 4, {4, 4, 0, 0}, {0, 0, 0, 0});
    const std::string head = TABLE_BANNER + "    N split  occurence" + TITLE_COUNTS + "\n";

    EXPECT_EQ(f.Print(Options()),
              head + Row(1, "110000", 'o', 8, {8, 8, 0, 0, 0, 0, 0, 0}) + "\n" +
                  Row(2, "111000", 'o', 6, {6, 6, 0, 0, 0, 0, 0, 0}) + "\n" +
                  Row(3, "111100", 'o', 5, {5, 5, 0, 0, 0, 0, 0, 0}) + "\n" +
                  Row(4, "011000", 'o', 4, {4, 4, 0, 0, 0, 0, 0, 0}) + "\n\n" + LIST_BANNER +
                  "1 (a,b), (c,d,e,f)\n2 (a,b,c), (d,e,f)\n3 (a,b,c,d), (e,f)\n4 (b,c), "
                  "(a,d,e,f)\n");

    parameters_printMultiSplits best3 = Options();
    best3.nbest = 3;
    EXPECT_EQ(f.Print(best3), head + Row(1, "110000", 'o', 8, {8, 8, 0, 0, 0, 0, 0, 0}) + "\n" +
                                  Row(2, "111000", 'o', 6, {6, 6, 0, 0, 0, 0, 0, 0}) + "\n" +
                                  Row(3, "111100", 'o', 5, {5, 5, 0, 0, 0, 0, 0, 0}) + "\n\n" +
                                  LIST_BANNER +
                                  "1 (a,b), (c,d,e,f)\n2 (a,b,c), (d,e,f)\n3 (a,b,c,d), (e,f)\n");

    parameters_printMultiSplits all = Options(print_splits_taxa_list);
    all.minTaxaInIgOrOg = 0;
    all.nbest = 2;
    EXPECT_EQ(f.Print(all), head + Row(1, "100000", 'o', 9, {9, 9, 0, 0, 0, 0, 0, 0}) + "\n" +
                                Row(2, "110000", 'o', 8, {8, 8, 0, 0, 0, 0, 0, 0}) + "\n\n");

    parameters_printMultiSplits three = Options(print_splits_taxa_list);
    three.minTaxaInIgOrOg = 3;
    EXPECT_EQ(f.Print(three), head + Row(1, "111000", 'o', 6, {6, 6, 0, 0, 0, 0, 0, 0}) + "\n\n");

    // A minimum above half the taxa, or above their number, leaves no row.
    for (unsigned min : {4u, 7u, 4294967295u}) {
        parameters_printMultiSplits none = Options();
        none.minTaxaInIgOrOg = min;
        EXPECT_EQ(f.Print(none), head + "\n" + LIST_BANNER) << min;
    }
    parameters_printMultiSplits zero = Options();
    zero.nbest = 0;
    EXPECT_EQ(f.Print(zero), head + "\n" + LIST_BANNER);
}

TEST(SplitSupportTable, ListNumberColumnIsOneWiderThanTheLargestNumber) {
    const struct {
        unsigned rows;
        const char* first;
        const char* last;
    } cases[] = {
        {9, "1 (a,b), (c,d)\n", "9 (a,b), (c,d)\n"},
        {10, "1  (a,b), (c,d)\n", "10 (a,b), (c,d)\n"},
    };
    for (const auto& c : cases) {
        Fixture f(4);
        std::string rows;
        for (unsigned i = 0; i < c.rows; ++i) {
            f.Add("1100", c.rows - i, {1, 1, 0, 0}, {0, 0, 0, 0});
            rows += Row(i + 1, "1100", 'o', c.rows - i, {1, 1, 0, 0, 0, 0, 0, 0}) + "\n";
        }
        const std::string out = f.Print(Options());
        const std::size_t list = out.find(LIST_BANNER);
        ASSERT_NE(list, std::string::npos) << c.rows;
        EXPECT_EQ(out.substr(0, list),
                  TABLE_BANNER + "    N split occurence" + TITLE_COUNTS + "\n" + rows + "\n");
        const std::string entries = out.substr(list + LIST_BANNER.size());
        EXPECT_EQ(entries.substr(0, std::string(c.first).size()), c.first) << c.rows;
        EXPECT_EQ(entries.substr(entries.size() - std::string(c.last).size()), c.last) << c.rows;
    }
}

TEST(SplitSupportTable, LargeTableIsTheSameOnManyThreads) {
    // Enough rows to be formatted in blocks on several threads, with labels of lengths around
    // the slot widths of the taxon list.
    const std::vector<std::string> names = {
        "a", "seven_7",           "eight_8_", "nine_9_9_", "t5", "sixteen_16_16_16",
        "x", "seventeen_17_17_1", "t9",       "t10"};
    Fixture f(static_cast<unsigned>(names.size()));
    for (unsigned t = 0; t < names.size(); ++t) f.taxa.SetTaxonLabel(t, names[t]);
    std::string list;
    std::uint32_t x = 12345;
    for (unsigned i = 0; i < 40000; ++i) {
        x = x * 1103515245u + 12345u;
        std::string bits(names.size(), '0');
        for (unsigned t = 0; t < names.size(); ++t)
            if (x >> (t + 8) & 1) bits[t] = '1';
        // Both sides hold a taxon, or the split is not shown.
        bits[i % names.size()] = '1';
        bits[(i + 1) % names.size()] = '0';
        f.Add(bits, 40000 - i, {i % 7, 1, 0, 0}, {i % 5, 0, 1, 0});
        std::string ig;
        std::string og;
        for (unsigned t = 0; t < names.size(); ++t)
            (bits[t] == '1' ? ig : og) +=
                (bits[t] == '1' ? ig : og).empty() ? names[t] : "," + names[t];
        std::string number = std::to_string(i + 1);
        number.resize(6, ' ');
        list += number + "(" + ig + "), (" + og + ")\n";
    }
    parameters_printMultiSplits pr = Options();
    pr.output_flag &= ~reverse_if_Og_TotalSup_gt_Ig_TotalSup;
    pr.minTaxaInIgOrOg = 1;
    pr.nbest = 40000;
    const std::string one = f.Print(pr, 1);
    EXPECT_TRUE(one == f.Print(pr, 4)) << "the output depends on the threads";
    const std::size_t at = one.find(LIST_BANNER);
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(one.substr(at + LIST_BANNER.size()) == list) << "the taxon list differs";
}

TEST(SplitSupportTable, OptionsThatSwitchPartsOff) {
    Fixture f(5);
    f.Add("11000", 7, {5, 2, 3, 0}, {4, 2, 1, 1});
    f.Add("01100", 3, {2, 1, 1, 0}, {1, 1, 0, 0});
    const std::string list = LIST_BANNER + "1 (a,b), (c,d,e)\n2 (b,c), (a,d,e)\n";
    const std::string counts1 = Counts(7, {5, 2, 3, 0, 4, 2, 1, 1});
    const std::string counts2 = Counts(3, {2, 1, 1, 0, 1, 1, 0, 0});
    const std::string rows =
        "    1 11000         o" + counts1 + "\n    2 01100         o" + counts2 + "\n\n";

    // Without a title the line after the banner is empty: no "    N split" for a reader.
    EXPECT_EQ(f.Print(Options(print_table_title)), TABLE_BANNER + "\n" + rows + list);
    // The list alone is numbered from 1, with a number column of two characters.
    EXPECT_EQ(f.Print(Options(print_supPosData_list)), list);
    EXPECT_EQ(f.Print(Options(print_supPosData_list | print_splits_taxa_list)), "");
    // Without the split numbers the rows carry none, the list still does.
    EXPECT_EQ(f.Print(Options(print_split_numbers)),
              TABLE_BANNER + " split occurence" + TITLE_COUNTS + "\n 11000         o" + counts1 +
                  "\n 01100         o" + counts2 + "\n\n" + list);
    // Without the split column neither the title nor the rows show the bits.
    EXPECT_EQ(f.Print(Options(print_bitset | print_splits_taxa_list)),
              TABLE_BANNER + "    N occurence" + TITLE_COUNTS + "\n    1         o" + counts1 +
                  "\n    2         o" + counts2 + "\n\n");
    // Without the origin column, and a title from the counts only.
    EXPECT_EQ(f.Print(Options(print_split_occurrence | print_split_numbers | print_bitset |
                              print_splits_taxa_list)),
              TABLE_BANNER + TITLE_COUNTS + "\n" + counts1 + "\n" + counts2 + "\n\n");
}

/// A single-split result over four taxa (ingroup a and b) and @p numPos positions; the
/// statuses are set by the tests.
struct SingleSplit {
    explicit SingleSplit(unsigned numPos)
        : taxa(4), seq(4, numPos, DataTypesEnum::dna), ig(numPos, NotSupPosForSplit),
          og(numPos, NotSupPosForSplit), split(Bits({0, 1})), record(&split) {
        const char* labels[] = {"alpha", "b", "a_label_longer_than_twenty_five", "d"};
        for (unsigned t = 0; t < 4; ++t) taxa.SetTaxonLabel(t, labels[t]);
        // Rows a and b hold A, the others C; every position has its number + 10.
        for (unsigned p = 0; p < numPos; ++p) {
            seq.SetOriginalPosNumber(p, p + 11);
            for (unsigned t = 0; t < 4; ++t) seq.SetChar(t, p, t < 2 ? 0 : 1);
        }
    }
    std::string Print(SingleSplitView view) const {
        std::ostringstream out;
        PrintSingleSplitAnalysis(out, record, ig.data(), og.data(), taxa, seq, "ACGT-?", view);
        return out.str();
    }

    CTaxa taxa;
    CSequences seq;
    std::vector<SplitSupPosEnum> ig;
    std::vector<SplitSupPosEnum> og;
    Set split;
    splitSupportingPositionsRecord record;
};

TEST(SingleSplitView, Summary) {
    SingleSplit s(5);
    s.ig = {BiPosForSplit, NotSupPosForSplit, AsymPosForSplit, SupStatusRemovedBySeqSim,
            InhomIgForSplit};
    s.og = {BiPosForSplit, InhomIgForSplit, NotSupPosForSplit, NotSupPosForSplit,
            SupStatusRemovedBySeqSim};
    s.record.SupPosTotal = 4;
    const unsigned ig[] = {3, 1, 1, 1};
    const unsigned og[] = {2, 1, 0, 1};
    for (unsigned i = 0; i < 4; ++i) {
        s.record.Ig_SupNumbers[i] = ig[i];
        s.record.Og_SupNumbers[i] = og[i];
    }
    EXPECT_EQ(s.Print(SingleSplitView::summary),
              "Result of last call to VoruraDetSupPos:\n"
              "  Taxa in ingroup:\n"
              "    alpha\n"
              "    b\n"
              "  Taxa in outgroup:\n"
              "    a_label_longer_than_twenty_five\n"
              "    d\n"
              "Total number of supporting positions:               4\n"
              "Number of supporting positions for ingroup:         3\n"
              "Number of binary splits supporting ingroup:         1\n"
              "Number of asymmetric splits supporting ingroup:     1\n"
              "Number of inhomogenious splits supporting ingroup:  1\n"
              "Number of supporting positions for outgroup:        2\n"
              "Number of binary splits supporting outgroup:        1\n"
              "Number of asymmetric splits supporting outgroup:    0\n"
              "Number of inhomogenious splits supporting outgroup: 1\n"
              "Supporting positions for ingroup: \n"
              "(11,Bin), (13,Asym), (15,Inhom), \n"
              "Supporting positions for outgroup: \n"
              "(11,Bin), (12,Inhom), \n");
    // Without supporting positions the lists are empty lines.
    SingleSplit none(2);
    const std::string text = none.Print(SingleSplitView::summary);
    EXPECT_EQ(text.substr(text.find("Supporting")),
              "Supporting positions for ingroup: \n\nSupporting positions for outgroup: \n\n");
}

TEST(SingleSplitView, SequenceViewsShowTheIngroupSupportingColumns) {
    SingleSplit s(4);
    s.ig = {BiPosForSplit, NotSupPosForSplit, InhomIgForSplit, SupStatusRemovedBySeqSim};
    s.og = {BiPosForSplit, BiPosForSplit, NotSupPosForSplit, NotSupPosForSplit};
    const std::string numbers = std::string(28, ' ') + "[ 11]\n" + std::string(28, ' ') + "[ 13]\n";
    const std::string ingroup = "alpha                         AA\n"
                                "b                             AA\n";
    const std::string outgroup = "a_label_longer_than_twent     CC\n"
                                 "d                             CC\n";
    // Interleaved: the last, incomplete block has the hyphens of a full block of 50 and
    // one empty line after it.
    EXPECT_EQ(s.Print(SingleSplitView::sequencesInterleaved),
              numbers + ingroup + std::string(80, '-') + "\n" + outgroup + "\n");
    // One block: as wide as the supporting columns, two empty lines after it.
    EXPECT_EQ(s.Print(SingleSplitView::sequences),
              numbers + ingroup + std::string(32, '-') + "\n" + outgroup + "\n\n");
    // No supporting column: nothing to show.
    s.ig.assign(4, NotSupPosForSplit);
    EXPECT_EQ(s.Print(SingleSplitView::sequencesInterleaved), "");
    EXPECT_EQ(s.Print(SingleSplitView::sequences), "");
}

TEST(SingleSplitView, InterleavedBlocksOfFifty) {
    for (unsigned numPos : {50u, 51u, 120u}) {
        SingleSplit s(numPos);
        s.ig.assign(numPos, AsymPosForSplit);
        const std::string text = s.Print(SingleSplitView::sequencesInterleaved);
        const std::string hyphens = std::string(80, '-') + "\n";
        // Each block: 2 or 3 number rows, two ingroup rows, hyphens, two outgroup rows.
        std::vector<std::string> blocks;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\n\n", start)) != std::string::npos;) {
            blocks.push_back(text.substr(start, end + 1 - start));
            start = end + 2;
            if (start < text.size() && text[start] == '\n') ++start;
        }
        EXPECT_EQ(blocks.size(), (numPos + 49) / 50) << numPos;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const std::string& block = blocks[b];
            EXPECT_NE(block.find("\n" + hyphens), std::string::npos) << numPos << " " << b;
            const unsigned columns = b + 1 < blocks.size() ? 50 : numPos - 50 * b;
            EXPECT_NE(
                block.find("\nalpha" + std::string(25, ' ') + std::string(columns, 'A') + "\n"),
                std::string::npos)
                << numPos << " " << b;
        }
        // Full blocks end with two empty lines, an incomplete last block with one.
        const bool lastFull = numPos % 50 == 0;
        EXPECT_TRUE(text.ends_with(lastFull ? "C\n\n\n" : "C\n\n")) << numPos;
        EXPECT_EQ(text.ends_with("\n\n\n"), lastFull) << numPos;
    }
}

} // namespace
} // namespace loxa::engine
