/*
 * Runs the trees block over complete, faulty and truncated texts and checks what it keeps: tree
 * names, descriptions, rooting, the default tree and the translation table. A trees block is
 * created with a pointer to a taxa block, against which it checks the labels of TRANSLATE, or
 * which it fills when that block is empty. As in the taxa tests, readBlock takes the text behind
 * the block name and returns the error message, or an empty string. The tests therefore create the
 * taxa first and keep them alive as long as the trees block.
 */
#include "nexus/nxstreesblock.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "tests/nexus/read_block.h"

namespace loxa::nexus {
namespace {

std::string report(NxsTreesBlock& block) {
    std::ostringstream out;
    block.Report(out);
    return out.str();
}

// A description is stored as written, including quotes, underscores and inner comments, whereas a
// tree name goes through the tokenizer, so tree_1 becomes tree 1. TREE counts as rooted and UTREE
// as unrooted unless a command comment says otherwise: utree with [&R] is rooted, and case does
// not matter in [&u].
TEST(NxsTreesBlock, ReadsTreesAsWrittenByTreeProgramsWithoutChange) {
    const struct {
        const char* text;
        const char* name;
        const char* description;
        bool rooted;
    } cases[] = {
        // Plain numbers, rooted by default.
        {"; tree t1 = (1,(2,3)); end;", "t1", "(1,(2,3))", true},
        // Unrooted with a command comment, branch lengths, a name with an underscore.
        {"; tree tree_1 = [&U] (1:0.25,(2:0.1,3:0.05):0.3,4:1e-05); end;", "tree 1",
         "(1:0.25,(2:0.1,3:0.05):0.3,4:1e-05)", false},
        // A comment between name and "=" is dropped; comments inside the tree are kept.
        {"; tree STATE_0 [&lnP=-1234.5] = [&R] ((1[&rate=1.0]:0.5,2:0.5):1.0,3:1.5); end;",
         "STATE 0", "((1[&rate=1.0]:0.5,2:0.5):1.0,3:1.5)", true},
        // A second comment after [&U] is an ordinary one.
        {"; tree gen.1000 = [&U] [&lnL=-99.5] (1,2,(3,4)); end;", "gen.1000", "(1,2,(3,4))", false},
        {"; utree t2 = [&R] ((1,2),(3,4)); end;", "t2", "((1,2),(3,4))", true},
        {"; tree t3 = [&u] ((1,2),(3,4)); end;", "t3", "((1,2),(3,4))", false},
        {"; UTREE t5 = ((1,2),3); END;", "t5", "((1,2),3)", false},
        // Quoted name and quoted labels stay as written in the description.
        {"; tree 'best tree' = (('Homo sapiens',Pan_troglodytes),Gorilla); endblock;", "best tree",
         "(('Homo sapiens',Pan_troglodytes),Gorilla)", true},
        // Ends at the last character of the input.
        {"; tree t = (1,2);\nend;", "t", "(1,2)", true},
    };
    for (const auto& c : cases) {
        // An empty taxa block is enough, as these texts have no TRANSLATE command to check against
        // it.
        NxsTaxaBlock taxa;
        NxsTreesBlock b(&taxa);
        ASSERT_EQ(readBlock(b, c.text), "") << c.text;
        // Guards the calls with index 0 below.
        ASSERT_EQ(b.GetNumTrees(), 1u) << c.text;
        EXPECT_EQ(b.GetTreeName(0), c.name) << c.text;
        EXPECT_EQ(b.GetTreeDescription(0), c.description) << c.text;
        EXPECT_EQ(b.IsRootedTree(0), c.rooted) << c.text;
        EXPECT_FALSE(b.IsEmpty());
        EXPECT_TRUE(b.IsUserSupplied());
    }
}

TEST(NxsTreesBlock, TranslateWithNumbersOrLabels) {
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"Homo sapiens", "Pan troglodytes", "Gorilla"});
    NxsTreesBlock b(&taxa);
    ASSERT_EQ(readBlock(b, "; translate 1 Homo_sapiens, 2 'Pan troglodytes', 3 Gorilla;\n"
                           "tree tree_1 = [&U] (1,(2,3));\n"
                           "tree tree_2 = [&U] (2,(1,3));\nend;"),
              "");
    // Labels are compared after the underscore has become a blank, which is why Homo_sapiens finds
    // the taxon Homo sapiens.
    const NxsStringMap expected = {
        {"1", "Homo sapiens"}, {"2", "Pan troglodytes"}, {"3", "Gorilla"}};
    EXPECT_EQ(b.GetTranslateTable(), expected);
    EXPECT_EQ(b.GetNumTrees(), 2u);
    // The table is only stored: descriptions keep the numbers of the text, and users of the tree
    // must translate them.
    EXPECT_EQ(b.GetTreeDescription(1), "(2,(1,3))");
    // Known labels are looked up and not added a second time.
    EXPECT_EQ(taxa.GetNumTaxonLabels(), 3u);

    // Keys may be labels too; a repeated key keeps the last label.
    NxsTreesBlock c(&taxa);
    // Three entries are read for three taxa, so the count agrees although the repeated key leaves
    // only two in the table. The number of entries counts, not the size of the table.
    ASSERT_EQ(readBlock(c, "; translate hs Gorilla, pt 'Pan troglodytes', hs Homo_sapiens; end;"),
              "");
    const NxsStringMap labelKeys = {{"hs", "Homo sapiens"}, {"pt", "Pan troglodytes"}};
    EXPECT_EQ(c.GetTranslateTable(), labelKeys);
}

TEST(NxsTreesBlock, TranslateWithoutTaxaBuildsTheTaxaBlock) {
    NxsTaxaBlock taxa;
    NxsTreesBlock b(&taxa);
    ASSERT_EQ(readBlock(b, "; translate 1 a, 2 'b c', 3 d_e; tree t = (1,(2,3)); end;"), "");
    // The number of entries sets the number of taxa here, and labels are added in the order of the
    // text.
    ASSERT_EQ(taxa.GetNumTaxonLabels(), 3u);
    EXPECT_EQ(taxa.GetTaxonLabel(0), "a");
    EXPECT_EQ(taxa.GetTaxonLabel(1), "b c");
    EXPECT_EQ(taxa.GetTaxonLabel(2), "d e");
    EXPECT_FALSE(taxa.IsEmpty());
}

TEST(NxsTreesBlock, DefaultTreeAndReport) {
    NxsTaxaBlock taxa;
    NxsTreesBlock b(&taxa);
    ASSERT_EQ(readBlock(b, "; tree t1 = (1,(2,3)); utree * best = (1,2,3); tree t3 = [&U] "
                           "(1,2,3); end;"),
              "");
    // This is the index of the default tree, counted from 0, and not a number of trees: the star
    // stands at the second tree, so it is 1, shown as 2 in the report.
    EXPECT_EQ(b.GetNumDefaultTree(), 1u);
    EXPECT_TRUE(b.IsDefaultTree(1));
    EXPECT_FALSE(b.IsDefaultTree(0));
    EXPECT_EQ(report(b), "\nTREES block contains 3 trees\n"
                         "\t1\tt1\t(rooted)\n"
                         "\t2\tbest\t(unrooted,default tree)\n"
                         "\t3\tt3\t(unrooted)\n");

    // Without '*' the first tree counts as the default.
    NxsTreesBlock one(&taxa);
    ASSERT_EQ(readBlock(one, "; tree only = (1,2); end;"), "");
    EXPECT_EQ(report(one), "\nTREES block contains one tree\n\t1\tonly\t(rooted,default tree)\n");

    NxsTreesBlock none(&taxa);
    EXPECT_EQ(report(none), "\nTREES block contains no trees\n");
}

TEST(NxsTreesBlock, ResetEmptiesEverything) {
    NxsTaxaBlock taxa;
    NxsTreesBlock b(&taxa);
    ASSERT_EQ(readBlock(b, "; translate 1 a, 2 b; tree * t = (1,2); tree u = (2,1); end;"), "");
    // The failed read leaves its message in the block, so the check of errormsg after Reset has
    // something to prove.
    EXPECT_EQ(readBlock(b, "; tree v = [&X] (1,2);"), "[&X] is not a valid command comment in "
                                                      "a TREE command");
    b.Reset();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.IsUserSupplied());
    EXPECT_TRUE(b.errormsg.empty());
    // The default index has to go back to 0 together with the list, or it could point past the end
    // of the trees read next.
    EXPECT_EQ(b.GetNumTrees(), 0u);
    EXPECT_EQ(b.GetNumDefaultTree(), 0u);
    EXPECT_TRUE(b.GetTranslateTable().empty());
    EXPECT_EQ(report(b), "\nTREES block contains no trees\n");
}

TEST(NxsTreesBlock, UnknownCommandsAreSkipped) {
    NxsTaxaBlock taxa;
    NxsTreesBlock b(&taxa);
    // A skipped command runs to its semicolon, whatever words, quotes or equal signs it holds, and
    // the tree behind it is still read.
    ASSERT_EQ(readBlock(b, "; title 'some trees'; link taxa = x; tree t = (1,2); end;"), "");
    EXPECT_EQ(b.GetNumTrees(), 1u);
}

TEST(NxsTreesBlock, Errors) {
    // With taxa already present, the number of entries must match in both directions. The loop
    // below fills in five labels, so four entries and six entries both fail.
    const char* const fewer = "There were 4 entries in TRANSLATE command but only 5 taxa in the "
                              "TAXA block.\nThe number of TRANSLATE entries should equal the "
                              "number of taxa.";
    const char* const more = "There were 6 entries in TRANSLATE command but only 5 taxa in the "
                             "TAXA block.\nThe number of TRANSLATE entries should equal the "
                             "number of taxa.";
    const char* const eof = "Unexpected end of file encountered";
    const struct {
        const char* text;
        const char* error;
        // Trees completed before the error stay in the block: in the row with the bad comment in
        // utree b, tree a has been stored already, which gives 1.
        unsigned treesKept;
    } cases[] = {
        {"x", "Expecting ';' after TREES block name, but found x instead.", 0},
        {"; tree t1 (1,2);", "Expecting '=' after tree name in TREE command, but found ( instead",
         0},
        {"; utree t1 (1,2);", "Expecting '=' after tree name in TREE command, but found ( instead",
         0},
        {"; utree t = ;",
         "Expecting command comment or tree description in UTREE command, but found ; instead", 0},
        {"; tree t = [&W 0.5] (1,2);", "[&W 0.5] is not a valid command comment in a TREE command",
         0},
        {"; tree a = (1,2); utree b = [&lnL=-5] (1,2);",
         "[&lnL=-5] is not a valid command comment in a UTREE command", 1},
        {"; tree t = (1,2) end;",
         "Expecting ';' to terminate the TREE command, but found end instead", 0},
        {"; utree t = (1,2)", "Expecting ';' to terminate the UTREE command, but found  instead",
         0},
        {"; translate 1 a, 2 b, 3 c, 4 d;", fewer, 0},
        {"; translate 1 a, 2 b, 3 c, 4 d, 5 e, 6 f; tree t = (1,2);", more, 0},
        {"; translate 1 a, 2 x, 3 c, 4 d, 5 e;",
         "The taxon \"x\" was found in the TRANSLATE command of the TREES block, but was not "
         "found in the TAXA block",
         0},
        {"; translate 1 A;",
         "The taxon \"A\" was found in the TRANSLATE command of the TREES block, but was not "
         "found in the TAXA block",
         0},
        {"; translate 1 a 2 b;",
         "Expecting ',' to terminate each number/name pair in TRANSLATE command, but found 2 "
         "instead.\nPerhaps there were fewer taxa in the tree file than previously defined.",
         0},
        {"; end", "Expecting ';' to terminate the END command, but found  instead", 0},
        {"; endblock x", "Expecting ';' to terminate the ENDBLOCK command, but found x instead", 0},
        // End of input anywhere inside a command.
        {"; tree t = (1,(2,3)", eof, 0},
        {"; tree t = [&R] ((1,2),", eof, 0},
        {"; tree t = [&R]", eof, 0},
        {"; tree t =", eof, 0},
        {"; tree t", eof, 0},
        {"; tree *", eof, 0},
        {"; tree", eof, 0},
        {"; translate 1 a, 2", eof, 0},
        {"; translate 1 a", eof, 0},
        {"; translate", eof, 0},
        {"; tree a = (1,2);", eof, 1},
        {"; foo bar", eof, 0},
        {";", eof, 0},
    };
    for (const auto& c : cases) {
        // New blocks for each row, so that neither kept trees nor an old message can hide a
        // failure.
        NxsTaxaBlock taxa;
        fillTaxa(taxa, {"a", "b", "c", "d", "e"});
        NxsTreesBlock b(&taxa);
        EXPECT_EQ(readBlock(b, c.text), c.error) << c.text;
        // The message must reach the caller and also stay in the block.
        EXPECT_EQ(b.errormsg, c.error) << c.text;
        EXPECT_EQ(b.GetNumTrees(), c.treesKept) << c.text;
        // A tree marked as default but not stored leaves no default behind.
        EXPECT_LE(b.GetNumDefaultTree(), b.GetNumTrees()) << c.text;
        // A failing TRANSLATE must not add its unknown labels to the taxa.
        EXPECT_EQ(taxa.GetNumTaxonLabels(), 5u) << c.text;
    }
}

TEST(NxsTreesBlock, ExtraTranslateEntriesAreNotReadAsCommands) {
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"a", "b"});
    std::vector<std::string> skipped;
    struct Recorder : NxsTreesBlock {
        using NxsTreesBlock::NxsTreesBlock;
        // Has to be set before reading starts, as the override below writes through it without a
        // test for null.
        std::vector<std::string>* log = nullptr;
        // Called with the name of a command that the block does not know, which makes a wrong
        // return to the command loop visible.
        void SkippingCommand(NxsString name) override { log->push_back(name); }
    } r(&taxa);
    r.log = &skipped;
    EXPECT_EQ(readBlock(r, "; translate 1 a, 2 b, 3 tree; end;"),
              "There were 3 entries in TRANSLATE command but only 2 taxa in the TAXA block.\nThe "
              "number of TRANSLATE entries should equal the number of taxa.");
    // If reading stopped after the second entry and went back to the command loop, the 3 would
    // turn up here as an unknown command, and the word tree might start a TREE command.
    EXPECT_TRUE(skipped.empty());
    // The third entry is counted for the message but not stored.
    EXPECT_EQ(r.GetTranslateTable().size(), 2u);
}

TEST(NxsTreesBlock, EveryTruncationIsAnErrorNotAHang) {
    const std::string text = "; [comment] translate 1 'a b', 2 c;\n"
                             "tree * t1 = [&U] ((1:0.5,2:1e-3)[x],2);\n"
                             "utree t2 = (1,2);\nfoo bar;\nend;";
    // The prefixes run from the empty text to the one lacking just the final semicolon. They cut
    // through comments, quotes, translate pairs, branch lengths and a skipped command, and none
    // may pass for a complete block.
    for (std::size_t n = 0; n < text.size(); ++n) {
        NxsTaxaBlock taxa;
        NxsTreesBlock b(&taxa);
        EXPECT_NE(readBlock(b, text.substr(0, n)), "") << text.substr(0, n);
    }
    NxsTaxaBlock taxa;
    NxsTreesBlock b(&taxa);
    // The full text must succeed, otherwise the errors above could come from a mistake in the text
    // and not from the cut.
    EXPECT_EQ(readBlock(b, text), "");
    EXPECT_EQ(b.GetNumTrees(), 2u);
}

} // namespace
} // namespace loxa::nexus
