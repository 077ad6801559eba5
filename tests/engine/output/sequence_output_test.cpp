/*
 * Writes small alignments and their consensus in NEXUS, PHYLIP, strict PHYLIP and FASTA and
 * compares the text with what each format requires. A test describes its data as an AlignmentText,
 * builds an analysis from it and captures the stream output as a string through Written. Row and
 * Digits build the expected lines, both placing the first symbol after 30 characters. The tests go
 * from the NEXUS header through labels, cells of several states and block lengths to the
 * consensus, which has no PHYLIP form.
 */
#include "engine/output/sequence_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/util/internal_error.h"
#include "tests/engine/core/analysis_builder.h"
#include "tests/engine/written.h"

namespace loxa::engine {
namespace {

/// @p label padded to the 30 characters after which the symbols begin.
std::string Row(const std::string& label, const std::string& symbols) {
    // The label may have at most 30 characters, because the subtraction is unsigned and would wrap
    // around to a huge count. The cut labels have 28, and the quoted consensus label has 20.
    return label + std::string(30 - label.size(), ' ') + symbols + "\n";
}

/// A line of position numbers as a NEXUS comment above the symbols.
std::string Digits(const std::string& digits) {
    // 28 spaces and "[ " make the same 30 characters as in Row, so each digit stands above its
    // symbol.
    return std::string(28, ' ') + "[ " + digits + "]\n";
}

TEST(SequenceOutput, NexusHeaderDescribesTheData) {
    const std::string protein = "ACDEFGHIKLMNPQRSTVWY*";
    // The full symbol list of the protein type, for which the header below needs no SYMBOLS entry.
    struct Case {
        DataTypesEnum type;
        std::string symbols;
        char gap;
        char missing;
        unsigned gapMode;
        char missingGiven;
        std::string format;
    };
    // SYMBOLS appears for standard data and when the list differs from that of the type, as with
    // ACGTX. RESPECTCASE appears when case alone separates two characters, be it two symbols
    // (aAbB) or a symbol and the missing character (a and A). A missing character that was given
    // replaces that of the data, and GAP is left out when there is no gap symbol or gaps count as
    // missing.
    const Case cases[] = {
        {DataTypesEnum::dna, "ACGT", '-', '?', 0, 0, "DATATYPE=DNA INTERLEAVE MISSING=? GAP=-"},
        {DataTypesEnum::dna, "ACGT", 0, '?', 0, 0, "DATATYPE=DNA INTERLEAVE MISSING=?"},
        {DataTypesEnum::dna, "ACGT", 0, 0, 0, 0, "DATATYPE=DNA INTERLEAVE"},
        {DataTypesEnum::dna, "ACGT", '-', '?', 1, 0, "DATATYPE=DNA INTERLEAVE MISSING=?"},
        {DataTypesEnum::dna, "ACGT", '-', '?', 0, 'N', "DATATYPE=DNA INTERLEAVE MISSING=N GAP=-"},
        {DataTypesEnum::dna, "ACGTX", '-', '?', 0, 0,
         "DATATYPE=DNA SYMBOLS=\"ACGTX\" INTERLEAVE MISSING=? GAP=-"},
        {DataTypesEnum::rna, "ACGU", '-', '?', 0, 0, "DATATYPE=RNA INTERLEAVE MISSING=? GAP=-"},
        {DataTypesEnum::nucleotide, "ACGT", '.', 'N', 0, 0,
         "DATATYPE=NUCLEOTIDE INTERLEAVE MISSING=N GAP=."},
        {DataTypesEnum::protein, protein, '-', '?', 0, 0,
         "DATATYPE=PROTEIN INTERLEAVE MISSING=? GAP=-"},
        {DataTypesEnum::standard, "01", '-', '?', 0, 0,
         "DATATYPE=STANDARD SYMBOLS=\"01\" INTERLEAVE MISSING=? GAP=-"},
        {DataTypesEnum::standard, "aAbB", 0, '?', 0, 0,
         "DATATYPE=STANDARD RESPECTCASE SYMBOLS=\"aAbB\" INTERLEAVE MISSING=?"},
        {DataTypesEnum::standard, "01", 0, 'n', 0, 'N',
         "DATATYPE=STANDARD SYMBOLS=\"01\" INTERLEAVE MISSING=N"},
        {DataTypesEnum::standard, "a", '-', 'A', 0, 0,
         "DATATYPE=STANDARD RESPECTCASE SYMBOLS=\"a\" INTERLEAVE MISSING=A GAP=-"},
        {DataTypesEnum::continuous, "01", 0, '?', 0, 0,
         "DATATYPE=STANDARD SYMBOLS=\"01\" INTERLEAVE MISSING=?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Empty rows give NCHAR=0: the header depends on the symbols and parameters, not on any
        // cell.
        AlignmentText text{{"a", "b"}, {"", ""}};
        text.parameters.gapMode = c.gapMode ? GapMode::missing : GapMode::newState;
        text.symbols = c.symbols;
        text.gap = c.gap;
        text.missing = c.missing;
        text.type = c.type;
        BuiltAnalysis a(text);
        EXPECT_EQ(Written([&](std::ostream& os) {
                      // NTAX is the 7 passed here, not the two taxa of the analysis, so a caller
                      // can announce another number of rows than the data have.
                      Output_nexusCharBlockHeader(os, *a, 7, c.missingGiven, 0);
                  }),
                  "#NEXUS\n\nBEGIN DATA;\n   DIMENSIONS NTAX=7   NCHAR=0;\n     FORMAT  " +
                      c.format + ";\n");
    }
}

/// Four taxa, ten positions with original numbers that jump: the labels need quotes, are too
/// long, or become equal when cut.
AlignmentText FourTaxa() {
    AlignmentText text{
        {"Alpha", "it's-a", "abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz01XY"},
        {"ACGTACGTAC", "AC-?ACGTAA", "GGGGCCCCTT", "TTTTAAAA--"}};
    // The numbers have one, two and three digits, so blocks of four positions need one, two and
    // three rows of digits.
    text.positionNumbers = {1, 2, 5, 9, 10, 11, 12, 98, 99, 105};
    return text;
}

TEST(SequenceOutput, AlignmentAsNexus) {
    BuiltAnalysis a(FourTaxa());
    const std::string cut = "abcdefghijklmnopqrstuvwxyz01";
    // The third and fourth label agree in their first 28 characters. The third keeps the cut form;
    // the fourth gives up its last two characters for "_1" and so stays within 28.
    const std::string renamed = "abcdefghijklmnopqrstuvwxyz_1";
    // The blocks hold the numbers 1 2 5 9, then 10 11 12 98, then 99 105. An empty line separates
    // the blocks, but the last one is followed directly by the semicolon that ends the matrix.
    const std::string expected =
        "#NEXUS\n\nBEGIN DATA;\n   DIMENSIONS NTAX=4   NCHAR=10;\n"
        "     FORMAT  DATATYPE=DNA INTERLEAVE MISSING=? GAP=-;\n\nMatrix\n\n" +
        Digits("1259") + Row("Alpha", "ACGT") + Row("'it''s-a'", "AC-?") + Row(cut, "GGGG") +
        Row(renamed, "TTTT") + "\n" + Digits("1119") + Digits("0128") + Row("Alpha", "ACGT") +
        Row("'it''s-a'", "ACGT") + Row(cut, "CCCC") + Row(renamed, "AAAA") + "\n" + Digits(" 1") +
        Digits("90") + Digits("95") + Row("Alpha", "AC") + Row("'it''s-a'", "AA") + Row(cut, "TT") +
        Row(renamed, "--") + ";\nEND;\n";
    EXPECT_EQ(
        Written([&](std::ostream& os) { OutputAllSequences(os, *a, SequenceFormat::nexus, 4); }),
        expected);
}

TEST(SequenceOutput, AlignmentAsPhylipAndFasta) {
    BuiltAnalysis a(FourTaxa());
    const std::string cut = "abcdefghijklmnopqrstuvwxyz01";
    const std::string renamed = "abcdefghijklmnopqrstuvwxyz_1";
    // PHYLIP names the taxa in the first block only, without quotes and without position numbers,
    // and an empty line follows each block, the last included.
    EXPECT_EQ(
        Written([&](std::ostream& os) { OutputAllSequences(os, *a, SequenceFormat::phylip, 4); }),
        "   4   10\n" + Row("Alpha", "ACGT") + Row("it's-a", "AC-?") + Row(cut, "GGGG") +
            Row(renamed, "TTTT") + "\nACGT\nACGT\nCCCC\nAAAA\n\nAC\nAA\nTT\n--\n\n");
    // The block size 4 has no effect on FASTA: each sequence is a single line, and labels of 30
    // characters stay whole.
    EXPECT_EQ(
        Written([&](std::ostream& os) { OutputAllSequences(os, *a, SequenceFormat::fasta, 4); }),
        ">Alpha\nACGTACGTAC\n>it's-a\nAC-?ACGTAA\n>abcdefghijklmnopqrstuvwxyz0123\n"
        "GGGGCCCCTT\n>abcdefghijklmnopqrstuvwxyz01XY\nTTTTAAAA--\n");
    EXPECT_EQ(Written([&](std::ostream& os) { OutputSequence_fasta(os, *a, 1); }),
              ">it's-a\nAC-?ACGTAA\n");
    // Strict PHYLIP: names of exactly 10 characters, distinct, each sequence in one line.
    EXPECT_EQ(Written([&](std::ostream& os) {
                  OutputAllSequences(os, *a, SequenceFormat::phylipStrict, 4);
              }),
              "   4   10\nAlpha     ACGTACGTAC\nit's-a    AC-?ACGTAA\nabcdefghijGGGGCCCCTT\n"
              "abcdefgh_1TTTTAAAA--\n");

    // FASTA keeps whole labels, and makes them distinct and one word all the same.
    BuiltAnalysis b(AlignmentText{{"a\tb", "a_b"}, {"A", "C"}});
    EXPECT_EQ(
        Written([&](std::ostream& os) { OutputAllSequences(os, *b, SequenceFormat::fasta, 50); }),
        ">a_b\nA\n>a_b_1\nC\n");
}

TEST(SequenceOutput, CellsOfSeveralStates) {
    const std::string protein = "ACDEFGHIKLMNPQRSTVWY*";
    const std::string aminoAcids = protein.substr(0, 20);
    const struct {
        const char* what;
        DataTypesEnum type;
        std::string symbols;
        char missing;
        std::string row;
        std::string letters;
        unsigned unnamed;
        std::string nexus;
    } cases[] = {
        {"every set of bases has a code", DataTypesEnum::dna, "ACGT", '?',
         "{AG}{CT}{AC}{GT}{CG}{AT}{ACT}{CGT}{ACG}{AGT}{ACGT}", "RYMKSWHBVDN", 0, "RYMKSWHBVDN"},
        {"a polymorphism: its code in FASTA, itself in NEXUS", DataTypesEnum::dna, "ACGT", '?',
         "A(AG)?-", "AR?-", 0, "A(AG)?-"},
        {"RNA", DataTypesEnum::rna, "ACGU", '?', "{AU}{CGU}", "WB", 0, "WB"},
        {"missing data of an import", DataTypesEnum::dna, "ACGT", 'N', "AN{ACGT}", "A?N", 0, "A?N"},
        {"protein", DataTypesEnum::protein, protein, 'X', "{DN}{EQ}{" + aminoAcids + "}X{AC}",
         "BZX??", 1, "BZX?{AC}"},
        {"other symbols than those of the type", DataTypesEnum::dna, "ACGTZ", '?', "{AG}Z", "?Z", 1,
         "{AG}Z"},
        {"standard data", DataTypesEnum::standard, "012", '?', "0(01){12}", "0??", 2, "0(01){12}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both taxa get the same row, so the count returned for the whole alignment is twice that
        // of a row.
        AlignmentText text{{"a", "b"}, {c.row, c.row}};
        text.type = c.type;
        text.symbols = c.symbols;
        text.missing = c.missing;
        BuiltAnalysis a(text);
        unsigned unnamed = 0;
        EXPECT_EQ(Written([&](std::ostream& os) {
                      unnamed = OutputAllSequences(os, *a, SequenceFormat::fasta, 0);
                  }),
                  ">a\n" + c.letters + "\n>b\n" + c.letters + "\n");
        EXPECT_EQ(unnamed, 2 * c.unnamed);
        const std::string nexus = Written([&](std::ostream& os) {
            unnamed = OutputAllSequences(os, *a, SequenceFormat::nexus, 0);
        });
        // NEXUS can write a set out in full, so no cell loses its states and the count is zero.
        EXPECT_EQ(unnamed, 0u);
        EXPECT_NE(nexus.find("\n" + Row("a", c.nexus)), std::string::npos) << nexus;
        // Missing data are written as ? where the missing symbol is a residue code.
        const char missing =
            c.missing == '?' || c.type == DataTypesEnum::standard ? c.missing : '?';
        // The space after the symbol makes sure that exactly one character is declared, with the
        // GAP entry following.
        EXPECT_NE(nexus.find(std::string(" MISSING=") + missing + " "), std::string::npos) << nexus;
    }
}

TEST(SequenceOutput, BlocksOfFiftyPositions) {
    AlignmentText text{{"a", "b"}, {std::string(120, 'A'), std::string(120, 'C')}};
    BuiltAnalysis a(text);
    const auto lines = [](const std::string& s) {
        std::vector<std::string> out;
        std::istringstream in(s);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    // Per block: the length of each line after the empty line that begins it.
    const auto blocks = [&](const std::vector<std::string>& all, std::size_t from) {
        std::vector<std::vector<std::size_t>> out;
        for (std::size_t k = from; k < all.size(); ++k) {
            if (all[k].empty()) {
                out.emplace_back();
                continue;
            }
            // Lines before the first empty one belong to no block and are skipped. For PHYLIP
            // these are the labelled rows of the first block, which are checked on their own.
            if (!out.empty()) out.back().push_back(all[k].size());
        }
        return out;
    };

    const std::vector<std::string> nexus = lines(
        Written([&](std::ostream& os) { OutputAllSequences(os, *a, SequenceFormat::nexus, 50); }));
    ASSERT_EQ(nexus[6], "Matrix");
    // A number line has 30 + 50 + 1 characters with its closing bracket, a sequence row 80.
    // Positions 51 to 100 need three digit rows because of 100 alone. The last block has 20
    // positions, giving 51 and 50, and ends with the lines ";" and "END;" of 1 and 4 characters.
    const std::vector<std::vector<std::size_t>> expectedNexus = {
        {81, 81, 80, 80}, {81, 81, 81, 80, 80}, {51, 51, 51, 50, 50, 1, 4}};
    EXPECT_EQ(blocks(nexus, 7), expectedNexus);
    std::size_t headers = 0;
    // rfind with start 0 can match only at the beginning of the line, and the comparison adds 0 or
    // 1.
    for (const std::string& l : nexus) headers += l.rfind(std::string(28, ' ') + "[ ", 0) == 0;
    // Two, three and three digit rows for the three blocks.
    EXPECT_EQ(headers, 8u);
    // The first line of digits holds the tens: nine blanks, ten each of 1 to 4, and a 5 for
    // position 50. substr removes the line end, which getline has already taken from the actual
    // line.
    EXPECT_EQ(nexus[8], Digits("         1111111111222222222233333333334444444444"
                               "5")
                            .substr(0, 81));

    const std::vector<std::string> phylip = lines(
        Written([&](std::ostream& os) { OutputAllSequences(os, *a, SequenceFormat::phylip, 50); }));
    EXPECT_EQ(phylip[0], "   2   120");
    EXPECT_EQ(phylip[1], Row("a", std::string(50, 'A')).substr(0, 80));
    // Later blocks have no labels, so their lines are as long as their symbols, 50 and then 20.
    // The empty line after the last block opens a group that stays empty.
    const std::vector<std::vector<std::size_t>> expectedPhylip = {{50, 50}, {20, 20}, {}};
    EXPECT_EQ(blocks(phylip, 1), expectedPhylip);

    // Without a block size everything is one block.
    const std::vector<std::string> single = lines(
        Written([&](std::ostream& os) { OutputAllSequences(os, *a, SequenceFormat::phylip, 0); }));
    // The header, two rows and the closing empty line; each row has 30 characters of label and 120
    // symbols.
    ASSERT_EQ(single.size(), 4u);
    EXPECT_EQ(single[1].size(), 150u);
}

TEST(SequenceOutput, ConsensusSequence) {
    // Columns: a tie; A three times; A twice, G and missing; gaps only.
    AlignmentText text{{"a", "b", "c", "d"}, {"AAA-", "AAA-", "GAG-", "GG?-"}};
    // Three A among four taxa reach the threshold of 0.75 exactly, so the limit itself is enough.
    // The third column, with two A, falls short and becomes '?'; a column of gaps stays a gap.
    text.parameters.consensusThreshold = 0.75;
    BuiltAnalysis strict(text);
    EXPECT_EQ(Written([&](std::ostream& os) {
                  OutputConsensusSequence(os, *strict, SequenceFormat::fasta, 50);
              }),
              "> Consensus sequence\n?A?-\n");
    // At 0.5 the two A of the third column suffice. In the first column A and G both reach the
    // threshold, and the tie still gives '?'.
    text.parameters.consensusThreshold = 0.5;
    BuiltAnalysis a(text);
    EXPECT_EQ(Written([&](std::ostream& os) {
                  OutputConsensusSequence(os, *a, SequenceFormat::fasta, 50);
              }),
              "> Consensus sequence\n?AA-\n");
    EXPECT_EQ(Written([&](std::ostream& os) {
                  OutputConsensusSequence(os, *a, SequenceFormat::nexus, 3);
              }),
              "#NEXUS\n\nBEGIN DATA;\n   DIMENSIONS NTAX=1   NCHAR=4;\n"
              "     FORMAT  DATATYPE=DNA INTERLEAVE MISSING=? GAP=-;\n\nMatrix\n\n" +
                  Digits("123") + Row("'Consensus sequence'", "?AA") + "\n" + Digits("4") +
                  Row("'Consensus sequence'", "-") + ";\nEND;\n");

    // Without a missing symbol a position without consensus is '?', declared as missing.
    AlignmentText noMissing{{"a", "b"}, {"AC", "GC"}};
    // Zero stands for no missing symbol. The tie of A and G must still be written as something, so
    // the NEXUS header has to declare the '?' that the row contains.
    noMissing.missing = 0;
    BuiltAnalysis n(noMissing);
    EXPECT_EQ(Written([&](std::ostream& os) {
                  OutputConsensusSequence(os, *n, SequenceFormat::fasta, 50);
              }),
              "> Consensus sequence\n?C\n");
    const std::string nexus = Written(
        [&](std::ostream& os) { OutputConsensusSequence(os, *n, SequenceFormat::nexus, 50); });
    EXPECT_NE(nexus.find("FORMAT  DATATYPE=DNA INTERLEAVE MISSING=? GAP=-;\n"), std::string::npos);
}

TEST(SequenceOutput, ConsensusHasNoPhylipForm) {
    BuiltAnalysis a(AlignmentText{{"a", "b"}, {"A", "C"}});
    std::ostringstream os;
    EXPECT_THROW(OutputConsensusSequence(os, *a, SequenceFormat::phylip, 50), InternalError);
    EXPECT_THROW(OutputConsensusSequence(os, *a, SequenceFormat::phylipStrict, 50), InternalError);
    // The format is rejected before anything is written, so a failed call leaves no partial output
    // in the stream.
    EXPECT_EQ(os.str(), "");
}

} // namespace
} // namespace loxa::engine
