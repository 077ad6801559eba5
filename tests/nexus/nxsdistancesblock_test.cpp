/*
 * Reads DISTANCES blocks from short texts and checks the cells, the format settings, the taxa and
 * the printed report. The texts begin just after the block's name, which is why they normally
 * start with the semicolon that closes it. readBlock returns the error message, empty on success,
 * while cells and report turn a whole result into one string to compare. Each distances block gets
 * a pointer to a taxa block that is declared before it, since row labels and new taxa go through
 * that pointer.
 */
#include "nexus/nxsdistancesblock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "tests/nexus/read_block.h"

namespace loxa::nexus {
namespace {

/// The cells of the first @p n rows and columns: "?" for a missing cell, else the value as
/// %g; cells separated by blanks, rows by "/".
std::string cells(const NxsDistancesBlock& b, unsigned n) {
    // A cell outside the triangle that was read shows as "?" just like one given with the missing
    // symbol. The rows "a 0", "b 1.5 0", "c 2 ? 0" therefore become "0 ? ?/1.5 0 ?/2 ? 0".
    std::string s;
    for (unsigned i = 0; i < n; ++i) {
        if (i > 0) s += '/';
        for (unsigned j = 0; j < n; ++j) {
            if (j > 0) s += ' ';
            if (b.IsMissing(i, j)) {
                s += '?';
            } else {
                char buf[32];
                // %g drops trailing zeros, so 2E+3 shows as 2000 and 1.5 as 1.5. Its six
                // significant digits with sign and exponent fit well within 32 characters.
                std::snprintf(buf, sizeof buf, "%g", b.GetDistance(i, j));
                s += buf;
            }
        }
    }
    return s;
}

std::string report(NxsDistancesBlock& b) {
    std::ostringstream out;
    b.Report(out);
    return out.str();
}

// The header as printed under the default settings. The line with the number of taxa is left out,
// because it varies and the tests put it in front.
const char* const kHeaderLower = "  Matrix is lower-triangular\n"
                                 "  Matrix is non-interleaved\n"
                                 "  Taxon labels provided\n"
                                 "  Diagonal elements specified\n"
                                 "  Missing data symbol is ?\n";

TEST(NxsDistancesBlock, ReadsEveryShape) {
    // Triangle and diagonal decide which columns the values of a row go to. With an upper triangle
    // and no diagonal, "a 1 2" fills columns 1 and 2, and row c holds nothing; without labels,
    // that row is an empty line. In the interleaved lower triangle the first page has columns 0
    // and 1 for rows a to d. The second page has columns 2 and 3, where a and b hold nothing, so
    // it starts with "c 0" and ends with "d 6 0".
    const struct {
        const char* text;
        const char* cells;
    } cases[] = {
        {"; format triangle=lower; matrix\na 0\nb 1.5 0\nc 2 ? 0\n; end;", "0 ? ?/1.5 0 ?/2 ? 0"},
        {"; format nodiagonal; matrix\na\nb 1\nc 2 3\n; end;", "? ? ?/1 ? ?/2 3 ?"},
        {"; format triangle=upper; matrix\na 0 1 2\nb 0 3\nc 0\n; end;", "0 1 2/? 0 3/? ? 0"},
        {"; format triangle=upper nodiagonal; matrix\na 1 2\nb 3\nc\n; end;", "? 1 2/? ? 3/? ? ?"},
        // The last row needs no line end before the ";".
        {"; format triangle=both; matrix\na 0 1 2\nb 1 0 3\nc 2 3 0; end;", "0 1 2/1 0 3/2 3 0"},
        {"; format nolabels; matrix\n0\n1 0\n2 3 0\n; end;", "0 ? ?/1 0 ?/2 3 0"},
        {"; format nolabels triangle=upper nodiagonal; matrix\n1 2\n3\n\n; end;",
         "? 1 2/? ? 3/? ? ?"},
        // Rows that hold every column end with their line like the others.
        {"; format nolabels triangle=upper; matrix\n0 1 2\n0 3\n0\n; end;", "0 1 2/? 0 3/? ? 0"},
        {"; format nolabels triangle=both; matrix\n0 1 2\n1 0 3\n2 3 0\n; end;",
         "0 1 2/1 0 3/2 3 0"},
        {"; format nolabels triangle=both interleave; matrix\n0 1\n1 0\n2 3\n2\n3\n0\n; end;",
         "0 1 2/1 0 3/2 3 0"},
        // Rows that stop early leave their other cells missing.
        {"; format triangle=upper; matrix\na 0\nb 0 3\nc 0\n; end;", "0 ? ?/? 0 3/? ? 0"},
        // Other missing symbols; "abc" is a value of 0, not a missing one.
        {"; format missing=- labels; matrix\na 0\nb - 0\nc abc 1 0\n; end;", "0 ? ?/? 0 ?/0 1 0"},
        // Exponents, signs, comments and Windows line ends.
        {"; matrix\r\na 0\r\nb 1.5e-05 0 [x]\r\nc -0.5 +2E+3 0\r\n; end;",
         "0 ? ?/1.5e-05 0 ?/-0.5 2000 0"},
        {"; matrix\n'a' 0\nb  \t 1\t0\nc 2 3 0\n; end;", "0 ? ?/1 0 ?/2 3 0"},
        // Interleaved lower triangle: the second page starts at its first column's row.
        {"; format interleave; matrix\na 0\nb 1 0\nc 2 3\nd 4 5\n\nc 0\nd 6 0\n; end;",
         "0 ? ? ?/1 0 ? ?/2 3 0 ?/4 5 6 0"},
        // Interleaved upper triangle: a page holds the rows up to its last column.
        {"; format triangle=upper interleave; matrix\na 0 1\nb 0\na 2 3\nb 4 5\nc 0 6\nd 0\n; "
         "end;",
         "0 1 2 3/? 0 4 5/? ? 0 6/? ? ? 0"},
        {"; format triangle=both interleave; matrix\na 0 1\nb 1 0\nc 2 3\nd 4 5\na 2 3\nb 6 "
         "7\nc 0 8\nd 8 0; end;",
         "0 1 2 3/1 0 6 7/2 3 0 8/4 5 8 0"},
    };
    for (const auto& c : cases) {
        NxsTaxaBlock taxa;
        // A row named d marks the texts with four taxa, so the table needs no count of its own.
        const bool four = std::string(c.text).find("\nd ") != std::string::npos;
        if (four)
            fillTaxa(taxa, {"a", "b", "c", "d"});
        else
            fillTaxa(taxa, {"a", "b", "c"});
        NxsDistancesBlock b(&taxa);
        // A failed read ends the whole test, not just this round, since the cells below would mean
        // nothing.
        ASSERT_EQ(readBlock(b, c.text), "") << c.text;
        EXPECT_EQ(b.GetNtax(), four ? 4u : 3u) << c.text;
        EXPECT_EQ(cells(b, b.GetNtax()), c.cells) << c.text;
    }
}

TEST(NxsDistancesBlock, FormatAndDimensionsAreKept) {
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"a", "b"});
    NxsDistancesBlock b(&taxa);
    // The TITLE command in the text must neither stop the read nor disturb the settings checked
    // below.
    ASSERT_EQ(readBlock(b, "; dimensions nchar=1200; format triangle=upper nodiagonal "
                           "nolabels interleave missing=x; title x; end;"),
              "");
    // The text gives no NTAX, so the 2 comes from the labels in the taxa block.
    EXPECT_EQ(b.GetNtax(), 2u);
    EXPECT_EQ(b.GetNchar(), 1200u);
    EXPECT_TRUE(b.IsUpperTriangular());
    EXPECT_FALSE(b.IsLowerTriangular());
    EXPECT_EQ(b.GetTriangle(), upper);
    EXPECT_FALSE(b.IsDiagonal());
    EXPECT_FALSE(b.IsLabels());
    EXPECT_TRUE(b.IsInterleave());
    EXPECT_EQ(b.GetMissingSymbol(), 'x');

    b.Reset();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.GetNtax(), 0u);
    EXPECT_EQ(b.GetNchar(), 0u);
    EXPECT_TRUE(b.IsLowerTriangular());
    EXPECT_TRUE(b.IsDiagonal());
    EXPECT_TRUE(b.IsLabels());
    EXPECT_FALSE(b.IsInterleave());
    EXPECT_EQ(b.GetMissingSymbol(), '?');
    // GetNtax is 0 after the reset, yet the report counts 2 taxa: without a count of its own the
    // block falls back on the labels of the taxa block, which this Reset leaves alone.
    EXPECT_EQ(report(b), std::string("\nDISTANCES block contains 2 taxa\n") + kHeaderLower);

    // The switches come in pairs; the last one given holds.
    ASSERT_EQ(readBlock(b, "; format nolabels labels interleave nointerleave nodiagonal diagonal "
                           "triangle=Both; end;"),
              "");
    EXPECT_TRUE(b.IsLabels());
    ASSERT_EQ(readBlock(b, "; format labels=no; end;"), "");
    EXPECT_FALSE(b.IsLabels());
    ASSERT_EQ(readBlock(b, "; format nolabels labels=left; end;"), "");
    EXPECT_TRUE(b.IsLabels());
    EXPECT_FALSE(b.IsInterleave());
    EXPECT_TRUE(b.IsDiagonal());
    // TRIANGLE=Both was given in the first of the three texts and the later ones do not mention
    // it. Settings therefore stay from one read to the next until Reset is called. The mixed case
    // shows that the keyword is matched without regard to case.
    EXPECT_TRUE(b.IsRectangular());
}

TEST(NxsDistancesBlock, ReportLowerTriangle) {
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"a", "b", "c"});
    NxsDistancesBlock b(&taxa);
    ASSERT_EQ(readBlock(b, "; format triangle=lower; matrix\na 0\nb 1.5 0\nc 2 ? 0\n; end;"), "");
    // Labels are right-aligned in 20 columns and values in 12, with five decimals. A missing cell
    // takes the same 12 columns, which keeps the values below each other.
    EXPECT_EQ(report(b), std::string("\nDISTANCES block contains 3 taxa\n") + kHeaderLower +
                             "                   a     0.00000\n"
                             "                   b     1.50000     0.00000\n"
                             "                   c     2.00000           ?     0.00000\n");
}

TEST(NxsDistancesBlock, ReportUpperTriangleWithoutDiagonalOrLabels) {
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"a", "b", "c"});
    NxsDistancesBlock b(&taxa);
    ASSERT_EQ(readBlock(b, "; format triangle=upper nodiagonal nolabels missing=*; "
                           "matrix\n1 *\n123.456789\n\n; end;"),
              "");
    // Two tabs stand in place of the label. Cells that the triangle does not hold print as 12
    // blanks, so the 1 of the first row ends in column 24 and the 123.456789 of the second,
    // rounded to 123.45679, in column 36. The last row is 36 blanks. Missing cells print with the
    // symbol set in FORMAT, here *.
    EXPECT_EQ(report(b), "\nDISTANCES block contains 3 taxa\n"
                         "  Matrix is upper-triangular\n"
                         "  Matrix is non-interleaved\n"
                         "  No taxon labels provided\n"
                         "  Diagonal elements not specified\n"
                         "  Missing data symbol is *\n"
                         "\t\t                 1.00000           *\n"
                         "\t\t                           123.45679\n"
                         "\t\t                                    \n");
}

TEST(NxsDistancesBlock, ReportSquareInterleavedAndKeepsTheStreamFormat) {
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"x"});
    NxsDistancesBlock b(&taxa);
    ASSERT_EQ(readBlock(b, "; format triangle=both interleave; matrix x 0.1; end;"), "");
    std::ostringstream out;
    b.Report(out);
    // Written after the report to see whether its number format leaks into the caller's stream.
    // With five fixed decimals still in force, this would give "1.50000 2.00000".
    out << 1.5 << ' ' << 2.0;
    EXPECT_EQ(out.str(), "\nDISTANCES block contains one taxon\n"
                         "  Matrix is rectangular\n"
                         "  Matrix is interleaved\n"
                         "  Taxon labels provided\n"
                         "  Diagonal elements specified\n"
                         "  Missing data symbol is ?\n"
                         "                   x     0.10000\n"
                         "1.5 2");
}

TEST(NxsDistancesBlock, ReportWithoutMatrixPrintsTheHeaderOnly) {
    // The count is NTAX where the text gives one, even though the taxa block still has three
    // labels; otherwise it is the number of those labels. One taxon takes the singular form.
    const struct {
        const char* text;
        const char* count;
    } cases[] = {
        {"; dimensions; end;", "3 taxa"},
        {"; dimensions newtaxa ntax=5; end;", "5 taxa"},
        {"; dimensions newtaxa ntax=1; end;", "one taxon"},
        {"; end;", "3 taxa"},
    };
    for (const auto& c : cases) {
        NxsTaxaBlock taxa;
        fillTaxa(taxa, {"a", "b", "c"});
        NxsDistancesBlock b(&taxa);
        ASSERT_EQ(readBlock(b, c.text), "") << c.text;
        EXPECT_EQ(report(b),
                  std::string("\nDISTANCES block contains ") + c.count + "\n" + kHeaderLower)
            << c.text;
    }
    // Nothing is read into this block and its taxa block is empty, so the count has its third
    // wording, "no taxa".
    NxsTaxaBlock none;
    NxsDistancesBlock b(&none);
    EXPECT_EQ(report(b), std::string("\nDISTANCES block contains no taxa\n") + kHeaderLower);
}

TEST(NxsDistancesBlock, RowsNamedInAnotherOrderAreReportedWithTheirOwnLabels) {
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"a", "b", "c"});
    NxsDistancesBlock b(&taxa);
    ASSERT_EQ(readBlock(b, "; format nodiagonal; matrix\nc\na 1\nb 2 3\n; end;"), "");
    // Rows and columns follow the order of the rows in the text, not that of the taxa block: row 0
    // is c, although c is taxon 2 there. Code that looks up a label has to map the row to its
    // taxon first.
    EXPECT_EQ(cells(b, 3), "? ? ?/1 ? ?/2 3 ?");
    const std::string r = report(b);
    // The 12 blanks at the end of the rows are the place of the diagonal, which this format leaves
    // out.
    EXPECT_NE(r.find("\n                   c            \n"
                     "                   a     1.00000            \n"
                     "                   b     2.00000     3.00000            \n"),
              std::string::npos)
        << r;
}

TEST(NxsDistancesBlock, NewTaxaReplaceTheTaxaBlock) {
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"old1", "old2", "old3"});
    NxsDistancesBlock b(&taxa);
    // Without TAXLABELS, the labels at the start of the rows become the new taxa.
    ASSERT_EQ(readBlock(b, "; dimensions newtaxa ntax=4; matrix\nw 0\nx 1 0\ny 2 3 0\nz 4 5 6 "
                           "0\n; end;"),
              "");
    // Has to hold before label 3 is asked for below.
    ASSERT_EQ(taxa.GetNumTaxonLabels(), 4u);
    EXPECT_EQ(taxa.GetTaxonLabel(0), "w");
    EXPECT_EQ(taxa.GetTaxonLabel(3), "z");
    EXPECT_EQ(cells(b, 4), "0 ? ? ?/1 0 ? ?/2 3 0 ?/4 5 6 0");

    // Interleaved: the first page defines the taxa, the second must name them in order.
    NxsDistancesBlock c(&taxa);
    // The first page has columns 0 and 1, which completes p and q. Row r still lacks its diagonal
    // cell, so the second page consists of "r 0" alone.
    ASSERT_EQ(readBlock(c, "; dimensions newtaxa ntax=3; format interleave; matrix\n"
                           "p 0\nq 1 0\nr 2 3\nr 0\n; end;"),
              "");
    EXPECT_EQ(taxa.GetNumTaxonLabels(), 3u);
    EXPECT_EQ(cells(c, 3), "0 ? ?/1 0 ?/2 3 0");
}

TEST(NxsDistancesBlock, TaxlabelsAppendToASharedTaxaBlock) {
    // The taxa block also serves another block: it keeps its labels, the new ones follow,
    // and this block's rows and report stay with its own two taxa.
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"a", "b", "c"});
    NxsDistancesBlock b(&taxa);
    // The rows name y before x, the reverse of TAXLABELS. In the taxa block x is at 3 and y at 4,
    // so row 0 belongs to taxon 4 and row 1 to taxon 3.
    ASSERT_EQ(readBlock(b, "; dimensions newtaxa ntax=2; taxlabels x y; matrix\ny 0\nx 1 "
                           "0\n; end;"),
              "");
    // 3 + 2 labels. TAXLABELS appends, whereas labels taken from the matrix rows replace the old
    // ones, as NewTaxaReplaceTheTaxaBlock shows.
    ASSERT_EQ(taxa.GetNumTaxonLabels(), 5u);
    EXPECT_EQ(taxa.GetTaxonLabel(3), "x");
    EXPECT_EQ(b.GetNtax(), 2u);
    EXPECT_EQ(report(b), "\nDISTANCES block contains 2 taxa\n" + std::string(kHeaderLower) +
                             "                   y     0.00000\n"
                             "                   x     1.00000     0.00000\n");
}

TEST(NxsDistancesBlock, ReportNeverReadsPastTheLabelsThatExist) {
    // A matrix cut short after two of its three new taxa: the rows read are shown, the
    // third, which holds nothing, is not.
    NxsTaxaBlock taxa;
    NxsDistancesBlock b(&taxa);
    EXPECT_EQ(readBlock(b, "; dimensions newtaxa ntax=3; matrix\np 0\nq 1 0\n"),
              "Unexpected end of file encountered");
    // The label of a new taxon is added when its row is read, so there are two labels although the
    // block's own count, printed below, is already 3.
    EXPECT_EQ(taxa.GetNumTaxonLabels(), 2u);
    EXPECT_EQ(report(b), "\nDISTANCES block contains 3 taxa\n" + std::string(kHeaderLower) +
                             "                   p     0.00000\n"
                             "                   q     1.00000     0.00000\n");

    // The taxa block emptied by another block after the matrix was read.
    taxa.Reset();
    // The two rows survive the loss of their labels and print with 20 blanks instead. The count
    // stays 3, because it is the block's own NTAX and not the number of labels.
    EXPECT_EQ(report(b), "\nDISTANCES block contains 3 taxa\n" + std::string(kHeaderLower) +
                             "                         0.00000\n"
                             "                         1.00000     0.00000\n");
}

TEST(NxsDistancesBlock, ADimensionsAfterTheMatrixDoesNotResizeIt) {
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"a", "b"});
    NxsDistancesBlock b(&taxa);
    ASSERT_EQ(readBlock(b, "; matrix a 0\nb 1 0; dimensions newtaxa ntax=4; end;"), "");
    // GetNtax follows the later DIMENSIONS while the stored matrix keeps its two rows. The two
    // numbers can differ, so GetNtax is no measure of the size of the matrix.
    EXPECT_EQ(b.GetNtax(), 4u);
    EXPECT_EQ(report(b), "\nDISTANCES block contains 4 taxa\n" + std::string(kHeaderLower) +
                             "                   a     0.00000\n"
                             "                   b     1.00000     0.00000\n");
}

TEST(NxsDistancesBlock, Errors) {
    const char* const eof = "Unexpected end of file encountered";
    // Given when a value is still on the line after the last cell of a row. In a lower triangle
    // with diagonal, row b holds 2 cells, so "b 1 0 5" fails at the 5. On an interleaved page the
    // width of the page counts: with 3 taxa and a first page of 2 columns, one column is left, and
    // "a 0 1" on the second page has one value too many.
    const char* const tooMany = "Too many distances specified in row just read in";
    // Given when the semicolon comes while the last row still lacks a cell, such as "c 2 3" where
    // three are due. An earlier row may stop short, as "a 0" does in an upper triangle in
    // ReadsEveryShape.
    const char* const tooFew = "Too few distances specified in row just read in";
    // The numbers in the table probe the limits. 4097 is one more than NTAX allows. 4294967297 is
    // 2^32 + 1, which would turn into 1 if it were cut to 32 bits, and the long row of nines does
    // not fit in 64 bits either. The messages repeat the number as it was written, so they cannot
    // be built from a converted value.
    const struct {
        const char* text;
        const char* error;
        // True where the message needs a taxon count of zero: with a, b and c present, the block
        // would take its count from them and read on.
        bool emptyTaxa;
    } cases[] = {
        {"x", "Expecting ';' after DISTANCES block name, but found x instead", false},
        {"; dimensions ntax=4;", "Must specify NEWTAXA before NTAX if new taxa are being defined",
         false},
        {"; dimensions newtaxa ntax 4;", "Expecting '=' but found 4 instead", false},
        {"; dimensions nchar 4;", "Expecting '=' but found 4 instead", false},
        {"; dimensions newtaxa ntax=0;", "NTAX should be greater than zero (0 was specified)",
         false},
        {"; dimensions newtaxa ntax=-3;", "NTAX should be greater than zero (-3 was specified)",
         false},
        {"; dimensions newtaxa ntax=4097;",
         "NTAX is too large (4097 was specified, at most 4096 are allowed)", false},
        {"; dimensions newtaxa ntax=99999999999999999999999;",
         "NTAX is too large (99999999999999999999999 was specified, at most 4096 are allowed)",
         false},
        {"; dimensions nchar=abc;", "NCHAR should be greater than zero (abc was specified)", false},
        {"; dimensions nchar=4294967297;",
         "NCHAR is too large (4294967297 was specified, at most 2147483647 are allowed)", false},
        {"; format triangle diagonal;", "Expecting '=' but found diagonal instead", false},
        {"; format triangle=diagonal;",
         "Expecting UPPER, LOWER, or BOTH but found diagonal instead", false},
        {"; format missing=xy;",
         "Missing data symbol specified (xy) is invalid (must be a single character)", false},
        {"; format interleaved;",
         "Token specified (interleaved) is an invalid subcommand for the FORMAT command", false},
        {"; format diagonal=yes;",
         "Token specified (=) is an invalid subcommand for the FORMAT command", false},
        {"; format missing x;", "Expecting '=' but found x instead", false},
        {"; format labels=right;",
         "LABELS=RIGHT (labels at the ends of the rows) is not supported: write each row's label "
         "at its start (LABELS=LEFT)",
         false},
        {"; taxlabels a;",
         "NEWTAXA must have been specified in DIMENSIONS command to use the TAXLABELS command in "
         "a DISTANCES block",
         false},
        {"; dimensions newtaxa; taxlabels a;", "NTAX must be specified before TAXLABELS command",
         true},
        {"; dimensions newtaxa ntax=2; taxlabels x y z;",
         "Expecting ';' to terminate TAXLABELS command, but found z instead", false},
        {"; matrix;", "MATRIX command cannot be read if NTAX is zero", true},
        {"; format nodiagonal triangle=both; matrix a 0;",
         "Cannot specify NODIAGONAL and TRIANGLE=BOTH at the same time", false},
        // Extra values after the last cell are left for the MATRIX's ";".
        {"; matrix\na 0\nb 1 0\nc 2 3 0 4\n",
         "Expecting ';' to terminate MATRIX command, but found 4 instead", false},
        {"; matrix\na 0\nb 1 0 5\n", tooMany, false},
        {"; matrix\na 0 1\nb 1 0\n", tooMany, false},
        {"; format nodiagonal; matrix\na\nb 1 2\n", tooMany, false},
        {"; format triangle=upper; matrix\na 0 1 2\nb 0 3 4\n", tooMany, false},
        {"; format triangle=upper nodiagonal; matrix\na 1 2 3\n", tooMany, false},
        {"; format triangle=both; matrix\na 0 1 2 3\n", tooMany, false},
        {"; format triangle=upper nolabels; matrix\n0 1 2 3\n", tooMany, false},
        {"; format triangle=both interleave; matrix\na 0 1\nb 0 1\nc 0 1\na 0 1\n", tooMany, false},
        {"; matrix\nz 0\n", "Could not find z among taxa previously defined", false},
        {"; matrix\nA 0\n", "Could not find A among taxa previously defined", false},
        {"; format interleave; matrix\na 0\nb 1 0\nc 2 3\nb 0\n",
         "Taxon labeled b is out of order compared to previous interleave pages", false},
        // A short last row ends a one-page matrix too early.
        {"; matrix\na 0\nb 1 0\nc 2 3\n; end;", tooFew, false},
        {"; format nolabels; matrix\n0\n1 0\n2 3\n;\nend;", tooFew, false},
        {"; format triangle=both; matrix\na 0 1 2\nb 1 0 2\nc 2 3\n; end;", tooFew, false},
        {"; format triangle=both interleave; matrix\na 0 1\nb 0 1\nc 0 1\na 2\nb 2\nc\n; end;",
         tooFew, false},
        {"; matrix a 0\nb 1 0\nc 2 3 0 end;",
         "Expecting ';' to terminate MATRIX command, but found end instead", false},
        {"; end x", "Expecting ';' to terminate the END command, but found x instead", false},
        {"; endblock", "Expecting ';' to terminate the ENDBLOCK command, but found  instead",
         false},
        // End of input anywhere inside a command.
        {"; matrix\na 0\nb 1 0\nc 2", eof, false},
        {"; matrix\na 0\nb 1 0\n", eof, false},
        {"; matrix\na 0\n\n\n", eof, false},
        {"; format nolabels; matrix\n0\n1 0\n", eof, false},
        {"; format interleave; matrix\na 0\nb 1 0\nc 2 3\n", eof, false},
        {"; matrix", eof, false},
        {"; dimensions newtaxa ntax=3; taxlabels x y", eof, false},
        {"; dimensions newtaxa ntax=", eof, false},
        {"; dimensions newtaxa", eof, false},
        {"; format missing=", eof, false},
        {"; format triangle=", eof, false},
        {"; format triangle", eof, false},
        {"; format", eof, false},
        {"; foo bar", eof, false},
        {";", eof, false},
    };
    for (const auto& c : cases) {
        NxsTaxaBlock taxa;
        // The labels are in lower case, which is why a row labelled A is not found: unlike
        // keywords, labels are matched with their case.
        if (!c.emptyTaxa) fillTaxa(taxa, {"a", "b", "c"});
        NxsDistancesBlock b(&taxa);
        EXPECT_EQ(readBlock(b, c.text), c.error) << c.text;
        // The message must be left in the block as well, not just returned by readBlock.
        EXPECT_EQ(b.errormsg, c.error) << c.text;
        // Whatever was read stays printable.
        EXPECT_FALSE(report(b).empty());
    }
}

TEST(NxsDistancesBlock, AbsurdTaxaCountsAreErrors) {
    NxsTaxaBlock taxa;
    // The bound is inclusive, so this adds 4096 + 1 labels. They can share one name, since it is
    // their number that matters here.
    for (unsigned i = 0; i <= NxsDistancesBlock::MAX_NTAX; ++i) taxa.AddTaxonLabel("t");
    NxsDistancesBlock b(&taxa);
    // The count comes from the taxa block and no NTAX is read, so the limit on NTAX in DIMENSIONS
    // does not catch it and MATRIX has to check again.
    EXPECT_EQ(readBlock(b, "; matrix"),
              "MATRIX command cannot be read if NTAX is greater than 4096 (NTAX is 4097)");
    // No matrix was built, so the report ends after the header.
    EXPECT_EQ(report(b), "\nDISTANCES block contains 4097 taxa\n" + std::string(kHeaderLower));
}

TEST(NxsDistancesBlock, EveryTruncationIsAnErrorNotAHang) {
    // Between them the texts cover interleaved pages, a skipped command, new taxa without labels
    // whose first row is an empty line, and a quoted label, so that the cuts fall inside many
    // different constructs.
    const std::string texts[] = {
        "; dimensions nchar=10; format triangle=upper missing=x interleave;\nmatrix\n"
        "a 0 1\nb 0\na 2\nb x\nc 0\n;\nfoo;\nend;",
        "; dimensions newtaxa ntax=3; format nolabels nodiagonal;\nmatrix\n\n1\n2 3\n;\nend;",
        "; format triangle=both; matrix\n'a' 0 1 2\nb 1 0 2\nc 2 2 0\n; end;",
    };
    for (const std::string& text : texts) {
        // Starts with the empty text and ends one character short of the full one, where just the
        // semicolon after END is absent. That last cut has to be an error too.
        for (std::size_t n = 0; n < text.size(); ++n) {
            // The objects are made anew for each cut, because a text with NEWTAXA may change the
            // taxa block and FORMAT settings outlast a read.
            NxsTaxaBlock taxa;
            fillTaxa(taxa, {"a", "b", "c"});
            NxsDistancesBlock b(&taxa);
            // The wording is left open, because it depends on where the cut falls: a cut after END
            // complains about the semicolon, others about the end of the file.
            EXPECT_NE(readBlock(b, text.substr(0, n)), "") << text.substr(0, n);
            EXPECT_FALSE(report(b).empty());
        }
        NxsTaxaBlock taxa;
        fillTaxa(taxa, {"a", "b", "c"});
        NxsDistancesBlock b(&taxa);
        // The uncut text must read without error. Otherwise the failures above could come from the
        // text itself and not from the cut.
        EXPECT_EQ(readBlock(b, text), "") << text;
    }
}

} // namespace
} // namespace loxa::nexus
