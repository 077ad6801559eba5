/*
 * Checks simulated alignments from three sides: the returned labels, rows and tree, the NEXUS text
 * written from them, and the errors for unusable input. Small helpers build the options, render an
 * alignment as text, and measure character shares or leaf labels. Properties that depend on random
 * draws are compared within a tolerance, while trees, messages and layout are compared as exact
 * text. The last test closes the circle by feeding the written text to the NEXUS reader.
 */
#include "bench/simulate/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/simulate/newick_tree.h"
#include "nexus/nxsreader.h"
#include "nexus/nxstaxablock.h"
#include "nexus/nxstoken.h"

namespace loxa::bench {
namespace {

// Seed, scale and newick keep their defaults here; tests that need other values set them on the
// result.
SimulationOptions Options(unsigned taxa, unsigned sites, double gaps = 0, double missing = 0) {
    SimulationOptions o;
    o.taxa = taxa;
    o.sites = sites;
    o.gapRate = gaps;
    o.missingRate = missing;
    return o;
}

// The text holds the labels, the matrix and the tree, so comparing two such strings compares whole
// simulations.
std::string Nexus(const SimulationOptions& options) {
    std::ostringstream out;
    WriteNexus(out, SimulateAlignment(options), "test");
    return out.str();
}

/// Share of the cells of @p a that hold @p c.
double Share(const SimulatedAlignment& a, char c) {
    std::size_t n = 0, total = 0;
    for (const std::string& row : a.rows) {
        n += static_cast<std::size_t>(std::count(row.begin(), row.end(), c));
        total += row.size();
    }
    // The casts avoid an integer division, which would give 0 for a share below one. The alignment
    // must have at least one cell.
    return static_cast<double>(n) / static_cast<double>(total);
}

/// The leaf labels of a Newick tree, sorted.
std::vector<std::string> LeafLabels(const std::string& newick) {
    const NewickTree tree = NewickTree::Parse(newick);
    std::vector<std::string> labels;
    for (int leaf : tree.Leaves()) labels.push_back(tree.Nodes()[leaf].label);
    std::sort(labels.begin(), labels.end());
    return labels;
}

TEST(Simulator, DeterministicPerSeed) {
    // Both rates are above zero so that the placing of gaps and missing data is covered by the
    // comparison too.
    SimulationOptions o = Options(12, 300, 0.1, 0.05);
    o.seed = 7;
    const std::string first = Nexus(o);
    EXPECT_EQ(Nexus(o), first);
    o.seed = 8;
    EXPECT_NE(Nexus(o), first);
}

TEST(Simulator, DimensionsLabelsAndSymbols) {
    const SimulatedAlignment a = SimulateAlignment(Options(9, 257));
    ASSERT_EQ(a.labels.size(), 9u);
    ASSERT_EQ(a.rows.size(), 9u);
    for (unsigned t = 0; t < 9; ++t) {
        EXPECT_EQ(a.labels[t], "t" + std::to_string(t + 1));
        EXPECT_EQ(a.rows[t].size(), 257u);
        // With both rates at 0 neither '-' nor '?' may appear, so a character outside the four
        // bases is an error.
        EXPECT_EQ(a.rows[t].find_first_not_of("ACGT"), std::string::npos) << a.rows[t];
    }
    // Both sides are sorted because the leaves of the tree need not come in the order of the rows.
    std::vector<std::string> expected = a.labels;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(LeafLabels(a.tree), expected);
}

TEST(Simulator, GapAndMissingRatesAreHonoured) {
    const struct {
        double gaps;
        double missing;
    } cases[] = {{0.1, 0.05}, {0.0, 0.3}, {0.4, 0.0}, {0.9, 0.1}};
    // Both rates are shares of all cells. In the last case they add up to 1; if missing data were
    // drawn from the cells left by the gaps, its share would be 0.1 * 0.1 = 0.01 instead of 0.1,
    // and the check would fail.
    for (const auto& c : cases) {
        const SimulatedAlignment a = SimulateAlignment(Options(40, 2500, c.gaps, c.missing));
        EXPECT_NEAR(Share(a, '-'), c.gaps, 0.02) << c.gaps << " " << c.missing;
        EXPECT_NEAR(Share(a, '?'), c.missing, 0.01) << c.gaps << " " << c.missing;
    }
}

TEST(Simulator, BranchLengthsDriveTheSubstitutions) {
    SimulationOptions o = Options(6, 4000);
    // A scale of 0 takes the length from the branches, so no substitution can occur and the rows
    // must be identical.
    o.scale = 0;
    const SimulatedAlignment still = SimulateAlignment(o);
    for (const std::string& row : still.rows) EXPECT_EQ(row, still.rows[0]);
    // Along two long branches the sequences become unrelated: a quarter of the sites agree.
    o.newick = "(a:5,b:5);";
    // The options are reused, so the scale has to be restored; at 0 the two sequences would agree
    // everywhere.
    o.scale = 1;
    const SimulatedAlignment far = SimulateAlignment(o);
    std::size_t same = 0;
    for (std::size_t s = 0; s < o.sites; ++s) same += far.rows[0][s] == far.rows[1][s];
    // The tolerance accepts between 880 and 1120 equal sites out of 4000.
    EXPECT_NEAR(static_cast<double>(same) / o.sites, 0.25, 0.03);
}

TEST(Simulator, GivenTreeKeepsItsTaxaAndOrder) {
    SimulationOptions o;
    o.sites = 50;
    o.scale = 2;
    // Packs several notations into one tree: a comment, a quoted label with a blank, a doubled
    // quote, a label on an inner node and a leaf without a length.
    o.newick = " [a comment] ((human:0.1,'gorilla gorilla':0.2)x:0.05, 'it''s':0.3, chimp);\n";
    const SimulatedAlignment a = SimulateAlignment(o);
    EXPECT_EQ(a.labels, (std::vector<std::string>{"human", "gorilla gorilla", "it's", "chimp"}));
    // Lengths come back multiplied by the scale: 0.05 becomes 0.1 and 0.3 becomes 0.6. The leaf
    // without a length shows 0.2, which is 0.1 before scaling. The comment and the inner label x
    // are gone.
    EXPECT_EQ(a.tree, "((human:0.2,'gorilla gorilla':0.4):0.1,'it''s':0.6,chimp:0.2);");
    std::ostringstream out;
    WriteNexus(out, a, "");
    // Quoting has to survive in both places where labels are written, the TAXLABELS list and the
    // start of a matrix row.
    EXPECT_NE(out.str().find("      'gorilla gorilla'\n"), std::string::npos);
    EXPECT_NE(out.str().find("\n'it''s'            "), std::string::npos);
}

TEST(Simulator, BadTreesAndOptions) {
    // Offsets count from 0 and include blanks: in "(a,b); (c,d);" the second tree starts at offset
    // 7. Input that ends too early reports its length, as "(a,b" does with 4.
    const struct {
        const char* newick;
        const char* error;
    } trees[] = {
        {"(a,b", "Newick tree: ')' expected, but the description ends at offset 4"},
        {"(a,(b,c);", "Newick tree: ',' or ')' expected, but found ';' at offset 8"},
        {"(a,b)", "Newick tree: ';' expected, but the description ends at offset 5"},
        {"(a,a);", "Newick tree: the taxon 'a' occurs more than once"},
        {"(a,);", "Newick tree: a taxon label expected, but found ')' at offset 3"},
        {"(a:x,b);", "Newick tree: a branch length expected after ':' at offset 3"},
        {"(a:-1,b);", "Newick tree: a branch length must be a non-negative number, not -1"},
        {"a;", "Newick tree: at least two taxa are needed"},
        {"(a,b); (c,d);", "Newick tree: text after the end of the tree at offset 7"},
        {"(a,'b);", "Newick tree: a quoted label without its closing quote at offset 3"},
        {"(a,b[x);", "Newick tree: a comment without its ']' at offset 4"},
    };
    for (const auto& t : trees) {
        SimulationOptions o;
        o.newick = t.newick;
        try {
            SimulateAlignment(o);
            // Reached when no exception was thrown; without it a tree accepted by mistake would
            // pass unnoticed.
            ADD_FAILURE() << t.newick;
        } catch (const std::runtime_error& x) {
            EXPECT_EQ(std::string(x.what()), t.error) << t.newick;
        }
    }
    // In order: too few taxa, no sites, rates that add up to 1.2, a negative rate, and a single
    // rate above 1.
    const SimulationOptions badOptions[] = {
        Options(1, 10),          Options(5, 0),          Options(5, 10, 0.6, 0.6),
        Options(5, 10, 0, -0.1), Options(5, 10, 1.1, 0),
    };
    for (const SimulationOptions& o : badOptions)
        EXPECT_THROW(SimulateAlignment(o), std::runtime_error) << o.taxa << " " << o.sites;
    // Scale is no parameter of Options(), so this case stands apart from the table. Zero is a
    // valid scale, as the branch length test shows.
    SimulationOptions negativeScale = Options(5, 10);
    negativeScale.scale = -1;
    EXPECT_THROW(SimulateAlignment(negativeScale), std::runtime_error);
}

TEST(Simulator, NexusLayoutIsReadable) {
    const SimulatedAlignment a = SimulateAlignment(Options(5, 8, 0.2, 0.2));
    std::ostringstream out;
    WriteNexus(out, a, "Simulated");
    const std::string text = out.str();
    std::string expected =
        "#NEXUS\n[Simulated]\n\nBEGIN TAXA;\n   DIMENSIONS NTAX=5;\n   TAXLABELS\n"
        "      t1\n      t2\n      t3\n      t4\n      t5\n   ;\nEND;\n\n"
        "BEGIN CHARACTERS;\n   DIMENSIONS NCHAR=8;\n"
        "   FORMAT DATATYPE=DNA GAP=- MISSING=?;\n   MATRIX\n";
    // The labels t1 to t5 are equally long, so the same three blanks follow each of them.
    for (unsigned t = 0; t < 5; ++t) expected += a.labels[t] + "   " + a.rows[t] + "\n";
    // The tree text already ends with its ';', so none is added before the line break.
    expected += "   ;\nEND;\n\nBEGIN TREES;\n   TREE true_tree = " + a.tree + "\nEND;\n";
    EXPECT_EQ(text, expected);

    // The NEXUS reader takes the TAXA block and skips the others without complaint.
    struct Reader : nexus::NxsReader {
        // Errors and skipped names are collected so that the test can check them after the whole
        // text has been read.
        std::vector<std::string> errors, skipped;
        void NexusError(nexus::NxsString msg, nexus::file_pos, long, long) override {
            errors.push_back(msg);
        }
        void SkippingBlock(nexus::NxsString name) override { skipped.push_back(name); }
    } reader;
    nexus::NxsTaxaBlock taxa;
    // Only the TAXA block is registered, which is why the other two blocks must turn up in
    // skipped.
    reader.Add(&taxa);
    std::istringstream in(text);
    nexus::NxsToken token(in);
    reader.Execute(token);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(reader.errors.empty()) << reader.errors.front();
    EXPECT_EQ(reader.skipped, (std::vector<std::string>{"CHARACTERS", "TREES"}));
    // Stops the test on a wrong count, before the loop asks for labels that may not exist.
    ASSERT_EQ(taxa.GetNumTaxonLabels(), 5u);
    for (unsigned t = 0; t < 5; ++t) EXPECT_EQ(taxa.GetTaxonLabel(t), a.labels[t]);
}

} // namespace
} // namespace loxa::bench
