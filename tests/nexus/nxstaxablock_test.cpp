/*
 * Feeds short texts, starting right after the block name, to a taxa block and checks the stored
 * labels, the printed report and the exact error messages. The helper readBlock gives back the
 * message of a failed read, or an empty string on success.
 */
#include "nexus/nxstaxablock.h"

#include <gtest/gtest.h>

#include "read_block.h"

#include <sstream>

#include "nexus/nxsexception.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {
namespace {

TEST(NxsTaxaBlock, ReadsLabelsAndReports) {
    NxsTaxaBlock b;
    EXPECT_EQ(readBlock(b, "; dimensions ntax=3; taxlabels a_b 'c d' e; end;"), "");
    ASSERT_EQ(b.GetNumTaxonLabels(), 3u);
    // Indices start at 0, while the report below numbers from 1. The underscore has become a
    // blank.
    EXPECT_EQ(b.GetTaxonLabel(0), "a b");
    EXPECT_EQ(b.FindTaxon("c d"), 1u);
    // The lookup respects case: e is stored, E is not found.
    EXPECT_THROW(b.FindTaxon("E"), NxsTaxaBlock::NxsX_NoSuchTaxon);
    EXPECT_EQ(b.GetMaxTaxonLabelLength(), 3u);
    std::ostringstream out;
    b.Report(out);
    EXPECT_EQ(out.str(), "\nTAXA block contains 3 taxa\n\t1\ta b\n\t2\tc d\n\t3\te\n");
}

// TAXLABELS takes exactly NTAX tokens: with ntax=3 and only a and b given, the semicolon is taken
// as the third label, and the complaint is about end. At the end of input the found token is
// empty, which leaves two blanks in the message.
TEST(NxsTaxaBlock, Errors) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"; dimensions ntax=3; taxlabels a b; end;",
         "Expecting ';' to terminate TAXLABELS command, but found end instead"},
        {"; dimensions ntax=0;", "NTAX should be greater than zero (0 was specified)"},
        {"; dimensions ntax=x;", "NTAX should be greater than zero (x was specified)"},
        {"; dimensions ntax=99999999999999999999;",
         "NTAX is too large (99999999999999999999 was specified)"},
        {"; taxlabels a;", "NTAX must be specified before TAXLABELS command"},
        {"; dimensions nchar=3;", "Expecting NTAX keyword, but found nchar instead"},
        {"; dimensions ntax=2",
         "Expecting ';' to terminate DIMENSIONS command, but found  instead"},
        {"x", "Expecting ';' after TAXA block name, but found x instead"},
        {"; foo bar", "Unexpected end of file encountered"},
        {"; end", "Expecting ';' to terminate the ENDBLOCK command, but found  instead"},
    };
    for (const auto& c : cases) {
        NxsTaxaBlock b;
        EXPECT_EQ(readBlock(b, c.text), c.error) << c.text;
    }
}

TEST(NxsTaxaBlock, ReportCountsInWords) {
    NxsTaxaBlock b;
    std::ostringstream none, one;
    b.Report(none);
    EXPECT_EQ(none.str(), "\nTAXA block contains no taxa\n");
    // Labels can be added directly, without NTAX having been read.
    b.AddTaxonLabel("x");
    b.Report(one);
    EXPECT_EQ(one.str(), "\nTAXA block contains one taxon\n\t1\tx\n");
}

} // namespace
} // namespace loxa::nexus
