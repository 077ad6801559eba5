/*
 * Builds CTree objects from Newick descriptions and checks their clades, their child table and the
 * errors for bad leaves or syntax. Numbers in the descriptions count from 1 but the sets hold rows
 * from 0, so taxon 1 appears as row 0. Clades() takes a description through BuiltTree() and
 * ToSplits() to text; the last test uses CTrees::BuildTrees() instead, whose messages carry the
 * number and name of the tree.
 */
#include "engine/entropy/ctree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/entropy/entropy_test_data.h"

namespace loxa::engine {
namespace {

/// The clades of @p description over @p numTaxa numbered taxa, each as its rows, e.g. "0 1".
std::vector<std::string> Clades(const std::string& description, unsigned numTaxa) {
    const CTree tree = BuiltTree(description, numTaxa);
    std::vector<std::string> clades;
    for (const TaxonSet& clade : tree.ToSplits()) {
        std::string rows;
        clade.for_each_set_bit(
            [&rows](unsigned r) { rows += (rows.empty() ? "" : " ") + std::to_string(r); });
        clades.push_back(rows);
    }
    return clades;
}

using Rows = std::vector<std::string>;

TEST(CTreeTest, CladesInTheOrderOfTheirClosingParentheses) {
    // (4,5) closes before the clade around it, so "3 4" precedes "2 3 4". The root, which holds
    // all five taxa, is not listed.
    EXPECT_EQ(Clades("((1,2),(3,(4,5)))", 5), (Rows{"0 1", "3 4", "2 3 4"}));
    EXPECT_EQ(Clades("(1,2,(3,(4,5)))", 5), (Rows{"3 4", "2 3 4"}));
    // Branch lengths, support values and comments name no taxa.
    EXPECT_EQ(Clades("((1:0.25,2:10)99:0.5[&p=3],(3:1e-2,4:3)0.95:7)", 4), (Rows{"0 1", "2 3"}));
    // A node with one child is the clade of its child.
    EXPECT_EQ(Clades("((((1,2)),3),(4))", 4), (Rows{"0 1", "0 1 2"}));
    EXPECT_EQ(Clades("((1))", 1), Rows{});
}

TEST(CTreeTest, TopologyCountsFromChildren) {
    const CTree tree = BuiltTree("(3,(1,2),4)", 4);
    const TreeTopology& t = tree.GetTopology();
    ASSERT_EQ(t.nodes.size(), 2u);
    EXPECT_EQ(tree.GetNumRootSubtrees(), 3u);
    // Inner nodes are numbered as they close: (1,2) is node 0, the root node 1. Each has a run of
    // entries here, node 0 the first two and the root the other three. An entry is a row with the
    // LEAF bit or, like the plain 0, the index of an inner node.
    const std::vector<unsigned> children = {TreeTopology::LEAF | 0, TreeTopology::LEAF | 1,
                                            TreeTopology::LEAF | 2, 0, TreeTopology::LEAF | 3};
    EXPECT_EQ(t.children, children);
    EXPECT_EQ(t.nodes[1].first, 2u);
    EXPECT_EQ(t.nodes[1].count, 3u);
    EXPECT_EQ(tree.GetTaxa().count(), 4u);
}

TEST(CTreeTest, LeavesByLabelAndTranslation) {
    // Labels are not in row order: Pan is row 0, and g leads to Gorilla in row 1. The clade
    // (g,Pan) is therefore 0b011.
    const CTreeTaxa taxa({"Homo sapiens", "Pan", "Gorilla"}, {2, 0, 1}, {{"g", "Gorilla"}});
    CTree tree("t", "('Homo sapiens':0.1,(g:0.2,Pan:0.3)1.00:0.05)");
    tree.Build(taxa);
    ASSERT_EQ(tree.ToSplits().size(), 1u);
    EXPECT_EQ(tree.ToSplits()[0], TaxonSet(0b011));
}

TEST(CTreeTest, TreesThatCannotBeBuiltNameTheTreeAndTheLeaf) {
    const struct {
        const char* description;
        const char* error;
    } cases[] = {
        {"(1,(2,x))", "Tree 2 (\"tree2\"): the leaf \"x\" is neither a taxon label nor a taxon "
                      "number of the data set"},
        {"(1,(2,5))", "Tree 2 (\"tree2\"): the leaf \"5\" is no taxon number: the data set has 4 "
                      "taxa"},
        {"(1,(2,1))", "Tree 2 (\"tree2\"): the leaf \"1\" names a taxon that the tree names "
                      "before"},
        {"(1,(2,3)", "Tree 2 (\"tree2\"): its description is no tree: ')' expected, but the "
                     "description ends at character 9"},
    };
    for (const auto& c : cases) {
        const auto trees = NumberedTrees(4, {"(1,(2,3),4)", c.description});
        try {
            trees->BuildTrees();
            ADD_FAILURE() << c.description;
        } catch (const TreeError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // The valid first tree stays built although the second one throws.
        EXPECT_TRUE(trees->GetTree(0).IsBuilt());
        EXPECT_FALSE(trees->GetTree(1).IsBuilt());
    }
}

} // namespace
} // namespace loxa::engine
