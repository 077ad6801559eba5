/*
 * Feeds Newick descriptions to CNewickTree::Parse() and checks either the resulting nodes or the
 * NewickSyntaxError thrown for a broken description. Shape() turns the nodes back into a plain
 * string, so that nesting, child order and labels are compared in one step. Branch lengths and a
 * parent link are checked directly on Nodes(), whose indices follow the order in which the nodes
 * begin in the text.
 */
#include "engine/entropy/cnewick_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loxa::engine {
namespace {

/// The tree written back without lengths, inner labels or comments, labels in <>.
std::string Shape(const CNewickTree& tree, int node = 0) {
    // Calls itself once per child, so the recursion is as deep as the tree. That rules it out for
    // the deep nesting test below.
    const CNewickTree::Node& n = tree.Nodes()[node];
    if (n.children.empty()) return "<" + n.label + ">";
    std::string text = "(";
    for (std::size_t i = 0; i < n.children.size(); ++i)
        text += (i ? "," : "") + Shape(tree, n.children[i]);
    return text + ")";
}

TEST(CNewickTreeTest, ReadsWhatTreeFilesWrite) {
    const struct {
        const char* description;
        const char* shape;
    } cases[] = {
        {"((1,2),(3,(4,5)))", "((<1>,<2>),(<3>,(<4>,<5>)))"},
        // Branch lengths, also with exponents and signs, are no taxa.
        {"((1:0.25,2:1e-3):0.5,(3:-0.01,4:+2):1.0E2)", "((<1>,<2>),(<3>,<4>))"},
        // Support values and names of inner nodes.
        {"((1,2)95:0.1,(3,4)'node A',5)0.87", "((<1>,<2>),(<3>,<4>),<5>)"},
        // Comments anywhere, nested, and annotations.
        {"([a]1[&rate=0.5]:[x]0.1,[[nested]]2)[end]", "(<1>,<2>)"},
        // Quoted labels keep blanks, punctuation and underscores; a doubled quote is a quote.
        {"('Homo sapiens','it''s (b)',Pan_troglodytes,'x_y')",
         "(<Homo sapiens>,<it's (b)>,<Pan troglodytes>,<x_y>)"},
        // White space and line ends between the parts, and a final ';'.
        {"(\n  1 ,\t2\r\n) ;", "(<1>,<2>)"},
        {"A", "<A>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(Shape(CNewickTree::Parse(c.description)), c.shape);
    }
}

TEST(CNewickTreeTest, KeepsBranchLengths) {
    const CNewickTree tree = CNewickTree::Parse("(a:0.5,(b,c):2)");
    const auto& nodes = tree.Nodes();
    // In text order the nodes are 0 the root, 1 a, 2 the pair (b,c), 3 b and 4 c. ASSERT stops the
    // test here, since the lines below index up to 4.
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_FALSE(nodes[0].length.has_value());
    EXPECT_DOUBLE_EQ(*nodes[1].length, 0.5);
    EXPECT_DOUBLE_EQ(*nodes[2].length, 2.0);
    EXPECT_FALSE(nodes[3].length.has_value());
    EXPECT_EQ(nodes[4].parent, 2);
}

TEST(CNewickTreeTest, ReportsWhatIsWrongAndWhere) {
    // Offsets count from 0. Where the text ends too early the offset is its length, 4 for "(1,2";
    // an unclosed quote or comment is reported where it opens.
    const struct {
        const char* description;
        const char* what;
        std::size_t offset;
    } cases[] = {
        {"", "a taxon label expected, but the description ends", 0},
        {"(1,2", "')' expected, but the description ends", 4},
        {"(1,,2)", "a taxon label expected, but found ','", 3},
        {"()", "a taxon label expected, but found ')'", 1},
        {"(1 2)", "',' or ')' expected, but found '2'", 3},
        {"(1,2))", "text after the end of the tree", 5},
        {"(1:x,2)", "a branch length expected after ':'", 3},
        {"(1,'a b)", "a quoted label without its closing quote", 3},
        {"(1,2[x)", "a comment without its ']'", 4},
        {"(1,2);(3,4);", "text after the end of the tree", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        try {
            CNewickTree::Parse(c.description);
            ADD_FAILURE() << "no error";
        } catch (const NewickSyntaxError& e) {
            EXPECT_STREQ(e.what(), c.what);
            EXPECT_EQ(e.offset(), c.offset);
        }
    }
}

TEST(CNewickTreeTest, DeepNestingNeedsNoStack) {
    const unsigned depth = 200000;
    // Each '(' opens a node with one child, so the inner nodes take the indices 0 to 199999 and
    // the leaf index 200000.
    const std::string text = std::string(depth, '(') + "a" + std::string(depth, ')');
    const CNewickTree tree = CNewickTree::Parse(text);
    EXPECT_EQ(tree.Nodes().size(), depth + 1);
    EXPECT_TRUE(tree.IsLeaf(depth));
}

} // namespace
} // namespace loxa::engine
