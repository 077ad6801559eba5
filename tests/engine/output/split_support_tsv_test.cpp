/*
 * Compares the tab-separated split tables, character by character, with expected text for five
 * taxa. The fixture's Add builds hand-made records, so the support numbers come from the tests and
 * not from a computation. PrintSplitSupportTsv takes the whole record list and applies the minimum
 * group size, the row limit and the exchange of groups, while PrintSingleSplitTsv writes one
 * record as it stands. Comments and kHeader hold the text that both tables share, and each test
 * adds its own lines and rows.
 */
#include "engine/output/split_support_tsv.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/version.h"
#include "tests/engine/core/analysis_builder.h"
#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

/// The comment lines of every table, for an analysis of the taxa a, b, c, d, e with the
/// default parameters.
std::string Comments(const std::string& table, const TableSource& source) {
    // An empty source field is written as none, so {"x.fasta", "", ""} still gives all three
    // source lines.
    const auto orNone = [](const std::string& s) { return s.empty() ? "none" : s; };
    return "# LOXA " + std::string(VERSION) + ": " + table +
           "\n# input file: " + orNone(source.inputFile) +
           "\n# excluded characters: " + orNone(source.excludedCharacters) +
           "\n# deleted taxa: " + orNone(source.deletedTaxa) +
           "\n# GapMode             = NewState\n# ConsensusThreshold  = 0.5\n"
           "# MaxIngroupNoise    = 0.25\n# MaxOutgroupNoise   = 0.25\n"
           "# MaxSimIgToOg       = 0.25\n# MaxSimOgToIg       = 0.25\n"
           "# SequenceComparison = consensus\n"
           "# taxa, in the order of the split column: a b c d e\n";
}

const std::string kHeader =
    "number\tsplit\toccurrence\ttotal_support\tingroup_support\tingroup_binary\t"
    "ingroup_noisy_outgroup\tingroup_noisy_in_and_outgroup\toutgroup_support\toutgroup_binary\t"
    "outgroup_noisy_outgroup\toutgroup_noisy_in_and_outgroup\tingroup_taxa\toutgroup_taxa\n";

class SplitTsv : public ::testing::Test {
protected:
    // One column is enough: the alignment supplies the taxon labels and their order, and the
    // counts in the rows come from Add.
    SplitTsv() : analysis(AlignmentText{{"a", "b", "c", "d", "e"}, {"A", "C", "G", "T", "A"}}) {}

    /// Adds a split with ingroup @p bits ("11000": a and b) and its counts.
    void Add(const std::string& bits, unsigned total, std::vector<unsigned> ig,
             std::vector<unsigned> og, bool occurs = true) {
        // Growing a deque at its end leaves references to earlier elements valid. The pointers
        // kept from earlier calls therefore survive later ones, which a reallocating vector would
        // not allow.
        Set& s = splits.emplace_back();
        for (unsigned i = 0; i < bits.size(); ++i)
            if (bits[i] == '1') s.set(i);
        // The second pointer decides the occurrence column: a null pointer is printed as a, the
        // split itself as o.
        auto& rec = owned.emplace_back(&s, occurs ? &s : nullptr);
        rec.SupPosTotal = total;
        for (unsigned i = 0; i < 4; ++i) {
            rec.Ig_SupNumbers[i] = ig[i];
            rec.Og_SupNumbers[i] = og[i];
        }
        records.push_back(&rec);
    }

    BuiltAnalysis analysis;
    std::deque<Set> splits;
    std::deque<splitSupportingPositionsRecord> owned;
    std::vector<splitSupportingPositionsRecord*> records;
};

TEST_F(SplitTsv, MultiSplitTable) {
    Add("11000", 9, {7, 4, 2, 1}, {2, 1, 1, 0});
    // Shown with its groups exchanged: the outgroup has the more support.
    Add("00100", 8, {1, 1, 0, 0}, {7, 5, 1, 1}, false);
    Add("10000", 5, {5, 5, 0, 0}, {0, 0, 0, 0});
    Add("00011", 3, {2, 2, 0, 0}, {1, 1, 0, 0});
    parameters_printMultiSplits pr;
    // A minimum of 1 lets the one-taxon groups 00100 and 10000 through, and the limit of 3 then
    // cuts off 00011, the fourth record. In the second row the outgroup's 7 beats the ingroup's 1,
    // so 00100 appears as 11011 with both count groups exchanged.
    pr.minTaxaInIgOrOg = 1;
    pr.nbest = 3;
    const TableSource source{"data/primates.nex", "1-10 333", "Pongo_abelii"};
    std::ostringstream out;
    PrintSplitSupportTsv(out, *analysis, records, pr, source);
    EXPECT_EQ(out.str(),
              Comments("split support of the last multi-split analysis", source) +
                  "# sorted: Splits are sorted by the total number of supporting positions.\n"
                  "# ingroup: the side with more support\n"
                  "# nBest = 3\n# MinTaxaInIgOrOg = 1\n"
                  "# occurrence: o the split occurs in the data, a found by splits=all, s found "
                  "by splits=search\n" +
                  kHeader + "1\ts11000\to\t9\t7\t4\t2\t1\t2\t1\t1\t0\ta b\tc d e\n" +
                  "2\ts11011\ta\t8\t7\t5\t1\t1\t1\t1\t0\t0\ta b d e\tc\n" +
                  "3\ts10000\to\t5\t5\t5\t0\t0\t0\t0\t0\t0\ta\tb c d e\n");

    // The walk of the fixed layout: the splits of one taxon take no number.
    pr.minTaxaInIgOrOg = 2;
    // The default limit is printed as the word all instead of a number.
    pr.nbest = DEFAULTVoruraPrintNBest;
    std::ostringstream all;
    PrintSplitSupportTsv(all, *analysis, records, pr, {});
    const std::string text = all.str();
    EXPECT_NE(text.find("# nBest = all\n# MinTaxaInIgOrOg = 2\n"), std::string::npos);
    // Only 11000 and 00011 have two taxa on both sides, so 00011 moves up from fourth record to
    // number 2.
    EXPECT_EQ(text.substr(text.find(kHeader) + kHeader.size()),
              "1\ts11000\to\t9\t7\t4\t2\t1\t2\t1\t1\t0\ta b\tc d e\n"
              "2\ts00011\to\t3\t2\t2\t0\t0\t1\t1\t0\t0\td e\ta b c\n");
}

TEST_F(SplitTsv, SingleSplitIsOneRowWithItsIngroupAsGiven) {
    // The outgroup has 7 against 1 here too, but the single-split row must keep 00100 and its
    // count order.
    Add("00100", 8, {1, 1, 0, 0}, {7, 5, 1, 1}, false);
    std::ostringstream out;
    PrintSingleSplitTsv(out, *analysis, *records[0], {"x.fasta", "", ""});
    EXPECT_EQ(out.str(),
              Comments("split support of the last single-split analysis", {"x.fasta", "", ""}) +
                  kHeader + "1\ts00100\ta\t8\t1\t1\t0\t0\t7\t5\t1\t1\tc\ta b d e\n");
}

} // namespace
} // namespace loxa::engine
