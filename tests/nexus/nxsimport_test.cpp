// Import of Clustal, FASTA and PHYLIP alignments into the DATA block, through the reader.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ios>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "nexus/nxsdatablock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxsreader.h"
#include "nexus/nxstoken.h"
#include "read_block.h"

namespace loxa::nexus {
namespace {

using Rows = std::vector<std::string>;

/// A reader with the engine's taxa and data blocks that imports text and keeps the error.
class Importer : public NxsReader {
public:
    // Declared before data, whose initializer takes the address of this member. Members are
    // destroyed in reverse order, so the taxa also outlive the block that points to them.
    NxsTaxaBlock taxa;
    NxsDataBlock data{&taxa, nullptr};
    std::string error;
    /// What the import wrote on the console, and what it left of the typed answers.
    std::string prompts;
    std::string rest;
    // Grows over the life of the object: Run clears error but not this list. A test that compares
    // the whole list therefore needs an Importer that has run once only.
    std::vector<std::string> notices;

    // Registers both blocks with the reader, which the NEXUS text passed to Execute further down
    // depends on as well. The pointers lead to members of this object, so they hold for as long as
    // the reader itself.
    Importer() {
        Add(&taxa);
        Add(&data);
    }

    /// Imports @p text as @p format; @p answers is what the user types. True without error.
    bool Run(const std::string& text, sourceFormatEnum format, const std::string& answers = "",
             std::optional<DataTypesEnum> type = dna) {
        // Stream and token last for this call only, and the token reads from the stream, so the
        // stream comes first. A test that needs a stream of its own, such as one that fails
        // midway, calls the other overload.
        std::istringstream in(text);
        NxsToken token(in);
        return Run(token, format, answers, type);
    }

    // Does the work for both overloads. The type defaults to DNA; std::nullopt leaves the choice
    // to the letters of the file. The result rests on error alone, so an import that ends without
    // a call to NexusError counts as successful. An exception from Import passes through, and
    // prompts and rest then keep their values from before the call.
    bool Run(NxsToken& token, sourceFormatEnum format, const std::string& answers = "",
             std::optional<DataTypesEnum> type = dna) {
        // Without this a good import after a failed one on the same object would still return
        // false.
        error.clear();
        std::istringstream console(answers);
        std::ostringstream out;
        // Has to come before Import, which takes the typed answers from console and writes its
        // questions to out. Both streams are locals, so each Run sets its own pair.
        data.SetImportConsole(console, out);
        ImportOptionsStruct options;
        options.datatype = type;
        options.kind = characters_kind;
        options.format = format;
        Import(token, options, true);
        prompts = out.str();
        // Stream buffer iterators take the characters as they are, blanks and line ends included,
        // and work even when the import has left the stream at its end or in a failed state. What
        // they collect shows exactly how far the import read into the answers.
        rest.assign(std::istreambuf_iterator<char>(console), {});
        return error.empty();
    }

    // Keeps the message and returns instead of throwing, so control goes back to the code that
    // reported the error. A second error would overwrite the first. The file positions are
    // dropped; a test can see a position only where the message text holds one.
    void NexusError(NxsString msg, file_pos, long, long) override { error = msg; }
    void NexusNotice(NxsString msg) override { notices.push_back(msg); }

    /// Each row as label + ":" + cells: ? missing, - gap, {..} a state set.
    Rows Matrix() const {
        Rows rows;
        // The internal representation of a state is used below as an index into this string, which
        // turns state numbers back into letters.
        const std::string symbols = data.GetSymbols();
        for (unsigned i = 0; i < data.GetNTax(); ++i) {
            std::string row = data.GetTaxonLabel(i) + ":";
            for (unsigned j = 0; j < data.GetNChar(); ++j) {
                const unsigned n = data.GetNumStates(i, j);
                // Gap and missing are asked about before the number of states is used, so that
                // only cells with real states reach the lookup in symbols.
                if (data.IsGapState(i, j)) {
                    row += '-';
                } else if (data.IsMissingState(i, j)) {
                    row += '?';
                } else if (n == 1) {
                    row += symbols[data.GetInternalRepresentation(i, j)];
                } else {
                    // An ambiguous cell is written with its states in the order in which the block
                    // numbers them. In a DNA matrix R has the two states A and G and becomes {AG},
                    // while N becomes {ACGT}.
                    row += '{';
                    for (unsigned k = 0; k < n; ++k)
                        row += symbols[data.GetInternalRepresentation(i, j, k)];
                    row += '}';
                }
            }
            rows.push_back(row);
        }
        return rows;
    }
};

// One file that must be refused: what labels the case in a failure message, text is the whole
// file, and error is the complete message, compared for equality and not as a part.
struct BadFile {
    const char* what;
    const char* text;
    const char* error;
};

/// Each file is refused with its error and leaves no matrix.
void ExpectRefused(sourceFormatEnum format, const char* answers,
                   std::initializer_list<BadFile> files) {
    for (const BadFile& f : files) {
        // A new reader for each file, so that neither an error nor a matrix from the previous one
        // can decide the result. Run is called without a type, so these files are read as DNA.
        Importer r;
        EXPECT_FALSE(r.Run(f.text, format, answers)) << f.what;
        EXPECT_EQ(r.error, f.error) << f.what;
        // A file may fail after many good cells have been read; this makes sure that no
        // half-filled matrix is left behind.
        EXPECT_FALSE(r.data.HasMatrix()) << f.what;
    }
}

// ---------------------------------------------------------------------------------------
// Clustal

/// Two blocks of 10 and 4 residues with counts at the line ends, conservation lines and
/// blank lines between the blocks.
const char* const kTwoBlocks = "CLUSTAL 2.1 multiple sequence alignment\n"
                               "\n"
                               "\n"
                               "seq1      ACGTACGTAC 10\n"
                               "seq2      ACGTACCTAC 10\n"
                               "          ****** ***\n"
                               "\n"
                               "seq1      GTAC 14\n"
                               "seq2      GTA- 13\n"
                               "          ***\n";

// The answers 2 and 14 fit the file: 10 residues in the first block and 4 in the second. The
// counts at the line ends and the conservation marks must not become cells. The last count of seq2
// is 13 although its row has 14 positions, since the gap is not counted, so a count cannot serve
// as a row length.
TEST(NxsImportClustal, ReadsTheInterleavedBlocksWithTheDimensionsAsked) {
    Importer r;
    ASSERT_TRUE(r.Run(kTwoBlocks, clustal_format, "2\n14\n")) << r.error;
    // The questions run together in one string because the typed line ends go to the input stream
    // and never appear in the output.
    EXPECT_EQ(r.prompts, "Please enter the number of taxa: "
                         "Please enter the number of character positions: ");
    EXPECT_EQ(r.Matrix(), (Rows{"seq1:ACGTACGTACGTAC", "seq2:ACGTACCTACGTA-"}));
    const NxsDataBlock& d = r.data;
    EXPECT_TRUE(d.HasMatrix());
    EXPECT_FALSE(d.IsEmpty());
    EXPECT_TRUE(d.IsUserSupplied());
    EXPECT_TRUE(d.IsInterleave());
    EXPECT_EQ(d.GetNTaxTotal(), 2u);
    EXPECT_EQ(d.GetNCharTotal(), 14u);
    EXPECT_EQ(d.GetDataType(), NxsCharactersBlock::dna);
    // N is reported as the missing symbol, yet an N in a DNA row is expected as the set {ACGT} and
    // not as ? in the cases below. In protein, X does come out as missing.
    EXPECT_EQ(d.GetMissingSymbol(), 'N');
    EXPECT_EQ(d.GetGapSymbol(), '-');
    EXPECT_EQ(r.taxa.GetNumTaxonLabels(), 2u);
}

// The title line may begin with a word other than CLUSTAL, as the ALIGN case shows, and labels may
// hold | and dots; an underscore in a label comes back as a blank. In the protein case the first
// row has 11 positions but the count 10, because of its gap, and the second answer has to be 11.
// In the last case two words of ten and a block of one add up to 21.
TEST(NxsImportClustal, FilesAsAlignmentProgramsWriteThem) {
    const struct {
        const char* what;
        std::string text;
        const char* answers;
        DataTypesEnum type;
        Rows rows;
    } cases[] = {
        {"two blocks, CRLF line ends",
         withCrLf(kTwoBlocks),
         "2 14\n",
         NxsReader::dna,
         {"seq1:ACGTACGTACGTAC", "seq2:ACGTACCTACGTA-"}},
        {"long names with | and ., underscores, lower case, no counts, no blank lines",
         "CLUSTAL O(1.2.4) multiple sequence alignment\n"
         "gi|1234|ref|NM_000518.5|  acgtnacg\n"
         "Homo.sapiens_x            ACGTRACG\n"
         "                          ****:* *\n"
         "gi|1234|ref|NM_000518.5|  tt\n"
         "Homo.sapiens_x            T-\n",
         "2 10",
         NxsReader::dna,
         {"gi|1234|ref|NM 000518.5|:ACGT{ACGT}ACGTT", "Homo.sapiens x:ACGT{AG}ACGT-"}},
        {"protein: X missing, - gap, B and Z equates, * the stop symbol",
         "ALIGN (3.8) multiple sequence alignment\n\n\n"
         "sp|P69905|HBA_HUMAN      MVLSPADK-TX 10\n"
         "sp|P01942|HBA_MOUSE      MVBSGEDKZN* 11\n"
         "                         **.*. **  \n",
         "2 11",
         NxsReader::protein,
         {"sp|P69905|HBA HUMAN:MVLSPADK-T?", "sp|P01942|HBA MOUSE:MV{DN}SGEDK{EQ}N*"}},
        {"words of ten residues, a one-word header",
         "CLUSTAL\n"
         "a ACGTACGTAC ACGTACGTAC 20\n"
         "b ACGTACGTAC ACGTACGTAA 20\n"
         "\n"
         "a A 21\n"
         "b C 21\n",
         "2 21",
         NxsReader::dna,
         {"a:ACGTACGTACACGTACGTACA", "b:ACGTACGTACACGTACGTAAC"}},
    };
    // EXPECT and not ASSERT, so that one failing case does not hide the others; the text in what
    // tells them apart.
    for (const auto& c : cases) {
        Importer r;
        EXPECT_TRUE(r.Run(c.text, clustal_format, c.answers, c.type)) << c.what << ": " << r.error;
        EXPECT_EQ(r.Matrix(), c.rows) << c.what;
    }
}

// Wrong answers show up as different errors, depending on where the reader stands when file and
// dimensions part. With 3 taxa it still wants a row of the first block when it meets seq1 again.
// With 1 taxon it expects seq1 to open the next block but finds seq2, which is not a stored label.
// With 20 positions the file ends after 14.
TEST(NxsImportClustal, DimensionsThatDoNotMatchTheFile) {
    const struct {
        const char* answers;
        // With 10 positions the first block fills the matrix, and seq1 of the second block is left
        // over. With 12 the second block needs two more cells: GT of GTAC completes the row of
        // seq1, and the remaining AC is then taken for a taxon label.
        const char* error;
    } cases[] = {
        {"3 14", "Data for this taxon (seq1) has already been saved"},
        {"1 14", "Could not find taxon named seq2 among stored taxon labels"},
        {"2 20", "Unexpected end of file encountered"},
        {"2 10", "The file holds more than the 2 taxa and 10 character positions entered: seq1 "
                 "follows the last position of the last taxon"},
        {"2 12", "Could not find taxon named AC among stored taxon labels"},
    };
    for (const auto& c : cases) {
        Importer r;
        EXPECT_FALSE(r.Run(kTwoBlocks, clustal_format, c.answers)) << c.answers;
        EXPECT_EQ(r.error, c.error) << c.answers;
        EXPECT_FALSE(r.data.HasMatrix()) << c.answers;
    }
    // With one block only, answers that leave out taxa would otherwise drop them unseen.
    Importer r;
    EXPECT_FALSE(r.Run("CLUSTAL\n\na AC\nb AC\nc AC\n", clustal_format, "2 2"));
    EXPECT_EQ(r.error, "The file holds more than the 2 taxa and 2 character positions entered: c "
                       "follows the last position of the last taxon");
}

// An answer is a word, and blank lines before it are skipped. Once the second number is read, or a
// word is refused, the remainder of that line is dropped and the next line stays unread. The upper
// bound 2147483647 is 2 to the power 31 less 1, so 3000000000 is refused and not wrapped round.
TEST(NxsImportClustal, AnswersThatAreNotCounts) {
    // Common start of the messages about the first answer. It ends in an opening quote, so each
    // case adds the rejected word and the closing quote.
    const std::string bad = "Import refused: the number of taxa must be a whole number from 1 to "
                            "2147483647, but \"";
    const struct {
        const char* answers;
        std::string error;
        const char* rest;
    } cases[] = {
        {"2 14 and more\nnext line", "", "next line"},
        {"  \n\n 2\n\n14\nnext", "", "next"},
        {"abc 14\nnext", bad + "abc\" was entered", "next"},
        {"0 14\n", bad + "0\" was entered", ""},
        {"-2 14\n", bad + "-2\" was entered", ""},
        {"2.5\n", bad + "2.5\" was entered", ""},
        {"3000000000\n", bad + "3000000000\" was entered", ""},
        {"2 x14\nnext",
         "Import refused: the number of character positions must be a whole number from 1 to "
         "2147483647, but \"x14\" was entered",
         "next"},
        {"", "Import refused: the input ended before the number of taxa was entered", ""},
        {"2",
         "Import refused: the input ended before the number of character positions was entered",
         ""},
    };
    for (const auto& c : cases) {
        Importer r;
        // The result is not checked here because the table mixes accepted and refused answers. An
        // empty error in the table stands for success, and the last check of the loop expects a
        // matrix in exactly those cases.
        r.Run(kTwoBlocks, clustal_format, c.answers);
        EXPECT_EQ(r.error, c.error) << c.answers;
        EXPECT_EQ(r.rest, c.rest) << c.answers;
        EXPECT_EQ(r.data.HasMatrix(), c.error.empty()) << c.answers;
    }
}

// The answers 2 and 6 fit the rows of six residues used here, so a refusal comes from the fault
// named in the case and not from the dimensions. A question mark is refused in Clustal although
// the FASTA and PHYLIP tests accept it as a missing cell. The garbage case runs into the end of
// the file and is not rejected for its first line.
TEST(NxsImportClustal, BadFiles) {
    ExpectRefused(
        clustal_format, "2 6",
        {
            {"empty", "", "The file to import is empty"},
            {"blanks only", " \n\n\t\n", "The file to import is empty"},
            {"header only", "CLUSTAL W (1.83) multiple sequence alignment\n",
             "Unexpected end of file encountered"},
            {"a row shorter than the first of its block", "CLUSTAL\n\nseq1 ACGTAC 6\nseq2 ACG 3\n",
             "Each line within an interleave page must comprise the same number of characters"},
            {"? is not the missing symbol", "CLUSTAL\n\nseq1 AC?TAC\nseq2 ACGTAC\n",
             "The character ? (taxon seq1, position 3) is not a residue code"},
            {"conservation marks followed by residues", "CLUSTAL\n\nseq1 ACGTAC\n** ACGTAC\n",
             "A line that begins with the conservation marks ** holds other characters; a taxon "
             "label cannot consist of the characters *, : and . alone"},
            {"garbage", "\x01\x02 binary \x7f\xff;;;\n(((\n", "Unexpected end of file encountered"},
        });
    // Needs a call of its own because the complete first row has ten residues. With 2 and 6 as
    // answers the row would not fit the dimensions, and the cut in the second row would not be
    // what is tested.
    ExpectRefused(clustal_format, "2 10",
                  {{"truncated in a row", "CLUSTAL\n\nseq1 ACGTACGTAC 10\nseq2 ACG",
                    "Unexpected end of file encountered"}});
    // An empty file is refused before anything is asked.
    Importer r;
    // Both answers must still be in the stream afterwards, down to the line end: the check for an
    // empty file comes before the first question.
    r.Run("", clustal_format, "2 6\n");
    EXPECT_EQ(r.prompts, "");
    EXPECT_EQ(r.rest, "2 6\n");
}

// ---------------------------------------------------------------------------------------
// FASTA

const char* const kFasta = "\n"
                           ">Homo_sapiens mitochondrion, 'complete' genome [Homo sapiens]\n"
                           "acgtacgt\n"
                           "ACGT\n"
                           "\n"
                           ">  Pan   troglodytes\n"
                           "ACG TAC GTA C-T\n"
                           "\n"
                           ">Gorilla\tgorilla\n"
                           "acgtacgtacg\n"
                           "?\n";

// When the first words of the headers differ, each one alone names its taxon: Pan after leading
// blanks, Gorilla before a tab, and Homo_sapiens with its underscore as a blank. Quotes and square
// brackets, which have a meaning in NEXUS, are plain text in a header. Blanks inside a sequence
// are dropped and wrapped lines joined, so each of the records comes to 12 cells, as 8 + 4, 12 and
// 11 + 1.
TEST(NxsImportFasta, ReadsWrappedRecordsWithTheirNames) {
    const Rows rows{"Homo sapiens:ACGTACGTACGT", "Pan:ACGTACGTAC-T", "Gorilla:ACGTACGTACG?"};
    // The same records must give the same matrix with either kind of line end; a carriage return
    // left in place would turn up in a name or as a cell.
    for (const std::string& text : {std::string(kFasta), withCrLf(kFasta)}) {
        Importer r;
        ASSERT_TRUE(r.Run(text, fasta_format)) << r.error;
        EXPECT_EQ(r.Matrix(), rows);
        EXPECT_EQ(r.prompts, "") << "nothing is asked";
        EXPECT_FALSE(r.data.IsInterleave());
        EXPECT_EQ(r.data.GetMissingSymbol(), 'N');
        EXPECT_EQ(r.taxa.GetNumTaxonLabels(), 3u);
    }

    Importer r;
    // The last record ends without a line end and must still be complete. B stands for D or N and
    // Z for E or Q, hence the two sets; X and ? both become missing, and lower case is read as
    // upper case.
    ASSERT_TRUE(r.Run(">p1 a protein\nMKV-X*\n>p2\nmkbz?a", fasta_format, "", NxsReader::protein))
        << r.error;
    EXPECT_EQ(r.Matrix(), (Rows{"p1:MKV-?*", "p2:MK{DN}{EQ}?A"}));
    EXPECT_EQ(r.data.GetDataType(), NxsCharactersBlock::protein);
    EXPECT_EQ(r.data.GetMissingSymbol(), 'X');
}

// Two records begin with Morelia, so first words would give two taxa the same label. The whole
// header is used instead, with the blanks at its end removed, and a tab or an underscore turned
// into a blank. Python_regius has a header of one word, which reads the same under both rules.
TEST(NxsImportFasta, RecordsWhoseNamesBeginAlikeAreNamedByTheirWholeHeaders) {
    Importer r;
    ASSERT_TRUE(r.Run(">Morelia viridis voucher A12, cytochrome b gene  \nACGT\n"
                      ">Morelia\tspilota voucher B7\nACGA\n"
                      ">Python_regius\nACGG\n",
                      fasta_format))
        << r.error;
    EXPECT_EQ(r.Matrix(), (Rows{"Morelia viridis voucher A12, cytochrome b gene:ACGT",
                                "Morelia spilota voucher B7:ACGA", "Python regius:ACGG"}));
}

// Lengths are compared with the first sequence after wrapped lines are joined: AC and G make 3
// against 4. Files of headers alone have equal lengths of 0 and need an error of their own. In the
// case of repeated headers, record 6 differs from records 2 and 4 only in its blanks and is not
// listed with them, so headers are compared as written. The files with a bad character have rows
// of equal length, which keeps the length error out of the way.
TEST(NxsImportFasta, BadFiles) {
    ExpectRefused(
        fasta_format, "",
        {
            {"rows of unequal length", ">a\nACGT\n>b long name\nAC\nG\n>c\nACGT\n",
             "The sequence of taxon b has 3 characters, but the first sequence (taxon a) has 4: "
             "the "
             "sequences of an alignment must all have the same length"},
            {"an empty record", ">a\nACGT\n>b\n>c\nACGT\n",
             "The sequence of taxon b has 0 characters, but the first sequence (taxon a) has 4: "
             "the "
             "sequences of an alignment must all have the same length"},
            {"empty", "", "The file to import is empty"},
            {"no header", "ACGT\nACGT\n",
             "Expecting '>' at the beginning of a FASTA file, but found ACGT instead"},
            {"garbage", "'unterminated\n\x01\x02",
             "Expecting '>' at the beginning of a FASTA file, but found unterminated\n\x01\x02 "
             "instead"},
            {"header without a name", ">a\nAC\n>  \nAC\n",
             "The FASTA header on line 3 holds no sequence name"},
            {"headers repeated", ">a\nAC\n>b x\nAC\n>a\nAG\n>b x\nAT\n>c\nAA\n>b  x \nAC\n>a\nAC\n",
             "The FASTA file holds records with the same header: a (records 1, 3 and 7); b x "
             "(records 2 and 4). Every sequence needs a name of its own: give each record a "
             "header that differs from the others."},
            {"headers only", ">a\n>b\n", "The file holds no residues"},
            {"a residue unknown", ">a\nACGT\n>b\nAC!T\n",
             "The character ! (taxon b, position 3) is not a residue code"},
            {"state sets are not FASTA", ">a\nA(C)G\n>b\nAACGG\n",
             "The character ( (taxon a, position 2) is not a residue code"},
        });
}

// ---------------------------------------------------------------------------------------
// PHYLIP

TEST(NxsImportPhylip, SequentialAndInterleavedWithStrictOrRelaxedNames) {
    const struct {
        const char* what;
        std::string text;
        Rows rows;
        // The layout the reader is expected to recognize. Most of these files say nothing about
        // it, so it has to follow from how the lines add up to the lengths in the header.
        bool interleaved;
    } cases[] = {
        {"sequential, relaxed names, wrapped",
         "3 12\n"
         "Homo_sapiens ACGTAC\n"
         "GTACGT\n"
         "Pan ACGTAC GTAC\n"
         "GT\n"
         "Gorilla\n"
         "acgtacgtac-?\n",
         {"Homo sapiens:ACGTACGTACGT", "Pan:ACGTACGTACGT", "Gorilla:ACGTACGTAC-?"},
         false},
        {"sequential, strict names with blanks and names of ten characters",
         " 3 12\n"
         "Homo sapieACGTACGTACGT\n"
         "Pan       ACGTAC GTACGT\n"
         "Gorilla   ACGTACGTAC\n"
         "GT\n",
         {"Homo sapie:ACGTACGTACGT", "Pan:ACGTACGTACGT", "Gorilla:ACGTACGTACGT"},
         false},
        {"interleaved, strict names, later blocks indented, options after the counts",
         "  3   12  I\n"
         "Homo sapieACGTA CGT\n"
         "Pan       ACGTA CGT\n"
         "Gorilla   ACGTA CGT\n"
         "\n"
         "          ACGT\n"
         "          ACGA\n"
         "          AC-?\n",
         {"Homo sapie:ACGTACGTACGT", "Pan:ACGTACGTACGA", "Gorilla:ACGTACGTAC-?"},
         true},
        {"interleaved, relaxed names, CRLF, no blank lines",
         withCrLf("2 8\nHomo_sapiens_long_name ACGT\nPan_troglodytes ACGA\nAAAA\nCCCC\n"),
         {"Homo sapiens long name:ACGTAAAA", "Pan troglodytes:ACGACCCC"},
         true},
        {"sequential, strict names, indented continuation lines",
         "   2   25\n"
         "Homo_sapieACGTACGTAC\n"
         "          ACGTACGTAC\n"
         "          ACGTA\n"
         "Pan_troglo ACGTACGTAC\n"
         "           TTTTTTTTTT\n"
         "           CCCCC\n",
         {"Homo sapie:ACGTACGTACACGTACGTACACGTA", "Pan troglo:ACGTACGTACTTTTTTTTTTCCCCC"},
         false},
        {"interleaved, relaxed names repeated in every block",
         "3 14\n"
         "Homo_sapiens    ACGTACGTAC\n"
         "Pan             ACGTACGTAA\n"
         "Gorilla_gorilla ACGTACGTAG\n"
         "\n"
         "Homo_sapiens    ACGT\n"
         "Pan             ACG-\n"
         "Gorilla_gorilla AC??\n",
         {"Homo sapiens:ACGTACGTACACGT", "Pan:ACGTACGTAAACG-", "Gorilla gorilla:ACGTACGTAGAC??"},
         true},
        {"interleaved, strict names repeated in every block",
         "2 8\nHomo sapieACGT\nPan       ACGA\n\nHomo sapieTTTT\nPan       CCCC\n",
         {"Homo sapie:ACGTTTTT", "Pan:ACGACCCC"},
         true},
        {"one line per taxon, no line end at the end",
         "2 4\na ACGT\nb AC-T",
         {"a:ACGT", "b:AC-T"},
         false},
    };
    for (const auto& c : cases) {
        Importer r;
        EXPECT_TRUE(r.Run(c.text, phylip_format)) << c.what << ": " << r.error;
        EXPECT_EQ(r.Matrix(), c.rows) << c.what;
        EXPECT_EQ(r.data.IsInterleave(), c.interleaved) << c.what;
        // Taxa and positions come from the first line of the file, so unlike with Clustal there is
        // nothing to ask.
        EXPECT_EQ(r.prompts, "") << c.what;
    }
}

TEST(NxsImportPhylip, BadFiles) {
    // Names that are repeated are not counted as sequence: the short row of Pan has 4 + 3 = 7
    // characters. A label that departs from the name in the first block, such as Pam for Pan, is
    // reported with its line. Since an underscore reads as a blank, a_b and a b are the same
    // taxon, and the second is refused as already saved.
    ExpectRefused(
        phylip_format, "",
        {
            {"a row short", "3 4\na ACGT\nb ACG\nc ACGT\n",
             "The sequence of taxon b has 3 characters, but the header of the PHYLIP file gives 4"},
            {"a row long", "2 4\na ACGTA\nb ACGT\n",
             "The sequence of taxon a has 5 characters, but the header of the PHYLIP file gives 4"},
            {"a wrapped sequential row short", "2 8\na ACGT\nACG\nb ACGT\nACGT\n",
             "The sequence of taxon a runs past the 8 characters that the header of the PHYLIP "
             "file "
             "gives, on line 4"},
            {"fewer taxa than the header gives", "3 4\na ACGT\nb ACGT\n",
             "The PHYLIP file ends after the sequences of 2 of the 3 taxa that its header gives"},
            {"more taxa than the header gives", "2 4\na ACGT\nb ACGT\nc ACGT\n",
             "The PHYLIP file holds more lines than the sequences of its 2 taxa take, from line 4 "
             "on"},
            {"the last interleaved block cut short", "2 8\na ACGT\nb ACGT\nACGT\n",
             "The PHYLIP file holds 3 lines of sequence data, which cannot be blocks of one line "
             "for "
             "each of its 2 taxa"},
            {"truncated in the last sequence", "2 8\na ACGTACGT\nb ACGT",
             "The sequence of taxon b has 4 characters, but the header of the PHYLIP file gives 8"},
            {"truncated in a wrapped sequence", "2 8\na ACGT\nACGT\nb ACGT\n",
             "The PHYLIP file ends inside the sequence of taxon b, after 4 of its 8 characters"},
            {"a repeated name misspelt", "2 8\nHomo ACGT\nPan ACGT\nHomo ACGT\nPam ACGT\n",
             "Line 5 of the PHYLIP file does not begin with the name Pan, which the other blocks "
             "repeat at the start of the lines of that taxon"},
            {"a row short in a file that repeats its names",
             "2 8\nHomo ACGT\nPan ACGT\nHomo ACGT\nPan ACG\n",
             "The sequence of taxon Pan has 7 characters, but the header of the PHYLIP file gives "
             "8"},
            {"names repeated", "2 4\na ACGT\na ACGT\n",
             "Data for this taxon (a) has already been saved"},
            {"strict names that read alike", "2 4\na_b       ACGT\na b       ACGT\n",
             "Data for this taxon (a b) has already been saved"},
            {"empty", "", "The file to import is empty"},
            {"no header", "a ACGT\n",
             "Expecting the number of taxa, a whole number from 1 to 2147483647, at the beginning "
             "of the PHYLIP file, but found a instead"},
            {"no taxa", "0 4\n",
             "Expecting the number of taxa, a whole number from 1 to 2147483647, at the beginning "
             "of the PHYLIP file, but found 0 instead"},
            {"no number of characters", "2\na ACGT\n",
             "Expecting the number of characters, a whole number from 1 to 2147483647, after the "
             "number of taxa on the first line of the PHYLIP file, but found the end of the line "
             "instead"},
            {"a word for the number of characters", "2 four\n",
             "Expecting the number of characters, a whole number from 1 to 2147483647, after the "
             "number of taxa on the first line of the PHYLIP file, but found four instead"},
            {"a residue unknown", "2 4\na AC.T\nb ACGT\n",
             "The character . (taxon a, position 3) is not a residue code"},
        });
}

// ---------------------------------------------------------------------------------------
// All formats

TEST(NxsImport, TheLettersDecideTheDataType) {
    const char* const asDna =
        "The sequences hold nucleotide codes only: read as DNA. Give datatype=protein to read "
        "them as protein.";
    const struct {
        sourceFormatEnum format;
        std::string text;
        const char* answers;
        DataTypesEnum type;
        Rows rows;
        const char* notice;
    } cases[] = {
        {fasta_format,
         ">a\nACGTRYX-?\n>b\nacgtkmswn\n",
         "",
         NxsReader::dna,
         {"a:ACGT{AG}{CT}{ACGT}-?", "b:ACGT{GT}{AC}{CG}{AT}{ACGT}"},
         asDna},
        {fasta_format,
         ">a\nACGU\n>b\nAUGY\n",
         "",
         NxsReader::rna,
         {"a:ACGU", "b:AUG{CU}"},
         "The sequences hold nucleotide codes only: read as RNA. Give datatype=protein to read "
         "them as protein."},
        // M and K are nucleotide codes as well, but E is not.
        {fasta_format,
         ">a\nACGTMK\n>b\nACGTNE\n",
         "",
         NxsReader::protein,
         {"a:ACGTMK", "b:ACGTNE"},
         "The sequences hold letters that are not nucleotide codes, the first being the letter "
         "E (taxon b, position 6): read as protein."},
        {phylip_format,
         "2 5\nhba MVLSX\nhbb MV-B*\n",
         "",
         NxsReader::protein,
         {"hba:MVLS?", "hbb:MV-{DN}*"},
         "The sequences hold letters that are not nucleotide codes, the first being the letter "
         "L (taxon hba, position 3): read as protein."},
        {clustal_format,
         "CLUSTAL\n\nseq1 MKVZ 4\nseq2 ACGT 4\n",
         "2 4",
         NxsReader::protein,
         {"seq1:MKV{EQ}", "seq2:ACGT"},
         "The sequences hold letters that are not nucleotide codes, the first being the letter "
         "Z (taxon seq1, position 4): read as protein."},
        {clustal_format,
         "CLUSTAL\n\nseq1 ACGTN 5\nseq2 ACGTR 5\n",
         "2 5",
         NxsReader::dna,
         {"seq1:ACGT{ACGT}", "seq2:ACGT{AG}"},
         asDna},
    };
    for (const auto& c : cases) {
        Importer r;
        ASSERT_TRUE(r.Run(c.text, c.format, c.answers, std::nullopt)) << c.text << ": " << r.error;
        EXPECT_EQ(r.data.GetDataType(), c.type) << c.text;
        EXPECT_EQ(r.Matrix(), c.rows) << c.text;
        // Comparing with a list of one string also fails if the notice is missing or given twice.
        EXPECT_EQ(r.notices, std::vector<std::string>{c.notice}) << c.text;
    }
    // A data type given is not announced.
    Importer r;
    // These letters would be decided as DNA if the choice were left open, so the case shows that a
    // given type wins over them.
    ASSERT_TRUE(r.Run(">a\nACGT\n>b\nACGA\n", fasta_format, "", NxsReader::protein)) << r.error;
    EXPECT_EQ(r.Matrix(), (Rows{"a:ACGT", "b:ACGA"}));
    EXPECT_TRUE(r.notices.empty());
}

// With a type given, the first letter that does not belong to it is the error, and the message
// suggests another type. Without one, two contradictions remain: L rules out nucleotides while J
// is no amino-acid code, and T in one row with U in another fits neither DNA nor RNA.
TEST(NxsImport, LettersThatContradictTheDataType) {
    // Begins with a blank and the word code because it is appended to messages that end in DNA or
    // protein. The messages are wrapped in std::string first, since two character pointers cannot
    // be added.
    const char* const hint = " code: give the data type of the file with datatype=dna or "
                             "datatype=protein, or leave datatype= out to have it decided from "
                             "the letters";
    const struct {
        const char* text;
        std::optional<DataTypesEnum> type;
        std::string error;
    } cases[] = {
        {">a\nACGT\n>b\nMKVE\n", NxsReader::dna,
         std::string("The letter E (taxon b, position 4) is not a DNA") + hint},
        {">a\nACGU\n>b\nACGA\n", NxsReader::protein,
         std::string("The letter U (taxon a, position 4) is not a protein") + hint},
        {">a\nMKVL\n>b\nMKJL\n", std::nullopt,
         "The letter J (taxon b, position 3) is not an amino-acid code, while other letters are "
         "not nucleotide codes: the sequences fit no data type"},
        {">a\nACGT\n>b\nACGU\n", std::nullopt,
         "The letter U (taxon b, position 4) is not a DNA code, while other cells hold T: one "
         "alignment cannot hold both T and U"},
    };
    for (const auto& c : cases) {
        Importer r;
        EXPECT_FALSE(r.Run(c.text, fasta_format, "", c.type)) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_FALSE(r.data.HasMatrix()) << c.text;
    }
}

TEST(NxsImport, AByteOrderMarkBeforeTheFileIsPassedOver) {
    // The UTF-8 form of the byte order mark. Its three bytes would otherwise stand before the > of
    // a FASTA file or the first count of a PHYLIP file, where those readers expect their opening
    // character or number.
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        sourceFormatEnum format;
        std::string text;
        const char* answers;
    } cases[] = {
        {fasta_format, ">a\nACGT\n>b\nACGA\n", ""},
        {phylip_format, "2 4\na ACGT\nb ACGA\n", ""},
        {clustal_format, "CLUSTAL W\n\na ACGT\nb ACGA\n", "2\n4\n"},
    };
    for (const auto& c : cases) {
        Importer r;
        ASSERT_TRUE(r.Run(mark + c.text, c.format, c.answers)) << c.text << r.error;
        EXPECT_EQ(r.Matrix(), (Rows{"a:ACGT", "b:ACGA"})) << c.text;
    }
}

// One reader is used throughout, because the subject is what an import leaves behind. The second
// import must replace the labels seq1 and seq2 with its own three and not add to them.
TEST(NxsImport, ReplacesTheTaxaAndLeavesNexusReadingAsItWas) {
    Importer r;
    ASSERT_TRUE(r.Run(kTwoBlocks, clustal_format, "2 14")) << r.error;
    ASSERT_TRUE(r.Run(">x\nAC\n>y\nAG\n>z\nAT\n", fasta_format)) << r.error;
    EXPECT_EQ(r.taxa.GetNumTaxonLabels(), 3u);
    EXPECT_EQ(r.taxa.GetTaxonLabel(0), "x");

    // Digits are cells again in a NEXUS matrix read after a Clustal import.
    ASSERT_TRUE(r.Run(kTwoBlocks, clustal_format, "2 14")) << r.error;
    // Digits are the symbols of this matrix. A Clustal import passes over the counts at the line
    // ends, and if that treatment of digits stayed switched on, the row 0?11 would lose cells. The
    // block also has a single taxon, so the two labels of the import before it have to give way.
    std::istringstream in("#NEXUS\nbegin data; dimensions ntax=1 nchar=4;\n"
                          "format symbols=\"01\" missing=?; matrix a 0?11; end;\n");
    NxsToken token(in);
    r.Execute(token);
    // Execute does not go through Run, so error is not cleared here. It is empty from the
    // successful import above and stays so only if the NEXUS text raises no error.
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.Matrix(), (Rows{"a:0?11"}));
}

TEST(NxsImport, UnsupportedFormatsAndTypes) {
    const struct {
        sourceFormatEnum format;
        DataTypesEnum type;
        const char* error;
    } cases[] = {
        {gb_format, NxsReader::dna, "Import of GenBank files is not supported"},
        {nexus_format, NxsReader::dna, "A NEXUS file is executed, not imported"},
        {fasta_format, NxsReader::continuous,
         "Sorry, continuous character matrices have not yet been implemented"},
    };
    for (const auto& c : cases) {
        Importer r;
        // The same small FASTA text serves for every case, as the refusal depends on the format or
        // the type and not on the contents.
        EXPECT_FALSE(r.Run(">a\nAC\n", c.format, "", c.type));
        EXPECT_EQ(r.error, c.error);
    }
    // No format is the Clustal reader, no data type DNA.
    Importer r;
    // The rows of kTwoBlocks hold only A, C, G, T and gaps, so leaving the type open ends in DNA.
    EXPECT_TRUE(r.Run(kTwoBlocks, undefined_format, "2 14", std::nullopt)) << r.error;
    EXPECT_EQ(r.data.GetDataType(), NxsCharactersBlock::dna);
}

/// A stream buffer that holds @p text and then fails, as a file on a device that breaks.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string text) : data(std::move(text)) {
        // The read area covers the object's own string, not the parameter, which has been moved
        // from by now. The pointers hold only while that string is left unchanged. With an empty
        // text the area is empty, and the very first read goes to underflow.
        setg(data.data(), data.data(), data.data() + data.size());
    }

protected:
    // Called once the text is used up, where an ordinary buffer would report the end of the file.
    // An istream function that meets an exception here sets badbit and by default does not pass it
    // on, so failure and end of file can be told apart only by looking at the stream state.
    int_type underflow() override { throw std::ios_base::failure("device failed"); }

private:
    std::string data;
};

// Each text breaks off after AC in its last sequence, so the device fails while residues are being
// read and the headers are already accepted. The error must then arrive through NexusError with a
// message of its own, not as a truncated file. The answers 2 and 4 are there for Clustal, which
// asks for them.
TEST(NxsImport, ReadErrorsAreReportedNotThrownOn) {
    const char* const readError =
        "Unknown error reading data file (check to make sure file exists)";
    for (const sourceFormatEnum format : {clustal_format, fasta_format, phylip_format}) {
        const char* text = format == fasta_format    ? ">a\nACGT\n>b\nAC"
                           : format == phylip_format ? "2 4\na ACGT\nb AC"
                                                     : "CLUSTAL\n\na ACGT\nb AC";
        FailingBuffer buf(text);
        std::istream in(&buf);
        NxsToken token(in);
        Importer r;
        EXPECT_FALSE(r.Run(token, format, "2 4"));
        EXPECT_EQ(r.error, readError);
    }
    // On the first word the error reaches the caller, as it does in Execute.
    FailingBuffer buf("");
    std::istream in(&buf);
    NxsToken token(in);
    Importer r;
    EXPECT_THROW(r.Run(token, fasta_format), NxsException);
}

TEST(NxsImport, GarbageNeverCrashesOrHangs) {
    // Files made of the characters that matter to the readers, in random order.
    const std::string alphabet = "ACGT-?N>*:. \t\n\r0123456789_|'[](){};abcXZ";
    // The fixed seed makes the files the same on each run with a given standard library, so a
    // failure can be repeated.
    std::mt19937 random(7);
    // Both bounds of the distribution are inclusive, hence the size less 1; the size itself would
    // index past the last character.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // A length of 0 is possible, which leaves the prefix alone as the file, or an empty file where
    // the prefix is empty too.
    std::uniform_int_distribution<int> length(0, 200);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int k = length(random); k > 0; --k) text += alphabet[pick(random)];
        for (const sourceFormatEnum format : {clustal_format, fasta_format, phylip_format}) {
            // Random text seldom gets past a check of the first line. The prefixes supply a
            // beginning that one of the readers accepts, so that the garbage reaches the code
            // behind it. Each prefix is also given to the other readers, and 3 5 agrees with the
            // answers typed for Clustal. With 300 rounds this makes 3600 imports.
            for (const char* prefix : {"", "CLUSTAL\n\n", ">a\n", "3 5\n"}) {
                Importer r;
                try {
                    // Every other file has its data type decided from its letters.
                    const std::optional<DataTypesEnum> type =
                        round % 2 ? std::nullopt : std::optional(NxsReader::dna);
                    // Whatever the text, an import must end in one of two ways: with a matrix, or
                    // with an error that has a message. A silent failure, or a success without
                    // data, fails the test.
                    if (r.Run(prefix + text, format, "3 5", type))
                        EXPECT_TRUE(r.data.HasMatrix());
                    else
                        EXPECT_FALSE(r.error.empty());
                } catch (const NxsException& x) {
                    // A tokenizer error in the first word reaches the caller.
                    EXPECT_FALSE(x.msg.empty());
                }
            }
        }
    }
}

} // namespace
} // namespace loxa::nexus
