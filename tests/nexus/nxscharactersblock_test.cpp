/*
 * Runs small NEXUS texts through the CHARACTERS block parser and checks the resulting state, the
 * printed report or the exact error text. Most tests put a TAXA block in front of a CHARACTERS
 * block and hand both to a TestReader, whose taxa, characters and error members are then
 * inspected. The elimination tests instead fill a NxsTaxaBlock by hand and pass the block's text
 * to readBlock, which yields an empty string on success. Wherever a test depends on command order,
 * the order inside the text is the point: DIMENSIONS before FORMAT, ELIMINATE before labels, and
 * these before MATRIX. Error tables compare whole messages, so a change of wording or spacing in
 * the parser shows up here.
 */
#include "nexus/nxscharactersblock.h"

#include <gtest/gtest.h>

#include "read_block.h"

#include "nexus/nxsexception.h"
#include "nexus/nxstoken.h"

#include "nexus_test_reader.h"

namespace loxa::nexus {
namespace {

using testing::TaxaBlock;
using testing::TestReader;

// Four labels give the tests a known limit: a CHARACTERS block may use up to four taxa without
// NEWTAXA, and ntax=5 is refused.
const std::string kTaxa = TaxaBlock("a b c d");

/// The error of a CHARACTERS block that follows four taxa.
std::string charactersError(const std::string& body) {
    // A new reader per call keeps one body's settings and error away from the next.
    TestReader r;
    // Nothing is added after the body, so a body that neither fails nor closes the block runs into
    // the end of the text and yields "Unexpected end of file encountered". The result of Run is
    // dropped because the error string alone tells the outcome: it is empty when the body was
    // accepted.
    r.Run(kTaxa + "begin characters;" + body);
    return r.error;
}

// Checks what a FORMAT command leaves behind for each data type: the symbol list, the built-in
// equates and the way user symbols and equates are merged into them. A block without a MATRIX
// command is enough, as END accepts it.
TEST(NxsCharactersBlock, FormatDefaultsPerDataType) {
    TestReader r;
    ASSERT_TRUE(r.Run(kTaxa + "begin characters; dimensions nchar=2;"
                              "format datatype=dna gap=- missing=?; end;"))
        << r.error;
    EXPECT_STREQ(r.characters.GetSymbols(), "ACGT");
    EXPECT_EQ(r.characters.GetGapSymbol(), '-');
    EXPECT_EQ(r.characters.GetMissingSymbol(), '?');
    EXPECT_EQ(r.characters.GetDataType(), NxsCharactersBlock::dna);
    // The twelve equates are searched for as one string, so a missing, additional or reordered
    // entry between B and Y makes the search fail.
    EXPECT_NE(r.Report(r.characters)
                  .find("  Equate macros in effect:\n    B = {CGT}\n"
                        "    D = {AGT}\n    H = {ACT}\n    K = {GT}\n"
                        "    M = {AC}\n    N = {ACGT}\n    R = {AG}\n"
                        "    S = {CG}\n    V = {ACG}\n    W = {AT}\n"
                        "    X = {ACGT}\n    Y = {CT}\n"),
              std::string::npos);

    // New symbols are appended after the data type's own. For DNA, "acgtU" adds only U, giving
    // ACGTU, because lower case counts as a repeat while case is ignored; with RESPECTCASE, "acgt"
    // adds four symbols and gives ACGTacgt. In "AAO" for protein both A's are repeats and O lands
    // after the '*'. User equates keep their brackets and inner space as written, and q is listed
    // before r although r was defined first.
    const struct {
        const char* format;
        const char* symbols;
        const char* equate; // one line of the report's equate list, or the no-equate line
    } cases[] = {
        {"datatype=rna", "ACGU", "    N = {ACGU}\n"},
        {"datatype=nucleotide", "ACGT", "    R = {AG}\n"},
        {"gap=- datatype=protein", "ACDEFGHIKLMNPQRSTVWY*", "    X = {ACDEFGHIKLMNPQRSTVWY}\n"},
        {"datatype=protein", "ACDEFGHIKLMNPQRSTVWY*",
         "    B = {DN}\n    X = {ACDEFGHIKLMNPQRSTVWY}\n    Z = {EQ}\n"},
        {"datatype=standard", "01", "  No equate macros have been defined\n"},
        {"symbols=\"0 1 2\"", "012", "  No equate macros have been defined\n"},
        {"symbols=\"2 3\"", "23", "  No equate macros have been defined\n"},
        // Lists that repeat the data type's own symbols, in either case, are accepted.
        {"datatype=dna symbols=\"ACGT\"", "ACGT", "    Y = {CT}\n"},
        {"datatype=dna symbols=\"acgtU\"", "ACGTU", "    Y = {CT}\n"},
        {"datatype=dna respectcase symbols=\"acgt\"", "ACGTacgt", "    Y = {CT}\n"},
        {"datatype=protein symbols=\"AAO\"", "ACDEFGHIKLMNPQRSTVWY*O", "    Z = {EQ}\n"},
        {"datatype=dna equate=\"r=(AG) q={A C}\"", "ACGT", "    q = {A C}\n    r = (AG)\n"},
    };
    for (const auto& c : cases) {
        TestReader t;
        ASSERT_TRUE(
            t.Run(kTaxa + "begin characters; dimensions nchar=2; format " + c.format + "; end;"))
            << c.format << ": " << t.error;
        EXPECT_STREQ(t.characters.GetSymbols(), c.symbols) << c.format;
        // Only the given piece of the report is looked for; the other equates of the case are not
        // checked here.
        EXPECT_NE(t.Report(t.characters).find(c.equate), std::string::npos) << c.format;
    }
}

// Covers the on/off subcommands of FORMAT: bare keyword, =YES, =NO, the NO- forms and unknown
// subcommands in between.
TEST(NxsCharactersBlock, FormatSwitchesTakeYesOrNo) {
    // The first row holds the defaults: labels on, the other four switches off. Keywords and
    // values are matched without regard to case, and the last mention wins, so "transpose=yes
    // transpose=NO" ends as off. RESPECTCASE=NO after MISSING is accepted here because it leaves
    // the setting as it was; a late RESPECTCASE that would change it is an error, as the next test
    // shows. In "gapmode interleave" the unknown word has no '=', so the word after it is still
    // read as a subcommand.
    const struct {
        const char* format;
        // The rows fill these by position, so the order here must stay in step with the five
        // values in each row.
        bool interleave, transpose, labels, tokens, respectCase;
    } cases[] = {
        {"", false, false, true, false, false},
        {"interleave", true, false, true, false, false},
        {"INTERLEAVE=YES", true, false, true, false, false},
        {"interleave=no", false, false, true, false, false},
        {"Interleave = No transpose", false, true, true, false, false},
        {"transpose=yes transpose=NO", false, false, true, false, false},
        {"nolabels", false, false, false, false, false},
        {"labels=no", false, false, false, false, false},
        {"nolabels labels", false, false, true, false, false},
        {"nolabels labels=left", false, false, true, false, false},
        {"labels=Left interleave", true, false, true, false, false},
        {"tokens", false, false, true, true, false},
        {"tokens=no", false, false, true, false, false},
        {"tokens notokens", false, false, true, false, false},
        {"respectcase=yes missing=?", false, false, true, false, true},
        {"missing=? respectcase=no", false, false, true, false, false},
        {"respectcase", false, false, true, false, true},
        {"respectcase=no missing=? respectcase=no", false, false, true, false, false},
        // Unknown subcommands are passed over with their values.
        {"gapmode=missing interleave", true, false, true, false, false},
        {"gapmode interleave", true, false, true, false, false},
        {"gapmode=(missing newstate) transpose", false, true, true, false, false},
        {"items=states statesformat=statespresent labels", false, false, true, false, false},
    };
    for (const auto& c : cases) {
        TestReader r;
        ASSERT_TRUE(
            r.Run(kTaxa + "begin characters; dimensions nchar=2; format " + c.format + "; end;"))
            << c.format << ": " << r.error;
        const NxsCharactersBlock& b = r.characters;
        EXPECT_EQ(b.IsInterleave(), c.interleave) << c.format;
        EXPECT_EQ(b.IsTranspose(), c.transpose) << c.format;
        EXPECT_EQ(b.IsLabels(), c.labels) << c.format;
        EXPECT_EQ(b.IsTokens(), c.tokens) << c.format;
        EXPECT_EQ(b.IsRespectCase(), c.respectCase) << c.format;
    }
}

// Pins the message of each rejected FORMAT subcommand, then the end-of-text cases, the block name
// in the message and the limit on new symbols.
TEST(NxsCharactersBlock, FormatErrors) {
    // A clash needs the symbol to be taken first, so the equate rows for '?', '-' and '.' set
    // MISSING, GAP or MATCHCHAR earlier in the same command. The messages print the offending
    // token itself, which is why a blank symbol gives two spaces in "(  was specified)". The
    // MATCHCHAR punctuation message ends in a space that is part of the expected text.
    const struct {
        const char* format;
        const char* error;
    } cases[] = {
        {"datatype dna", "Expecting '=' after keyword DATATYPE but found dna instead"},
        {"datatype=mixed", "mixed is not a valid DATATYPE within a CHARACTERS block"},
        {"missing=? respectcase",
         "RESPECTCASE must be specified before MISSING, GAP, SYMBOLS, and MATCHCHAR in FORMAT "
         "command"},
        {"symbols=\"01\" respectcase=yes",
         "RESPECTCASE must be specified before MISSING, GAP, SYMBOLS, and MATCHCHAR in FORMAT "
         "command"},
        {"respectcase missing=? respectcase=no",
         "RESPECTCASE must be specified before MISSING, GAP, SYMBOLS, and MATCHCHAR in FORMAT "
         "command"},
        {"gap=- respectcase",
         "RESPECTCASE must be specified before MISSING, GAP, SYMBOLS, and MATCHCHAR in FORMAT "
         "command"},
        {"matchchar=. respectcase",
         "RESPECTCASE must be specified before MISSING, GAP, SYMBOLS, and MATCHCHAR in FORMAT "
         "command"},
        {"interleave=maybe", "Expecting YES or NO after INTERLEAVE= but found maybe instead"},
        {"respectcase=maybe", "Expecting YES or NO after RESPECTCASE= but found maybe instead"},
        {"labels=2", "Expecting YES, NO or LEFT after LABELS= but found 2 instead"},
        {"labels=right",
         "LABELS=RIGHT (labels at the ends of the rows) is not supported: write each row's label "
         "at its start (LABELS=LEFT)"},
        {"transpose=", "Expecting YES or NO after TRANSPOSE= but found ; instead"},
        {"tokens=on", "Expecting YES or NO after TOKENS= but found on instead"},
        {"gap -", "Expecting '=' after keyword GAP but found - instead"},
        {"matchchar .", "Expecting '=' after keyword MATCHCHAR but found . instead"},
        {"missing=(", "MISSING symbol specified cannot be a punctuation token (( was specified)"},
        {"missing=' '",
         "MISSING symbol specified cannot be a whitespace character (  was specified)"},
        {"matchchar=' '",
         "MATCHCHAR symbol specified cannot be a whitespace character (  was specified)"},
        {"matchchar=..", "MATCHCHAR symbol should be a single character, but .. was specified"},
        {"datatype=", "; is not a valid DATATYPE within a CHARACTERS block"},
        {"missing ?", "Expecting '=' after keyword MISSING but found ? instead"},
        {"missing=xy", "MISSING symbol should be a single character, but xy was specified"},
        {"gap=(", "GAP symbol specified cannot be a punctuation token (( was specified)"},
        {"gap=' '", "GAP symbol specified cannot be a whitespace character (  was specified)"},
        {"gap=ab", "GAP symbol should be a single character, but ab was specified"},
        {"matchchar=;",
         "MATCHCHAR symbol specified cannot be a punctuation token (; was specified) "},
        {"datatype=continuous symbols=\"01\"",
         "SYMBOLS subcommand not allowed for DATATYPE=CONTINUOUS"},
        {"symbols \"01\"", "Expecting '=' after keyword SYMBOLS but found \" instead"},
        {"equate \"r={AG}\"", "Expecting '=' after keyword EQUATE but found \" instead"},
        {"equate=r", "Expecting '\"' after keyword EQUATE but found r instead"},
        {"equate=\"rr={AG}\"", "Expecting single-character EQUATE symbol but found rr instead"},
        {"equate=\"r {AG}\"", "Expecting '=' in EQUATE definition but found { instead"},
        {"datatype=dna equate=\"A={CG}\"",
         "EQUATE symbol specified (A) is not valid; must not be same as missing, \nmatchchar, gap, "
         "state symbols, or any of the following: ()[]{}/\\,;:=*'\"`<>^"},
        {"missing=? equate=\"?=0\"",
         "EQUATE symbol specified (?) is not valid; must not be same as missing, \nmatchchar, gap, "
         "state symbols, or any of the following: ()[]{}/\\,;:=*'\"`<>^"},
        {"gap=- equate=\"-=A\"",
         "EQUATE symbol specified (-) is not valid; must not be same as missing, \nmatchchar, gap, "
         "state symbols, or any of the following: ()[]{}/\\,;:=*'\"`<>^"},
        {"matchchar=. equate=\".=A\"",
         "EQUATE symbol specified (.) is not valid; must not be same as missing, \nmatchchar, gap, "
         "state symbols, or any of the following: ()[]{}/\\,;:=*'\"`<>^"},
        {"equate=\"^=A\"",
         "EQUATE symbol specified (^) is not valid; must not be same as missing, \nmatchchar, gap, "
         "state symbols, or any of the following: ()[]{}/\\,;:=*'\"`<>^"},
        {"equate=\"*=A\"",
         "EQUATE symbol specified (*) is not valid; must not be same as missing, \nmatchchar, gap, "
         "state symbols, or any of the following: ()[]{}/\\,;:=*'\"`<>^"},
        {"items=counts", "Sorry, only ITEMS=STATES supported at this time"},
        {"items states", "Expecting '=' after keyword ITEMS but found states instead"},
        {"statesformat=count", "Sorry, only STATESFORMAT=STATESPRESENT supported at this time"},
        {"statesformat statespresent",
         "Expecting '=' after keyword STATESFORMAT but found statespresent instead"},
        {"datatype=continuous notokens", "TOKENS must be defined for DATATYPE=CONTINUOUS"},
        {"datatype=dna tokens", "TOKENS not allowed for the DATATYPEs DNA, RNA, or NUCLEOTIDE"},
        {"missing=", "MISSING symbol specified cannot be a punctuation token (; was specified)"},
    };
    // The added ';' becomes the next token for rows that stop at '=': "datatype=" is read as
    // "datatype=;" and the message names ';' as the data type. No END follows, so a row that was
    // wrongly accepted would report the end of the file and still fail the comparison.
    for (const auto& c : cases)
        EXPECT_EQ(charactersError(std::string(" dimensions nchar=2; format ") + c.format + ";"),
                  c.error)
            << c.format;
    // These texts stop without the closing ';' at different depths: after '=', after a bare
    // keyword, inside an unknown subcommand and inside an open quoted list. Each must report the
    // end of the file rather than a complaint about an empty symbol or value.
    for (const char* cut : {"datatype=dna missing=", "interleave", "gapmode=", "gapmode",
                            "equate=\"r={AG}", "symbols=\"01"})
        EXPECT_EQ(charactersError(std::string(" dimensions nchar=2; format ") + cut),
                  "Unexpected end of file encountered")
            << cut;
    // The same parser reads DATA blocks, and the message must name the block actually being read.
    // No TAXA block comes first, so the text supplies ntax itself.
    TestReader data;
    data.Run("begin data; dimensions ntax=1 nchar=1; format datatype=mixed;");
    EXPECT_EQ(data.error, "mixed is not a valid DATATYPE within a DATA block");
    // The accepted order, as a counterpart to the RESPECTCASE rows above: the setting comes first
    // and the symbol after it.
    EXPECT_EQ(charactersError(" dimensions nchar=2; format respectcase missing=?; end;"), "");

    // Only symbols that are new count against the room: 72 for DNA.
    std::string many;
    // Collects 73 distinct characters, one more than the room. In ASCII the run goes from '!' to
    // 'n', 78 characters, less A, C, G, T and the double quote, which would close the list.
    // RESPECTCASE is needed in the checks below, as otherwise a, c and g would be repeats of DNA's
    // own symbols and not count as new.
    for (char c = '!'; many.size() < 73; ++c)
        if (std::string("ACGT\"").find(c) == std::string::npos) many += c;
    EXPECT_EQ(charactersError(" dimensions nchar=2; format datatype=dna respectcase symbols=\"" +
                              many + "\";"),
              "SYMBOLS defines 73 new states but only 72 new states allowed for this DATATYPE");
    // Dropping the first character leaves 72 new symbols. Adding ACGT brings the list to 76
    // characters, yet it is accepted because those four already belong to DNA.
    EXPECT_EQ(charactersError(" dimensions nchar=2; format datatype=dna respectcase symbols=\"" +
                              many.substr(1) + "ACGT\"; end;"),
              "");
    // Continuous data passes at FORMAT; it is the MATRIX command that refuses it, as a case of the
    // next test shows.
    EXPECT_EQ(charactersError(" dimensions nchar=2; format datatype=continuous; end;"), "");
}

// Covers the counts given in DIMENSIONS, the taxon labels that NEWTAXA calls for, and the order of
// commands around MATRIX.
TEST(NxsCharactersBlock, DimensionsAndTaxlabels) {
    // 2147483648 is one more than the largest signed 32-bit integer, and the long NTAX value
    // overflows 64 bits as well; both must be reported as too large instead of wrapping round.
    // With ntax=1 the matrix is complete after row a, so b is found where the ';' should be.
    // DIMENSIONS and FORMAT are refused once a matrix has been read, even though they would be
    // valid earlier in the block.
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {" dimensions ntax=5 nchar=10;",
         "NTAX in CHARACTERS block must be less than or equal to NTAX in TAXA block\nNote: one "
         "circumstance that can cause this error is \nforgetting to specify NTAX in DIMENSIONS "
         "command when \na TAXA block has not been provided"},
        {" dimensions ntax 3;",
         "Expecting '=' after NTAX in DIMENSIONS command, but found 3 instead"},
        {" dimensions nchar=0;", "NCHAR must be a number greater than 0"},
        {" dimensions nchar=-4;", "NCHAR must be a number greater than 0"},
        {" dimensions nchar=x;", "NCHAR must be a number greater than 0"},
        {" dimensions nchar=2147483648;", "NCHAR is too large (2147483648 was specified)"},
        {" dimensions newtaxa ntax=99999999999999999999999;",
         "NTAX is too large (99999999999999999999999 was specified)"},
        {" dimensions ntax=2", "Unexpected end of file encountered"},
        {" taxlabels x;",
         "NEWTAXA must have been specified in DIMENSIONS command to use the TAXLABELS command in "
         "a CHARACTERS block"},
        {" dimensions newtaxa ntax=2 nchar=1; taxlabels x y z;",
         "Number of taxon labels exceeds NTAX specified in DIMENSIONS command"},
        {" dimensions newtaxa ntax=3 nchar=1; taxlabels x y;",
         "Number of taxon labels is less than NTAX specified in DIMENSIONS command"},
        {" dimensions ntax=1 nchar=2; matrix a 01 b 01;",
         "Expecting ';' at the end of the MATRIX command; found b instead"},
        {" dimensions ntax=2; matrix a A b A;",
         "NCHAR must be specified in the DIMENSIONS command before the MATRIX command"},
        {" dimensions newtaxa ntax=2 nchar=1; format nolabels; matrix A C;",
         "NEWTAXA was specified but the taxa have no labels: give them in a TAXLABELS command, or "
         "begin each row of a matrix that is not transposed with its label"},
        {" dimensions nchar=1; format datatype=continuous; matrix a 1.5;",
         "Sorry, continuous character matrices have not yet been implemented"},
        {" dimensions nchar=1; matrix a 0 b 1 c 0 d 1; dimensions nchar=5;",
         "The DIMENSIONS command must come before the MATRIX command"},
        {" dimensions nchar=1; matrix a 0 b 1 c 0 d 1; format datatype=dna;",
         "The FORMAT command must come before the MATRIX command"},
        {"", "Unexpected end of file encountered"},
        {" foo bar", "Unexpected end of file encountered"},
        {" end", "Expecting ';' to terminate the END or ENDBLOCK command, but found  instead"},
    };
    for (const auto& c : cases) EXPECT_EQ(charactersError(c.body), c.error) << c.body;
    // Needs its own reader because charactersError writes the ';' after the block name itself.
    TestReader noSemicolon;
    noSemicolon.Run(kTaxa + "begin characters dimensions nchar=1; end;");
    EXPECT_EQ(noSemicolon.error,
              "Expecting ';' after CHARACTERS block name, but found dimensions instead");

    // NEWTAXA empties the taxa block, whose labels then come from this block.
    TestReader r;
    // Five taxa would exceed the four of the TAXA block, so this passes only because NEWTAXA is
    // given. The matrix rows use the new labels.
    ASSERT_TRUE(r.Run(kTaxa + "begin characters; dimensions newtaxa ntax=5 nchar=1;"
                              "taxlabels v w x y z; matrix v 0 w 1 x 0 y 1 z 0; end;"))
        << r.error;
    // Five and not nine: the labels a to d are gone rather than extended.
    EXPECT_EQ(r.taxa.GetNumTaxonLabels(), 5u);
    // The index counts from zero, so 4 is the fifth label.
    EXPECT_EQ(r.characters.GetTaxonLabel(4), "z");
    EXPECT_EQ(r.characters.GetNTax(), 5u);
    EXPECT_EQ(r.characters.GetNTaxTotal(), 5u);
}

// Covers CHARSTATELABELS, CHARLABELS and STATELABELS, including entries left out. Character
// numbers in the text count from one, while the label getters count from zero.
TEST(NxsCharactersBlock, CharacterAndStateLabels) {
    TestReader r;
    ASSERT_TRUE(r.Run(kTaxa + "begin characters; dimensions nchar=3;"
                              "charstatelabels 1 a/x y, 3 c; end;"))
        << r.error;
    // Refers to the reader's own block, so the same reference shows the outcome of each later Run
    // in this test.
    const NxsCharactersBlock& b = r.characters;
    EXPECT_EQ(b.GetCharLabel(0), "a");
    // A character that CHARSTATELABELS skips gets a single space as its label, not an empty
    // string.
    EXPECT_EQ(b.GetCharLabel(1), " ");
    EXPECT_EQ(b.GetCharLabel(2), "c");
    EXPECT_EQ(b.GetStateLabels(0), (NxsStringVector{"x", "y"}));
    EXPECT_TRUE(b.GetStateLabels(2).empty());
    // The lookups return a number counted from one, which leaves 0 free to mean "not found". They
    // distinguish case: "c" is character 3, "C" is unknown.
    EXPECT_EQ(r.characters.CharLabelToNumber("c"), 3u);
    EXPECT_EQ(r.characters.CharLabelToNumber("C"), 0u);
    EXPECT_EQ(r.characters.TaxonLabelToNumber("c"), 3u);
    EXPECT_EQ(r.characters.TaxonLabelToNumber("e"), 0u);

    // Entries without a character label, as programs write for morphological data.
    ASSERT_TRUE(r.Run(kTaxa + "begin characters; dimensions nchar=3;"
                              "charstatelabels 1 / absent present, 2, 3 'third one' / no yes;"
                              "end;"))
        << r.error;
    // The label "a" of the first run must not survive: character 1 now has states but no label,
    // which again reads as a single space.
    EXPECT_EQ(b.GetCharLabel(0), " ");
    EXPECT_EQ(b.GetStateLabels(0), (NxsStringVector{"absent", "present"}));
    EXPECT_EQ(b.GetCharLabel(2), "third one");
    EXPECT_EQ(b.GetStateLabels(2), (NxsStringVector{"no", "yes"}));

    ASSERT_TRUE(r.Run(kTaxa + "begin characters; dimensions nchar=3; charlabels one two;"
                              "end;"))
        << r.error;
    EXPECT_EQ(b.GetCharLabel(1), "two");
    // CHARLABELS may name fewer characters than NCHAR. The ones left over give an empty string,
    // unlike the single space of CHARSTATELABELS.
    EXPECT_EQ(b.GetCharLabel(2), "");

    // STATELABELS alone: the characters get generic labels at END.
    ASSERT_TRUE(r.Run(kTaxa + "begin characters; dimensions nchar=3;"
                              "statelabels 3 low high, 1 off on; end;"))
        << r.error;
    // The generic label carries the number counted from one, so index 0 is "Character 1".
    EXPECT_EQ(b.GetCharLabel(0), "Character 1");
    EXPECT_EQ(b.GetCharLabel(2), "Character 3");
    // STATELABELS takes its entries in any order: 3 came before 1 in the text, and each list still
    // went to its own character.
    EXPECT_EQ(b.GetStateLabels(2), (NxsStringVector{"low", "high"}));
    EXPECT_EQ(b.GetStateLabels(0), (NxsStringVector{"off", "on"}));

    // CHARSTATELABELS needs rising numbers, so "2 b, 1 a" fails at 1 although 1 lies within the
    // range. In "1 a b" the second word has no '/' before it, so it is not taken as a state and a
    // comma or semicolon is expected. The numbers start at one, which makes 0 invalid for
    // STATELABELS.
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {" dimensions nchar=3; charstatelabels 2 b, 1 a;",
         "Invalid character number (1) found in CHARSTATELABELS command (either out of range or "
         "not interpretable as an integer)"},
        {" dimensions nchar=3; charstatelabels 4 d;",
         "Invalid character number (4) found in CHARSTATELABELS command (either out of range or "
         "not interpretable as an integer)"},
        {" dimensions nchar=3; charstatelabels x d;",
         "Invalid character number (x) found in CHARSTATELABELS command (either out of range or "
         "not interpretable as an integer)"},
        {" dimensions nchar=3; charstatelabels 1 a b;",
         "Expecting a comma or semicolon here, but found (b) instead"},
        {" dimensions nchar=2; charlabels a b c;",
         "Number of character labels exceeds NCHAR specified in DIMENSIONS command"},
        {" dimensions nchar=2; statelabels 0 a;",
         "Invalid character number (0) found in STATELABELS command (either out of range or not "
         "interpretable as an integer)"},
        {" dimensions nchar=2; statelabels 1 a", "Unexpected end of file encountered"},
    };
    for (const auto& c : cases) EXPECT_EQ(charactersError(c.body), c.error) << c.body;
}

// Compares a complete report in one piece, so the order of its sections and their spacing are
// fixed here too.
TEST(NxsCharactersBlock, ReportOfAWholeBlock) {
    TestReader r;
    ASSERT_TRUE(r.Run(TaxaBlock("a bb c") + "begin characters; dimensions nchar=4;"
                                            "format datatype=dna gap=- missing=? matchchar=.;"
                                            "charlabels one two;"
                                            "matrix a AC-? bb (AG){CT}.. c ..T-; end;"))
        << r.error;
    NxsCharactersBlock& b = r.characters;
    // Both calls count from zero, while the report counts from one: index 1 appears as excluded
    // character 2 and index 2 as deleted taxon 3.
    b.ExcludeCharacter(1);
    b.DeleteTaxon(2);
    // Excluded characters and deleted taxa still appear in the data matrix. A match character is
    // written out as the state of the first row in the same column: ".." in row bb becomes "-?",
    // and "..T-" in row c becomes "ACT-". Labels are padded to the longest one plus five spaces,
    // here seven columns.
    EXPECT_EQ(r.Report(b), "\nCHARACTERS block contains 3 taxa and 4 characters\n"
                           "  Data type is \"DNA\"\n"
                           "  Ignoring case\n"
                           "  Data matrix entries are expected to be single symbols\n"
                           "  Taxon labels are expected on left side of matrix\n"
                           "  Character and character state labels:\n"
                           "\t1\tone\n"
                           "\t2\ttwo\n"
                           "\t3\t(no label provided for this character)\n"
                           "\t4\t(no label provided for this character)\n"
                           "  Matrix neither transposed nor interleaved\n"
                           "  Missing data symbol is '?'\n"
                           "  Match character is '.'\n"
                           "  Gap character specified is '-'\n"
                           "  Valid symbols are: ACGT\n"
                           "  Equate macros in effect:\n"
                           "    B = {CGT}\n    D = {AGT}\n    H = {ACT}\n    K = {GT}\n"
                           "    M = {AC}\n    N = {ACGT}\n    R = {AG}\n    S = {CG}\n"
                           "    V = {ACG}\n    W = {AT}\n    X = {ACGT}\n    Y = {CT}\n"
                           "  No characters were eliminated\n"
                           "  The following characters have been excluded:\n"
                           "    2\n"
                           "  The following taxa have been deleted:\n"
                           "    3\n"
                           "  Data matrix:\n"
                           "    a      AC-?\n"
                           "    bb     (AG){CT}-?\n"
                           "    c      ACT-\n");

    std::ostringstream shown;
    // With true, cells that match the first row are shown as the match character instead of being
    // written out, so rows bb and c look as they did in the input. The empty last argument drops
    // the indent that the report puts before each row.
    b.DebugShowMatrix(shown, true, "");
    EXPECT_EQ(shown.str(), "a      AC-?\nbb     (AG){CT}..\nc      ..T-\n");
}

// Covers the wording for none and for one, and a matrix whose cells are state names instead of
// single symbols.
TEST(NxsCharactersBlock, ReportOfTokensAndEmptyBlocks) {
    TestReader r;
    // No text has been read yet. The expected opening, with its leading newline, is 52 characters
    // long; the number must change along with the text.
    EXPECT_EQ(r.Report(r.characters).substr(0, 52),
              "\nCHARACTERS block contains no taxa and no characters");

    // With NOLABELS the rows go to the taxa in order, so the first cell belongs to a and the
    // bracketed one to b. The cells are matched against the state labels red and green, which
    // therefore have to come before the matrix.
    ASSERT_TRUE(r.Run(TaxaBlock("a b") +
                      "begin characters; dimensions nchar=1; format tokens nolabels;"
                      "charstatelabels 1 colour / red green; matrix green (red green); end;"))
        << r.error;
    const std::string report = r.Report(r.characters);
    EXPECT_NE(report.find("contains 2 taxa and one character\n"), std::string::npos);
    EXPECT_NE(report.find("  Multicharacter tokens allowed in data matrix\n"
                          "  No labels are expected on left side of matrix\n"
                          "  Character and character state labels:\n"
                          "\t1\tcolour\n\t\tred\n\t\tgreen\n"),
              std::string::npos);
    // Each token is written after two spaces, also inside the brackets, so names of several
    // letters stay apart.
    EXPECT_NE(report.find("    a       green\n    b       (  red  green)\n"), std::string::npos)
        << report;
}

// Characters removed by ELIMINATE are parsed and checked but take no place in the stored matrix,
// which separates a character's original number from its position among the stored ones.
TEST(NxsCharactersBlock, EliminatedCharactersAreReadButNotStored) {
    NxsTaxaBlock taxa;
    taxa.AddTaxonLabel("a");
    taxa.AddTaxonLabel("b");
    // Runs the same data in both layouts; the results below must not depend on which one was read.
    for (const char* format : {"datatype=dna", "datatype=dna transpose"}) {
        NxsCharactersBlock b(&taxa, nullptr);
        // In the transposed form each row is a character holding the states of a and then b.
        // Reading down the columns of AC, CG, GT, TA, AC gives ACGTA for a and CGTAC for b, the
        // same as the plain matrix.
        const std::string matrix = std::string(format).find("transpose") != std::string::npos
                                       ? "matrix one AC two CG three GT four TA five AC;"
                                       : "matrix a ACGTA b CGTAC;";
        // The text starts with the ';' that follows a block name, because the block is read here
        // without its BEGIN line.
        ASSERT_EQ(readBlock(b, std::string("; dimensions nchar=5; format ") + format +
                                   "; eliminate 2-3; charlabels one two three four five; " +
                                   matrix + " end;"),
                  "")
            << format;
        // Stops the test on a wrong count, as the checks below index the three stored positions.
        ASSERT_EQ(b.GetNChar(), 3u);
        EXPECT_EQ(b.GetNCharTotal(), 5u);
        // Takes a stored position from zero and returns the original number from one: positions 0,
        // 1 and 2 hold characters 1, 4 and 5.
        EXPECT_EQ(b.GetOrigCharNumber(0), 1u);
        EXPECT_EQ(b.GetOrigCharNumber(1), 4u);
        EXPECT_EQ(b.GetOrigCharNumber(2), 5u);
        // The opposite direction: takes the original index from zero. Index 1 is the eliminated
        // character 2 and has no position, while index 3, character 4, sits at position 1.
        EXPECT_EQ(b.GetCharPos(1), NxsCharactersBlock::kNoPosition);
        EXPECT_EQ(b.GetCharPos(3), 1u);
        EXPECT_TRUE(b.IsEliminated(2));
        // Labels are fetched by stored position, so position 1 gives the label of character 4.
        EXPECT_EQ(b.GetCharLabel(1), "four");
        std::ostringstream rows;
        b.DebugShowMatrix(rows, false, "");
        // ACGTA without its second and third states is ATA, and CGTAC becomes CAC.
        EXPECT_EQ(rows.str(), "a     ATA\nb     CAC\n") << format;

        // An eliminated character is passed over by exclusion.
        EXPECT_EQ(b.ApplyExset({1, 3}), 1u);
        // The return value counts characters whose state changed, so repeating the same set gives
        // 0.
        EXPECT_EQ(b.ApplyExset({1, 3}), 0u);
        // The set holds original indices, but this query takes a stored position: original index 3
        // is position 1.
        EXPECT_FALSE(b.IsActiveChar(1));
        EXPECT_EQ(b.GetNumActiveChar(), 2u);
        std::ostringstream report;
        b.Report(report);
        // Eliminated characters are listed by original number. The excluded one, original
        // character 4, is listed as 2, its place among the stored characters.
        EXPECT_NE(report.str().find("  The following characters were eliminated:\n    2\n    3\n"
                                    "  The following characters have been excluded:\n    2\n"),
                  std::string::npos)
            << report.str();
    }

    // The cells of an eliminated character are checked like any other.
    NxsCharactersBlock b(&taxa, nullptr);
    // The Z stands in column 2, which is eliminated, and is still rejected. The message gives the
    // original character number.
    EXPECT_EQ(readBlock(b, "; dimensions nchar=3; format datatype=dna; eliminate 2; matrix a AZA b "
                           "CCC;"),
              "State specified (Z) for taxon 1, character 2, not found in list of valid symbols");
}

// ELIMINATE needs NCHAR, may appear once, and must come before any labels and the matrix;
// DIMENSIONS may not follow it.
TEST(NxsCharactersBlock, EliminateErrorsChangeNothing) {
    NxsTaxaBlock taxa;
    taxa.AddTaxonLabel("a");
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"; eliminate 1;", "NCHAR must be specified before the ELIMINATE command"},
        {"; dimensions nchar=3; eliminate 4;",
         "Character number out of range (or range incorrectly specified) in set specification: "
         "character 4 is out of range 1-3"},
        {"; dimensions nchar=3; charlabels x y z; eliminate 2;",
         "The ELIMINATE command must appear before character\n(or character state) labels are "
         "specified"},
        {"; dimensions nchar=3; eliminate 1; eliminate 2;",
         "Only one ELIMINATE command is allowed, and it must appear before the MATRIX command"},
        {"; dimensions nchar=3; format datatype=dna; matrix a ACG; eliminate 2;",
         "Only one ELIMINATE command is allowed, and it must appear before the MATRIX command"},
        {"; dimensions nchar=3; eliminate 2; dimensions nchar=2;",
         "The DIMENSIONS command must come before the ELIMINATE command"},
    };
    for (const auto& c : cases) {
        NxsCharactersBlock b(&taxa, nullptr);
        EXPECT_EQ(readBlock(b, c.body), c.error) << c.body;
    }
    // A failing set leaves the earlier elimination as it was.
    NxsCharactersBlock b(&taxa, nullptr);
    // The second command breaks two rules, being a repeat and naming character 9 of 3, so only the
    // presence of an error is checked and not its wording.
    EXPECT_NE(readBlock(b, "; dimensions nchar=3; eliminate 1; eliminate 9;"), "");
    EXPECT_TRUE(b.IsEliminated(0));
    // Three characters less the one from the first ELIMINATE.
    EXPECT_EQ(b.GetNChar(), 2u);
}

// Covers switching characters and taxa off and on, by set and one at a time. The set calls return
// how many entries really changed; members that are out of range, have no row or are already in
// the wanted state are passed over.
TEST(NxsCharactersBlock, ExclusionAndDeletion) {
    TestReader r;
    ASSERT_TRUE(r.Run(TaxaBlock("a b c dddd") +
                      "begin characters; dimensions ntax=2 nchar=4; format datatype=dna;"
                      "matrix a ACGT b ACGT; end;"))
        << r.error;
    NxsCharactersBlock& b = r.characters;
    // Maps an index in the TAXA block to a row of the matrix. Only a and b have rows, so c at
    // index 2 has no position.
    EXPECT_EQ(b.GetTaxPos(1), 1u);
    EXPECT_EQ(b.GetTaxPos(2), NxsCharactersBlock::kNoPosition);
    // Index 9 lies beyond the four characters and is skipped, so two changes are counted.
    EXPECT_EQ(b.ApplyExset({0, 2, 9}), 2u);
    EXPECT_EQ(b.ApplyExset({0, 2}), 0u);
    EXPECT_EQ(b.GetNumActiveChar(), 2u);
    // Character 0 was excluded and comes back; character 1 was active already and does not count.
    EXPECT_EQ(b.ApplyIncludeset({0, 1}), 1u);
    EXPECT_TRUE(b.IsActiveChar(0));
    EXPECT_FALSE(b.IsActiveChar(2));
    // Taxa 3 and 4 have no row in this matrix.
    EXPECT_EQ(b.ApplyDelset({1, 2, 3}), 1u);
    EXPECT_EQ(b.GetNumActiveTaxa(), 1u);
    EXPECT_FALSE(b.IsActiveTaxon(1));
    // Only taxon 1 changes: taxon 0 was never deleted and taxon 3 has no row.
    EXPECT_EQ(b.ApplyRestoreset({0, 1, 3}), 1u);
    EXPECT_EQ(b.GetNumActiveTaxa(), 2u);
    b.DeleteTaxon(0);
    b.IncludeCharacter(2);
    EXPECT_FALSE(b.IsActiveTaxon(0));
    // Character 2 was the last one still excluded, so all four are active again.
    EXPECT_EQ(b.GetNumActiveChar(), 4u);
    b.RestoreTaxon(0);
    b.ExcludeCharacter(3);
    EXPECT_EQ(b.GetNumActiveTaxa(), 2u);
    EXPECT_EQ(b.GetNumActiveChar(), 3u);
    // The report pads to the longest label of all four taxa but lists the two rows only.
    EXPECT_NE(r.Report(b).find("  Data matrix:\n    a        ACGT\n    b        ACGT\n"),
              std::string::npos);

    // A new matrix makes everything active again; a block without one applies nothing.
    ASSERT_TRUE(r.Run("begin characters; dimensions ntax=2 nchar=4; format datatype=dna;"
                      "matrix a ACGT b ACGT; end;"))
        << r.error;
    // Character 3 was excluded before this run. The text has no TAXA block, so its rows a and b
    // are matched against the taxa left in the reader by the first run.
    EXPECT_EQ(b.GetNumActiveChar(), 4u);
    // The taxa exist here but no matrix was read, so there is nothing to switch off and both calls
    // must return 0.
    NxsCharactersBlock empty(&r.taxa, nullptr);
    EXPECT_EQ(empty.ApplyExset({0}), 0u);
    EXPECT_EQ(empty.ApplyDelset({0}), 0u);
}

} // namespace
} // namespace loxa::nexus
