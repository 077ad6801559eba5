/*
 * Feeds NEXUS texts through a TestReader and checks what its data, taxa and characters blocks hold
 * afterwards. Run parses one text, fills the blocks and leaves a message in error, and the checks
 * then query the blocks with zero-based taxon and character indices. Some tests run the same
 * reader a second time, which shows that a new DATA block takes the place of what was there
 * before. The error cases use a fresh reader per text, so no taxa carry over from one to the next.
 */
#include "nexus/nxsdatablock.h"

#include <gtest/gtest.h>

#include "nexus_test_reader.h"
#include "read_block.h"

namespace loxa::nexus {
namespace {

using testing::TaxaBlock;
using testing::TestReader;

/// A file as alignment and tree programs write them: a header comment, an interleaved
/// matrix with a ruler comment, blank lines, quoted labels, lower-case sequences with
/// ambiguity codes, then a TREES block and a private block that the reader skips.
const char* const kProgramFile = R"([ written by an alignment editor ]

BEGIN DATA;
	DIMENSIONS  NTAX=4 NCHAR=14;
	FORMAT DATATYPE=DNA MISSING=? GAP=- INTERLEAVE=YES SYMBOLS="ACGT";
MATRIX
[                   10        ]
[                   .         ]

Homo_sapiens        ACGTACGTAC
'Pan troglodytes'   ACGTACGTAC
Gorilla             ACGAACGTAC  [ a comment at the end of a line ]
'O''Brien''s taxon' acgtacgtnr

Homo_sapiens        GTAC
'Pan troglodytes'   GTAC
Gorilla             GTA-
'O''Brien''s taxon' y---
;
END;

BEGIN TREES;
	TRANSLATE 1 Homo_sapiens, 2 'Pan troglodytes', 3 Gorilla, 4 'O''Brien''s taxon';
	TREE tree1 = [&U] ((1,2),3,4);
END;

begin private_program;
	set autoclose=yes;
endblock;
)";

TEST(NxsDataBlock, ReadsFilesAsOtherProgramsWriteThem) {
    // The text is read as written and once more after withCrLf, with the same expectations for
    // both. The explicit std::string gives the two list elements one type, which the braced list
    // needs.
    for (const std::string& text : {std::string(kProgramFile), withCrLf(kProgramFile)}) {
        TestReader r;
        ASSERT_TRUE(r.Run(text)) << r.error;
        const NxsDataBlock& d = r.data;
        ASSERT_TRUE(d.HasMatrix());
        EXPECT_EQ(d.GetNTax(), 4u);
        EXPECT_EQ(d.GetNChar(), 14u);
        EXPECT_EQ(r.taxa.GetTaxonLabel(1), "Pan troglodytes");
        EXPECT_EQ(d.GetTaxonLabel(3), "O'Brien's taxon");
        std::ostringstream out;
        d.DebugShowMatrix(out, false, "");
        // The two pages join into rows of 14 characters, 10 from the first page and 4 from the
        // second. In the last row n prints as {ACGT}, r as {AG} and y as {CT}, so the printed line
        // is longer than 14. The underscore of the unquoted label comes out as a blank.
        EXPECT_EQ(out.str(), "Homo sapiens        ACGTACGTACGTAC\n"
                             "Pan troglodytes     ACGTACGTACGTAC\n"
                             "Gorilla             ACGAACGTACGTA-\n"
                             "O'Brien's taxon     ACGTACGT{ACGT}{AG}{CT}---\n");
    }

    // The same in lower case, ended with ENDBLOCK, without interleaving.
    TestReader r;
    ASSERT_TRUE(r.Run("begin data; dimensions ntax=2 nchar=4;\n"
                      "format datatype=dna missing=? gap=- interleave=no;\n"
                      "matrix\nseq1 ac-t\nseq2 ACGN\n;\nendblock;\n"))
        << r.error;
    // Row 0 is ac-t, so index 2 is the gap, which the internal representation gives as -3.
    EXPECT_EQ(r.data.GetInternalRepresentation(0, 2), -3);
    // N under DNA counts as the full set of four states, not as a missing cell.
    EXPECT_EQ(r.data.GetNumStates(1, 3), 4u);
}

TEST(NxsDataBlock, DefinesItsOwnTaxa) {
    TestReader r;
    // A TAXA block before a DATA block is replaced by the DATA block's taxa.
    ASSERT_TRUE(r.Run(TaxaBlock("x y z") + "begin data; dimensions ntax=2 nchar=2;"
                                           "format datatype=dna; matrix a AC b GT; end;"))
        << r.error;
    // The TAXA block gave three labels. A count of 2 shows that they were dropped; appending would
    // have given 5.
    EXPECT_EQ(r.taxa.GetNumTaxonLabels(), 2u);
    EXPECT_EQ(r.data.GetTaxonLabel(1), "b");

    // The texts have no END, since an error is expected before the block could close.
    const struct {
        const char* block;
        const char* error;
    } cases[] = {
        {"dimensions nchar=2; format datatype=dna; matrix a AC;",
         "Must precede DATA block with a TAXA block or specify NEWTAXA and NTAX in the "
         "DIMENSIONS command"},
        {"dimensions ntax=2 nchar=2; format datatype=dna; matrix a AC a GT;",
         "Data for this taxon (a) has already been saved"},
        {"dimensions ntax=2 nchar=2; format datatype=dna; taxlabels a b; matrix b AC a GT;",
         "Relative order of taxa must be the same in both the TAXA and CHARACTERS blocks"},
        {"dimensions ntax=2 nchar=2; format datatype=dna transpose; matrix 1 AC 2 GT;",
         "NEWTAXA was specified but the taxa have no labels: give them in a TAXLABELS command, or "
         "begin each row of a matrix that is not transposed with its label"},
        {"dimensions ntax=2 nchar=2; format datatype=dna; matrix a AC ;",
         "Unexpected ; (after only 0 characters were read)"},
    };
    for (const auto& c : cases) {
        TestReader t;
        // The result of Run is not looked at, because comparing the message covers it: the
        // expected messages are not empty.
        t.Run(std::string("begin data;") + c.block);
        EXPECT_EQ(t.error, c.error) << c.block;
    }

    // TAXLABELS and a transposed matrix.
    ASSERT_TRUE(r.Run("begin data; dimensions ntax=2 nchar=2; format datatype=dna transpose;"
                      "taxlabels a b; matrix 1 AC 2 GT; end;"))
        << r.error;
    // In a transposed matrix the rows are characters, so "1 AC" gives A to a and C to b, and "2
    // GT" gives G to a and T to b. Taxon 1 at character 1 is therefore T, state 3 in the order
    // ACGT.
    EXPECT_EQ(r.data.GetInternalRepresentation(1, 1), 3);
}

TEST(NxsDataBlock, TransferToMovesEverythingIntoTheCharactersBlock) {
    TestReader r;
    ASSERT_TRUE(r.Run("begin data; dimensions ntax=3 nchar=4;"
                      "format datatype=dna gap=- matchchar=. interleave;"
                      "charstatelabels 1 first, 2 second;"
                      "matrix\na AC\nb G.\nc T-\n\na GT\nb ..\nc ?A\n; end;"))
        << r.error;
    // Excludes the second character and deletes taxon c, so that the transfer has an exclusion and
    // a deletion to carry over. Both are checked again on the characters block below.
    r.data.ApplyExset({1});
    r.data.ApplyDelset({2});
    // Must be taken before TransferTo, which leaves the data block empty.
    std::string before = r.Report(r.data);

    r.data.TransferTo(r.characters);
    EXPECT_TRUE(r.data.IsEmpty());
    EXPECT_FALSE(r.data.HasMatrix());
    EXPECT_EQ(r.data.GetNChar(), 0u);
    EXPECT_FALSE(r.characters.IsEmpty());
    EXPECT_TRUE(r.characters.HasMatrix());
    EXPECT_TRUE(r.characters.IsFormerlyDataBlock());
    EXPECT_TRUE(r.characters.IsUserSupplied());

    // The same report, apart from its name and the line that tells where it came from.
    const std::string after = r.Report(r.characters);
    // The 10 is the length of "DATA block".
    before.replace(before.find("DATA block"), 10, "CHARACTERS block");
    const std::string origin = "Originally read in as a DATA block\n";
    // Stops the test if the line is absent, because the erase below would throw on a position of
    // npos.
    ASSERT_NE(after.find(origin), std::string::npos);
    EXPECT_EQ(std::string(after).erase(after.find(origin), origin.size()), before);
    EXPECT_EQ(r.characters.GetCharLabel(1), "second");
    EXPECT_FALSE(r.characters.IsActiveChar(1));
    EXPECT_FALSE(r.characters.IsActiveTaxon(2));

    // The data block reads again as a DATA block: NEWTAXA is back after the reset.
    ASSERT_TRUE(r.Run("begin data; dimensions ntax=1 nchar=1; format datatype=dna;"
                      "matrix z A; end;"))
        << r.error;
    EXPECT_EQ(r.data.GetTaxonLabel(0), "z");
}

} // namespace
} // namespace loxa::nexus
