// Reading the MATRIX command of a CHARACTERS block.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "memory_limit.h"
#include "nexus/nxscharactersblock.h"
#include "nexus_test_reader.h"

namespace loxa::nexus {
namespace {

using testing::TaxaBlock;
using testing::TestReader;

/// The rows of the matrix as DebugShowMatrix writes them (without labels), or the error.
std::string rows(TestReader& r, const std::string& taxa, const std::string& block) {
    // The block text must bring its own MATRIX command and END. An error comes back as text too,
    // so one column of a case table can hold either outcome.
    if (!r.Run(TaxaBlock(taxa) + "begin characters;" + block)) return "error: " + r.error;
    std::ostringstream out;
    r.characters.DebugShowMatrix(out, false, "");
    std::string s;
    // Every line begins with a label column as wide as the longest label plus five; cutting it off
    // leaves the cells. substr() throws on a line shorter than that, so the width has to follow
    // the layout DebugShowMatrix writes.
    const std::size_t width = r.taxa.GetMaxTaxonLabelLength() + 5;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) s += line.substr(width) + "|";
    return s;
}

// One matrix of three taxa; expected holds either the rows, each closed by a bar, or the error
// text.
struct CellCase {
    const char* format;
    const char* matrix; // rows of taxa a, b and c, labels included
    const char* expected;
};

// Runs the cases from begin up to but not including end. Each gets a reader of its own, so a
// failed case leaves nothing behind for the next. The nchar argument is text because it is pasted
// into the DIMENSIONS command.
void checkCells(const CellCase* begin, const CellCase* end, const char* nchar) {
    for (const CellCase* c = begin; c != end; ++c) {
        TestReader r;
        EXPECT_EQ(rows(r, "a b c",
                       std::string("dimensions nchar=") + nchar + "; format " + c->format +
                           "; matrix " + c->matrix + "; end;"),
                  c->expected)
            << c->format << " / " << c->matrix;
    }
}

// In the expected rows braces mark an uncertain cell and parentheses a polymorphic one. A range
// follows the symbol order A, C, G, T: {A~T} gives {ACGT} and (C~T) gives (CGT), while T~A runs
// backwards and is refused, as is a range with one end missing. Blanks and line ends inside a set
// are skipped.
TEST(NxsCharactersBlockMatrix, SingleSymbolCells) {
    // Ambiguity codes are expanded on reading, so R becomes {AG} and N becomes {ACGT}. Under
    // respectcase a lower-case y matches neither a symbol nor a code and is an error. An
    // underscore reads as a blank, which is why the error for ACGT_A shows an empty pair of
    // parentheses around a space.
    const CellCase cases[] = {
        {"datatype=dna gap=-", "a ACGT-? b acgt-? c AC GT - ?", "ACGT-?|ACGT-?|ACGT-?|"},
        {"datatype=dna gap=-", "a ACGTRY b acgtry c NnXx-?",
         "ACGT{AG}{CT}|ACGT{AG}{CT}|{ACGT}{ACGT}{ACGT}{ACGT}-?|"},
        {"datatype=dna respectcase", "a ACGTRY b ACGTRy c ACGTRY",
         "error: State specified (y) for taxon 2, character 6, not found in list of valid symbols"},
        {"datatype=dna respectcase", "a ACGTRY b aCGTRY c ACGTRY",
         "error: State specified (a) for taxon 2, character 1, not found in list of valid symbols"},
        {"datatype=dna", "a (AG){A G}{A~T}(C~T)(AG)C b {a~t}(ag)AAAA c {ACGT}AAAAA",
         "(AG){AG}{ACGT}(CGT)(AG)C|{ACGT}(AG)AAAA|{ACGT}AAAAA|"},
        {"datatype=dna", "a {~A}CCCCC b AAAAAA c AAAAAA",
         "error: {~A} does not represent a valid range of states"},
        {"datatype=dna", "a {A~}CCCCC b AAAAAA c AAAAAA",
         "error: {A~} does not represent a valid range of states"},
        {"datatype=dna", "a {T~A}CCCCC b AAAAAA c AAAAAA",
         "error: {T~A} does not represent a valid range of states"},
        {"datatype=dna", "a {AZ}CCCCC b AAAAAA c AAAAAA",
         "error: State specified (Z) for taxon 1, character 1, not found in list of valid symbols"},
        {"datatype=dna", "a (A\nG)CCCCC b AAAAAA c AAAAAA", "(AG)CCCCC|AAAAAA|AAAAAA|"},
        {"datatype=dna gap=- matchchar=.", "a A(AG)T-?C b .C..A. c ...-..",
         "A(AG)T-?C|ACT-AC|A(AG)T-?C|"},
        {"datatype=dna matchchar=.", "a A.AAAA b AAAAAA c AAAAAA",
         "error: Match character (.) cannot be used for the first taxon (taxon 1, character 2)"},
        {"datatype=rna", "a ACGURY b acgunk c UUUUUU", "ACGU{AG}{CU}|ACGU{ACGU}{GU}|UUUUUU|"},
        {"datatype=protein gap=-", "a ACX*-B b zxWY?? c MMMMMM",
         "AC{ACDEFGHIKLMNPQRSTVWY}*-{DN}|{EQ}{ACDEFGHIKLMNPQRSTVWY}WY??|MMMMMM|"},
        {"datatype=dna missing=N gap=-", "a ACGTN- b ACGTNN c ??????",
         "error: State specified (?) for taxon 3, character 1, not found in list of valid symbols"},
        {"datatype=dna gap=- missing=? equate=\"q=(AG) j=- o=AC\"", "a qjoAAA b QJOAAA c AAAAAA",
         "(AG)-{AC}AAA|(AG)-{AC}AAA|AAAAAA|"},
        {"datatype=dna equate=\"q={AZ}\"", "a AqAAAA b AAAAAA c AAAAAA",
         "error: State specified (Z) for taxon 1, character 2, not found in list of valid symbols"},
        {"datatype=dna respectcase equate=\"q={AG} Q={CT}\"", "a qQAAAA b AAAAAA c AAAAAA",
         "{AG}{CT}AAAA|AAAAAA|AAAAAA|"},
        {"datatype=dna", "a ACGT_A b AAAAAA c AAAAAA",
         "error: State specified ( ) for taxon 1, character 5, not found in list of valid symbols"},
        {"datatype=dna", "a AC[a comment]GTA[x]A b AAAAAA c AAAAAA", "ACGTAA|AAAAAA|AAAAAA|"},
        {"symbols=\"012\"", "a 012012 b 0 1 2 0 1 2 c 222222", "012012|012012|222222|"},
        {"datatype=dna", "a ACGTACGT b ACGTAC c ACGTAC",
         "error: Could not find taxon named GT among stored taxon labels"},
    };
    // Six cells make a row. In the last case taxon a has eight letters, so ACGTAC fills its row
    // and the remaining GT is read where the label of b is due.
    checkCells(std::begin(cases), std::end(cases), "6");

    // A word may run on past the last cell of the matrix.
    TestReader r;
    // The first four letters fill the only row. No other taxon is due, so the leftover AC meets
    // the check for the closing semicolon instead of being looked up as a label.
    EXPECT_EQ(rows(r, "a", "dimensions nchar=4; format datatype=dna; matrix a ACGTAC; end;"),
              "error: Expecting ';' at the end of the MATRIX command; found AC instead");
    // Without labels the cells of the rows run on, word or no word.
    EXPECT_EQ(rows(r, "a b c",
                   "dimensions nchar=3; format datatype=dna nolabels; matrix ACGTAC G TA;end;"),
              "ACG|TAC|GTA|");
}

TEST(NxsCharactersBlockMatrix, InterleavedPages) {
    // The reader serves several blocks in turn, so the later checks also need each new block to
    // replace what the one before it left.
    TestReader r;
    EXPECT_EQ(rows(r, "a b c",
                   "dimensions nchar=15; format datatype=dna interleave;\n"
                   "matrix\n"
                   "a ACGTACGTAC\n"
                   "b CCCCCCCCCC [ten]\n"
                   "c GGGGGGGGGG\n"
                   "\n"
                   "[ second page ]\n"
                   "a TTTTT\n"
                   "b AAAAA\n"
                   "c CCCCC\n"
                   ";\nend;"),
              "ACGTACGTACTTTTT|CCCCCCCCCCAAAAA|GGGGGGGGGGCCCCC|");

    // Rows are six cells long and the first page takes four. The first row of a page sets its
    // width: ACG after ACGT is too short, while in ACGTA the fifth letter is taken for the next
    // label. A semicolon after that one page is refused, with the four characters read so far
    // named in the error.
    const struct {
        const char* matrix;
        const char* expected;
    } cases[] = {
        // CR LF line ends, quoted labels with blanks and doubled quotes, labels on their own
        // line, the last page shorter.
        {"'Homo sapiens'\r\nACGT\r\n'O''Brien' AC GT\r\nc ACGT\r\n\r\n'Homo sapiens' AC\r\n"
         "'O''Brien' CC\r\nc GG\r\n;",
         "ACGTAC|ACGTCC|ACGTGG|"},
        {"'Homo sapiens' ACGT\n'O''Brien' ACG\nc ACGT\n;",
         "error: Each line within an interleave page must comprise the same number of characters"},
        {"'Homo sapiens' ACGT\n'O''Brien' ACGT\nc ACGT\n'Homo sapiens' AC\n'O''Brien' A\nc AC\n;",
         "error: Each line within an interleave page must comprise the same number of characters"},
        {"'Homo sapiens' ACGT\n'O''Brien' ACGTA\nc ACGT\n;",
         "error: Could not find taxon named A among stored taxon labels"},
        {"'Homo sapiens' ACGT\n'O''Brien' ACGT\nc ACGT\n;",
         "error: Unexpected ; (after only 4 characters were read)"},
        {"'Homo sapiens' ACGT\n'O''Brien' ACGT\nc ACGT\nc AC\n'O''Brien' AC\n'Homo sapiens' AC\n;",
         "error: Ordering of taxa must be identical to that in first interleave page"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(r, "'Homo sapiens' 'O''Brien' c",
                       std::string("dimensions nchar=6; format datatype=dna interleave=yes;"
                                   "matrix\n") +
                           c.matrix + "\nend;"),
                  c.expected)
            << c.matrix;

    // Without labels a row's line ends are what separate the pages; blank lines do not count.
    EXPECT_EQ(rows(r, "a b",
                   "dimensions nchar=6; format datatype=dna interleave nolabels; matrix\n"
                   "ACGT\nCCCC\n\nGG\n\nTT\n;end;"),
              "ACGTGG|CCCCTT|");
    // The first row sets the page width at four, so the line end after CC is an error: without
    // labels a row cannot go on in the next line.
    EXPECT_EQ(rows(r, "a b",
                   "dimensions nchar=6; format datatype=dna interleave nolabels; matrix\n"
                   "ACGT\nCC\nCC\nGG\nTT\n;end;"),
              "error: Each line within an interleave page must comprise the same number of "
              "characters");
}

TEST(NxsCharactersBlockMatrix, RowsFollowTheTaxaBlock) {
    TestReader r;
    // An early semicolon is reported by what was due in its place. Before the first row it is
    // unexpected after 0 characters, where the label of d is due it is an unknown taxon, and where
    // the second cell of d is due it is an unknown state.
    const struct {
        const char* matrix;
        const char* expected;
    } cases[] = {
        {"b AC a AC c AC d AC",
         "error: Relative order of taxa must be the same in both the TAXA and CHARACTERS blocks"},
        {"a AC a AC c AC d AC", "error: Data for this taxon (a) has already been saved"},
        {"a AC x AC c AC d AC", "error: Could not find taxon named x among stored taxon labels"},
        {"; a AC", "error: Unexpected ; (after only 0 characters were read)"},
        {"a AC b AC c AC", "error: Could not find taxon named ; among stored taxon labels"},
        {"a AC b AC c AC d A",
         "error: State specified (;) for taxon 4, character 2, not found in list of valid symbols"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            rows(r, "a b c d",
                 std::string("dimensions nchar=2; format datatype=dna; matrix ") + c.matrix + ";"),
            c.expected)
            << c.matrix;

    // A matrix of the first two of four taxa.
    EXPECT_EQ(rows(r, "a b c d",
                   "dimensions ntax=2 nchar=2; format datatype=dna; matrix a AC b GT; end;"),
              "AC|GT|");
    // GetNTax() counts the rows of this matrix, here two, and GetNTaxTotal() the taxa of the TAXA
    // block.
    EXPECT_EQ(r.characters.GetNTax(), 2u);
    EXPECT_EQ(r.characters.GetNTaxTotal(), 4u);
    EXPECT_EQ(r.characters.GetTaxPos(1), 1u);
    // Taxon c has no row, so it gets the marker kNoPosition. Test for it before using a position
    // as a row index.
    EXPECT_EQ(r.characters.GetTaxPos(2), NxsCharactersBlock::kNoPosition);
}

TEST(NxsCharactersBlockMatrix, TransposedMatrices) {
    TestReader r;
    // Each line of a transposed matrix is one character across the taxa, while rows() still prints
    // by taxon: a takes the first letter of every line, A, G and -, and b the second, C, T and ?.
    EXPECT_EQ(rows(r, "a b",
                   "dimensions nchar=3; format datatype=dna gap=- transpose;"
                   "matrix one AC two GT three -?; end;"),
              "AG-|CT?|");
    // With no CHARLABELS command, the words at the left of the lines become the character labels;
    // index 2 is the third line.
    EXPECT_EQ(r.characters.GetCharLabel(2), "three");
    EXPECT_NE(
        r.Report(r.characters).find("  Character labels are expected on left side of matrix\n"),
        std::string::npos);

    // There are three taxa, so a line holds three letters unless NTAX says less; without labels
    // ACGGTA is cut into ACG and GTA. Interleaved pages divide the taxa and not the characters:
    // the first page below holds a and b, the second holds c.
    const struct {
        const char* block;
        const char* expected;
    } cases[] = {
        // The matrix covers the block's own NTAX taxa, not the taxa block's.
        {"dimensions ntax=2 nchar=2; format datatype=dna transpose; matrix x AC y GT; end;",
         "AG|CT|"},
        {"dimensions nchar=2; format datatype=dna transpose interleave; matrix\n"
         "x AC\ny GT\n\nx G\ny A\n; end;",
         "AG|CT|GA|"},
        {"dimensions nchar=2; format datatype=dna transpose interleave; matrix\n"
         "x AC\ny G\n; end;",
         "error: Each line within an interleave page must comprise the same number of taxa"},
        {"dimensions nchar=2; format datatype=dna transpose; matrix x ACG x GTA; end;",
         "error: Data for this character (x) has already been saved"},
        {"dimensions nchar=2; format datatype=dna transpose nolabels; matrix ACGGTA; end;",
         "AG|CT|GA|"},
        {"dimensions nchar=2; charlabels x y; format datatype=dna transpose; matrix x ACG z GTA;",
         "error: Could not find character named z among stored character labels"},
        {"dimensions nchar=2; charlabels x y; format datatype=dna transpose; matrix y ACG x GTA;",
         "error: Data for this character (y) has already been saved"},
        {"dimensions nchar=2; charlabels x y; format datatype=dna transpose interleave; matrix\n"
         "x AC\ny GT\ny G\nx A\n;",
         "error: Ordering of characters must be identical to that in first interleave page"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(r, "a b c", std::string(c.block)), c.expected) << c.block;
}

TEST(NxsCharactersBlockMatrix, TokensMode) {
    TestReader r;
    // Cells are state labels here, matched without regard to case, so LARGE finds large. States
    // are numbered from 0 in the order CHARSTATELABELS gives them: red 0, green 1, blue 2.
    ASSERT_TRUE(r.Run(TaxaBlock("a b c d") +
                      "begin characters; dimensions nchar=2; format tokens;"
                      "charstatelabels 1 colour / red green blue, 2 size / small large;"
                      "matrix a red small b (red blue) LARGE c {red ~ blue} large "
                      "d {green blue} (small large); end;"))
        << r.error;
    const NxsCharactersBlock& b = r.characters;
    EXPECT_EQ(b.GetNumStates(0, 0), 1u);
    EXPECT_EQ(b.GetInternalRepresentation(0, 0), 0);
    EXPECT_EQ(b.GetInternalRepresentation(1, 1), 1);
    EXPECT_TRUE(b.IsPolymorphic(1, 0));
    // The third argument picks a state within the cell: (red blue) holds 0 and 2, so the second
    // one is 2.
    EXPECT_EQ(b.GetInternalRepresentation(1, 0, 1), 2);
    // The range {red ~ blue} takes in green as well, hence three states, and braces make the cell
    // uncertain rather than polymorphic.
    EXPECT_EQ(b.GetNumStates(2, 0), 3u);
    EXPECT_FALSE(b.IsPolymorphic(2, 0));
    EXPECT_EQ(b.GetNumStates(3, 1), 2u);
    // Counted over all the taxa: red, green and blue all occur for colour. Size shows only two
    // states, so three is also the maximum of the block.
    EXPECT_EQ(r.characters.GetObsNumStates(0), 3u);
    EXPECT_EQ(r.characters.GetMaxObsNumStates(), 3u);

    // A range must begin and end with a state and must run upwards; blue ~ red goes from 2 to 0
    // and is refused.
    const struct {
        const char* matrix;
        const char* error;
    } cases[] = {
        {"a red small b red small c red pink", "Character state pink not defined for character 2"},
        {"a red small b (red ~) small",
         "Range of states still being specified when ')' encountered"},
        {"a red small b {~ red} small",
         "Tilde character ('~') cannot precede token indicating beginning of range"},
        {"a red small b (blue ~ red) small",
         "Last state in specified range (red) must be greater than the first"},
        {"a red small b ? small", "Character state ? not defined for character 1"},
    };
    for (const auto& c : cases) {
        TestReader t;
        t.Run(TaxaBlock("a b c") +
              "begin characters; dimensions nchar=2; format tokens;"
              "charstatelabels 1 colour / red green blue, 2 size / small large; matrix " +
              c.matrix + ";");
        EXPECT_EQ(t.error, c.error) << c.matrix;
    }
    TestReader t;
    // The labels stop at character 1, so character 2 has no states in which small could be looked
    // up.
    t.Run(TaxaBlock("a") + "begin characters; dimensions nchar=2; format tokens;"
                           "charstatelabels 1 colour / red; matrix a red small;");
    EXPECT_EQ(t.error, "No states were defined for character 2");
}

TEST(NxsCharactersBlockMatrix, ErrorsAreReportedAtTheCell) {
    // The column is the one just after the offending text, counted from 1. In "a ACGTZ" the Z
    // stands in column 7 and 8 is expected. For a set it is the column after the closing brace:
    // {TZ} ends in column 17, so 18.
    const struct {
        const char* matrix;
        long line, col;
    } cases[] = {
        {"a ACGTZ\nb ACGTA", 1, 8},   {"a ACGTA\n  b    AC\nGTZ", 3, 4},
        {"a ACGTA b ACG{TZ}", 1, 18}, {"a ACGTA\nb AC GZA", 2, 8},
        {"a ACGTA b ACG ;", 1, 16},
    };
    for (const auto& c : cases) {
        TestReader r;
        r.Run(TaxaBlock("a b") +
              "begin characters; dimensions nchar=5; format datatype=dna;"
              "matrix\n" +
              c.matrix);
        EXPECT_FALSE(r.error.empty()) << c.matrix;
        // #NEXUS, the taxa and the characters block's first line come before the matrix.
        EXPECT_EQ(r.line - 3, c.line) << c.matrix << ": " << r.error;
        EXPECT_EQ(r.col, c.col) << c.matrix << ": " << r.error;
    }
}

TEST(NxsCharactersBlockMatrix, CellAccessors) {
    TestReader r;
    ASSERT_TRUE(r.Run(TaxaBlock("a b") + "begin characters; dimensions nchar=4;"
                                         "format datatype=dna gap=- missing=?;"
                                         "matrix a A-?R b (CT)TTT; end;"))
        << r.error;
    // A const reference, so the accessors below must all be usable on a block that cannot be
    // changed.
    const NxsCharactersBlock& b = r.characters;
    EXPECT_TRUE(b.HasMatrix());
    EXPECT_EQ(b.GetInternalRepresentation(0, 0), 0);
    // Gaps (-3) and missing cells (-2) are stored as negative numbers, apart from the state
    // indices that start at 0. Neither may be used as an index into the symbols.
    EXPECT_EQ(b.GetInternalRepresentation(0, 1), -3);
    EXPECT_EQ(b.GetInternalRepresentation(0, 2), -2);
    EXPECT_TRUE(b.IsGapState(0, 1));
    EXPECT_TRUE(b.IsMissingState(0, 2));
    // A gap counts as no state at all, while R in the last column counts as the two it stands for.
    EXPECT_EQ(b.GetNumStates(0, 1), 0u);
    EXPECT_EQ(b.GetNumStates(0, 3), 2u);
    EXPECT_EQ(b.GetInternalRepresentation(1, 0), 1); // the first state of a polymorphism
    EXPECT_EQ(b.GetState(1, 0, 1), 'T');
    EXPECT_EQ(b.GetState(0, 1), '-');
    EXPECT_EQ(b.GetState(0, 2), '?');
    EXPECT_EQ(b.GetState(0, 3, 1), 'G');
    // R gives A and G, and taxon b adds T, so three different states are seen.
    EXPECT_EQ(b.GetObsNumStates(3), 3u);
}

TEST(NxsCharactersBlockMatrix, HalfReadBlocksHoldNoMatrix) {
    // In order: no MATRIX command, an invalid last cell, input that ends before the closing
    // semicolon, and END where that semicolon is due.
    const char* bodies[] = {
        "dimensions nchar=2; format datatype=dna; end;",
        "dimensions nchar=2; format datatype=dna; matrix a AC b AZ; end;",
        "dimensions nchar=2; format datatype=dna; matrix a AC b AC",
        "dimensions nchar=2; format datatype=dna; matrix a AC b AC end;",
    };
    for (const char* body : bodies) {
        TestReader r;
        r.Run(TaxaBlock("a b") + "begin characters;" + body);
        // A block that was only partly read no longer counts as empty, so code that needs cells
        // has to ask HasMatrix() and not IsEmpty().
        EXPECT_FALSE(r.characters.IsEmpty()) << body;
        EXPECT_FALSE(r.characters.HasMatrix()) << body;
    }
}

TEST(NxsCharactersBlockMatrix, TruncatedAndGarbledFilesFailCleanly) {
    const std::string file = TaxaBlock("a 'b c' d") +
                             "begin characters; dimensions nchar=8;\n"
                             "format datatype=dna gap=- missing=? matchchar=. interleave;\n"
                             "charstatelabels 1 one, 2 two;\n"
                             "matrix\n"
                             "a ACGT(AG)\n'b c' ..{CT}-.\nd NNRYA\n\n"
                             "a -?A\n'b c' ...\nd ACG\n;\nend;\n";
    {
        // The uncut text has to be read without error, or the failures of the shortened copies
        // below would prove nothing.
        TestReader r;
        ASSERT_TRUE(r.Run(file)) << r.error;
    }
    const std::size_t matrixAt = file.find("matrix");
    // The cuts run from just before the word matrix to just before the semicolon that closes it.
    // That semicolon and the END line take the last seven bytes, so one more step would leave a
    // complete matrix.
    for (std::size_t n = matrixAt; n + 6 < file.size(); ++n) {
        TestReader r;
        EXPECT_FALSE(r.Run(file.substr(0, n))) << n;
        EXPECT_FALSE(r.characters.HasMatrix()) << n;
    }

    // Random bytes in place of the matrix: an error or a matrix, never a crash or a hang.
    std::mt19937 rng(7);
    // The seed is fixed, so a failing input comes back on the next run with the same standard
    // library. Zero bytes are left out of the range.
    std::uniform_int_distribution<int> byte(1, 255);
    for (int run = 0; run < 300; ++run) {
        std::string junk;
        for (int k = 0; k < 60; ++k) junk += static_cast<char>(byte(rng));
        TestReader r;
        // Adding 7 keeps the word matrix and its line end, so the random bytes begin where the
        // first row is due. Run()'s result is ignored because either outcome is allowed.
        r.Run(file.substr(0, matrixAt + 7) + junk + "\n;\nend;\n");
    }
}

// Sizes a file declares cost nothing until data fill them: a matrix that ends early fails at
// once with the error of what it holds, and the report shows what was read, whatever NTAX and
// NCHAR say. Run under a limit on the address space, which a lazily granted allocation of
// the declared size would exceed.
TEST(NxsCharactersBlockMatrix, DeclaredSizesCostNothingUntilTheDataFillThem) {
    // Checked before anything is built, since under a sanitizer the limit would break the process
    // itself.
    if (!testing::kCanLimitAddressSpace)
        GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
    // The largest 32-bit signed integer. Two rows of that many cells would need about 4 GiB even
    // at one byte each, far beyond the 256 MiB allowed below.
    const std::string big = "2147483647";
    // Left without its closing semicolon so that a case can add further FORMAT options, such as
    // interleave.
    const std::string dna = "begin data; dimensions ntax=2 nchar=" + big + "; format datatype=dna";
    const struct {
        std::string text;
        std::string error; // "" when the block is read; a prefix when it ends in "..."
    } cases[] = {
        {dna + "; eliminate 8; matrix a ACGT ;",
         "State specified (;) for taxon 1, character 5, not found in list of valid symbols"},
        {"begin data; dimensions ntax=" + big + " nchar=" + big +
             "; format datatype=dna; matrix a ACGT;",
         "State specified (;) for taxon 1, character 5, not found in list of valid symbols"},
        {"begin data; dimensions ntax=" + big + " nchar=2; format datatype=dna; matrix a AC b GT ;",
         "Unexpected ; (after only 0 characters were read)"},
        {dna + " interleave; matrix\na ACGT\nb ACGT\n;",
         "Unexpected ; (after only 4 characters were read)"},
        {TaxaBlock("a b") + "begin characters; dimensions nchar=" + big +
             "; format datatype=dna transpose nolabels; matrix AC GT ;",
         "State specified (;) for taxon 1, character 3, not found in list of valid symbols"},
        {dna + "; charstatelabels " + big + " last / p q; matrix a A", "Unexpected end of file "
                                                                       "encountered"},
        {dna + "; charlabels first second; end;", ""},
        {"begin data; dimensions ntax=2 nchar=" + big + "; statelabels " + big + " p q; end;", ""},
        {dna + "; eliminate 2-" + big + ";", "..."},
    };
    // EXPECT_EXIT runs the block in a child process. The limit is set as both soft and hard limit,
    // which an ordinary process cannot raise again, so it must not reach the other tests. The exit
    // code is how the child reports its result.
    EXPECT_EXIT(
        {
            testing::LimitAddressSpace(std::size_t{256} << 20);
            bool ok = true;
            for (const auto& c : cases) {
                TestReader r;
                r.Run(c.text);
                const bool prefix = c.error == "...";
                // A huge ELIMINATE is refused for the memory its set would need, up front or
                // when the limit is met.
                const bool errorOk =
                    prefix
                        ? r.error.rfind("The range 2-" + big + " holds", 0) == 0 ||
                              r.error.rfind("Not enough memory for the ELIMINATE command", 0) == 0
                        : r.error == c.error;
                // Some cases fill a DATA block and others a CHARACTERS block; the report is taken
                // from the one that was read.
                NxsCharactersBlock& b = r.data.IsEmpty() ? r.characters : r.data;
                const std::string report = TestReader::Report(b);
                // The size bound catches a report that lists every declared character instead of
                // those that were given.
                if (!errorOk || report.size() > 4096) {
                    // Details go to stderr, since the parent process learns only the exit code of
                    // the child.
                    std::fprintf(stderr, "%s\nerror: %s\nreport: %.400s\n", c.text.c_str(),
                                 r.error.c_str(), report.c_str());
                    // The loop goes on after a failure, so one run shows every case that went
                    // wrong.
                    ok = false;
                }
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // Memory that runs out is the error of what needed it, with what that needs: the matrix
    // (two rows of 20,000,000 cells; the second would not fit), or a command.
    std::string row;
    // 20,000 words of 1,000 letters make the 20,000,000 cells of one row.
    for (int k = 0; k < 20000; ++k) row += " " + std::string(1000, 'A');
    const std::string matrix = "begin data; dimensions ntax=2 nchar=20000000; format datatype=dna;"
                               "matrix a" +
                               row + " b" + row + "; end;";
    // The stream holds the roughly 40 MB of text before the limit is set, so that text counts as
    // already in use and 28 MiB are left for reading. Calling Run() here would copy the text again
    // under the limit. One row takes about 19.1 MiB at a byte per cell and fits; a second does
    // not. The message gives the whole matrix: 40,000,000 / 1,048,576 is about 38.1. The same
    // reader must then still be able to run another command.
    EXPECT_EXIT(
        {
            TestReader r;
            std::istringstream in("#NEXUS\n" + matrix);
            NxsToken token(in);
            testing::LimitAddressSpace(std::size_t{28} << 20);
            r.Execute(token);
            const bool matrixRefused =
                r.error == "Not enough memory for the matrix of 2 taxa and 20000000 characters: it "
                           "needs about 38.1 MB of memory. Read fewer taxa or characters, or use a "
                           "machine with more memory.";
            r.Run("begin data; dimensions ntax=2 nchar=10000000; eliminate 1-10000000; end;");
            const bool commandRefused =
                r.error == "Not enough memory for the ELIMINATE command of the DATA block. Close "
                           "other programs to free memory, or read a smaller data set.";
            std::fprintf(stderr, "%s\n", r.error.c_str());
            std::exit(matrixRefused && commandRefused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // What the report shows of labels without a matrix: the labels given, by their numbers.
    TestReader r;
    // Only the last character gets a label, and the block ends without a matrix, which is no
    // error.
    ASSERT_TRUE(r.Run(dna + "; charstatelabels " + big + " last / p q; end;")) << r.error;
    EXPECT_NE(TestReader::Report(r.data).find("labels:\n\t" + big + "\tlast\n\t\tp\n\t\tq\n"),
              std::string::npos);
    // The result is a character number counted from 1, not an index counted from 0.
    EXPECT_EQ(r.data.CharLabelToNumber("last"), 2147483647u);
    ASSERT_TRUE(r.Run(dna + "; statelabels " + big + " p q; end;")) << r.error;
    // STATELABELS names states but not the character, so the report makes up a label from the word
    // Character and the number.
    EXPECT_NE(TestReader::Report(r.data).find("\t" + big + "\tCharacter " + big + "\n\t\tp\n"),
              std::string::npos);
    // The made-up label is also understood in a lookup, though it was never given in the file.
    EXPECT_EQ(r.data.CharLabelToNumber("Character " + big), 2147483647u);
    // Numbers start at 1, so 0 is free to mean that no character has this label.
    EXPECT_EQ(r.data.CharLabelToNumber("Character 0"), 0u);
}

} // namespace
} // namespace loxa::nexus
