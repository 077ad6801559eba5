/*
 * Fills a bootstrap container with two hand-made splits, prints it as a tab-separated table and
 * compares the result cell by cell. The fixture builds the analysis, the splits and the container
 * without replicates, so a test has to append replicates itself before it prints. Print writes
 * analysis and container to a string, and Rows cuts that string into cells after dropping the
 * comment lines, which are checked separately by searching the raw text. The tests cover the
 * columns and their values, the comments on the origin of the replicates, and the empty summaries
 * when there are none.
 */
#include "engine/output/bootstrap_tsv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/analysis_builder.h"
#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

/// The fields of each line of @p text that is no comment, split at the tabs.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#")) continue;
        // The reference stays valid only until the next emplace_back on rows, so it is taken anew
        // for each line.
        std::vector<std::string>& fields = rows.emplace_back();
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        // getline yields no cell after a final tab, so an empty last column would vanish: "a\t"
        // gives one cell in the loop and gets its second, empty one here. Without this the row
        // sizes would not match the header.
        if (line.ends_with('\t')) fields.emplace_back();
    }
    return rows;
}

/// Five taxa a .. e; the splits {a, b} and {c}, the second with more outgroup support, and
/// replicates whose totals are 4 and 5, ingroup 3 and 1, outgroup 1 and 4 (split 1) and
/// totals 6 and 2, ingroup 1 and 0, outgroup 5 and 2 (split 2).
class BootstrapTsv : public ::testing::Test {
protected:
    // One position per taxon is enough, because the support counts are set by hand below and not
    // derived from the alignment.
    BootstrapTsv() : analysis(AlignmentText{{"a", "b", "c", "d", "e"}, {"A", "C", "G", "T", "A"}}) {
        splits[0].set(0);
        splits[0].set(1);
        splits[1].set(2);
        CVorura_Parameters vorura;
        vorura.ingroup_split_noise = 0.1;
        // The noise value is handed to the container and not to the analysis, so the comment test
        // can look for it in the printed parameters.
        container = std::make_unique<CVorura_Bootstrap>(5, 2, CAnalysis_Parameters{}, vorura);
        // Each row holds the total, the ingroup count, the outgroup count and the binary ingroup
        // count. The outgroup leads in the second row, 7 against 1, which makes that split print
        // with its groups exchanged.
        const unsigned counts[2][4] = {{9, 7, 2, 5}, {8, 1, 7, 4}};
        for (unsigned i = 0; i < 2; ++i) {
            // The split is passed as its own ancestral split too, for which the tables below
            // expect the occurrence letter "o".
            splitSupportingPositionsRecord rec(&splits[i], &splits[i]);
            rec.SupPosTotal = counts[i][0];
            rec.Ig_SupNumbers[0] = counts[i][1];
            rec.Og_SupNumbers[0] = counts[i][2];
            rec.Ig_SupNumbers[1] = counts[i][3];
            container->append_split(rec, 2);
        }
    }

    std::string Print(double cl = 0.95, const TableSource& source = {}) {
        std::ostringstream os;
        PrintBootstrapTsv(os, *analysis, *container, parameters_printMultiSplits{}, cl, source);
        return os.str();
    }

    BuiltAnalysis analysis;
    // Declared before the container, because the records appended to it are built from the
    // addresses of these sets; members are destroyed in reverse order, so the sets outlive the
    // container.
    Set splits[2];
    std::unique_ptr<CVorura_Bootstrap> container;
};

TEST_F(BootstrapTsv, ColumnsAndRows) {
    // The triples are total, ingroup and outgroup, and run split by split: the first two are both
    // replicates of split 1, the last two those of split 2.
    container->AppendReplicates({{4, 3, 1}, {5, 1, 4}, {6, 1, 5}, {2, 0, 2}}, 2);
    const std::vector<std::vector<std::string>> rows = Rows(Print());
    ASSERT_EQ(rows.size(), 3u);
    // The bootstrap columns come between the counts and the taxa.
    std::string header;
    // Each name gets a space after it, the last one included, hence the space at the end of the
    // expected text.
    for (const std::string& name : rows[0]) header += name + " ";
    EXPECT_EQ(header, "number split occurrence total_support ingroup_support ingroup_binary "
                      "ingroup_noisy_outgroup ingroup_noisy_in_and_outgroup outgroup_support "
                      "outgroup_binary outgroup_noisy_outgroup outgroup_noisy_in_and_outgroup "
                      "bootstrap_total_min bootstrap_total_lower bootstrap_total_mean "
                      "bootstrap_total_upper bootstrap_total_max bootstrap_ingroup_min "
                      "bootstrap_ingroup_lower bootstrap_ingroup_mean bootstrap_ingroup_upper "
                      "bootstrap_ingroup_max bootstrap_outgroup_min bootstrap_outgroup_lower "
                      "bootstrap_outgroup_mean bootstrap_outgroup_upper bootstrap_outgroup_max "
                      "ingroup_taxa outgroup_taxa ");
    // With two replicates the limits fall on the extremes. The totals 4 and 5 give 4, 4, 4.5, 5, 5
    // as minimum, lower limit, mean, upper limit and maximum; the ingroup counts 3 and 1 have the
    // mean 2, the outgroup counts 1 and 4 the mean 2.5.
    const std::vector<std::string> first = {
        "1", "s11000", "o", "9", "7", "5", "0", "0", "2", "0",   "0", "0", "4",   "4",    "4.5",
        "5", "5",      "1", "1", "2", "3", "3", "1", "1", "2.5", "4", "4", "a b", "c d e"};
    EXPECT_EQ(rows[1], first);
    // Shown with its groups exchanged, the original and the bootstrap counts alike.
    const std::vector<std::string> second = {
        "2", "s11011", "o", "8", "7",   "0", "0", "0", "1", "4",   "0", "0", "2",       "2", "4",
        "6", "6",      "2", "2", "3.5", "5", "5", "0", "0", "0.5", "1", "1", "a b d e", "c"};
    EXPECT_EQ(rows[2], second);
}

TEST_F(BootstrapTsv, CommentsSayHowTheTableCanBeRepeated) {
    container->AppendReplicates({{4, 3, 1}, {5, 1, 4}, {6, 1, 5}, {2, 0, 2}}, 2);
    BootstrapOrigin origin;
    origin.frozenBy.nbest = 2;
    origin.frozenBy.minTaxaInIgOrOg = 1;
    origin.seed = 12345;
    container->SetOrigin(origin);
    const std::string text = Print(0.9, {"primates.nex", "1-10", "Pongo_abelii"});
    // The strings include their line ends, so a longer value such as 0.95 in place of 0.9 would
    // not match.
    for (const char* line :
         {"# input file: primates.nex\n", "# excluded characters: 1-10\n",
          "# deleted taxa: Pongo_abelii\n",
          // The parameters the splits were evaluated with, not those of the analysis.
          "# MaxIngroupNoise    = 0.1\n",
          "# replicates: 2, resampled from the positions with random number seed 12345\n",
          "# ConfidenceLimit = 0.9\n", "# nBest = 2\n# MinTaxaInIgOrOg = 1\n",
          "# ingroup: the side with more support\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // A data file name switches the origin line from the seed to the file, although the seed is
    // still set.
    origin.dataFile = "reps.nex";
    origin.taxaOrder = {2, 1, 3, 4, 5};
    container->SetOrigin(origin);
    EXPECT_NE(Print().find("# replicates: 2, read from the data file reps.nex, taxaOrder = "
                           "(2,1,3,4,5)\n"),
              std::string::npos);
}

TEST_F(BootstrapTsv, WithoutReplicatesTheSummariesAreEmpty) {
    const std::vector<std::vector<std::string>> rows = Rows(Print());
    ASSERT_EQ(rows.size(), 3u);
    for (const std::vector<std::string>& row : {rows[1], rows[2]}) {
        ASSERT_EQ(row.size(), rows[0].size());
        EXPECT_NE(row[3], "");
        // Columns 0 to 11 hold the number, split, occurrence and counts; 12 to 26 are the three
        // groups of five bootstrap summaries; the taxa follow from 27. Empty cells keep the later
        // columns in place.
        for (std::size_t k = 12; k < 27; ++k) EXPECT_EQ(row[k], "") << k;
        EXPECT_NE(row[27], "");
    }
}

} // namespace
} // namespace loxa::engine
