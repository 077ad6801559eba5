/*
 * Checks how CTaxa stores labels by taxon index, reports the longest one, and divides the names
 * into two joined lists according to a taxon set. Bit i of the set stands for taxon i: set bits go
 * to the first list, the remaining taxa to the second.
 */
#include "engine/core/ctaxa.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

TEST(CTaxa, LabelsAndLongestLabel) {
    EXPECT_EQ(CTaxa(0).GetMaxTaxonLabelLength(), 0u);
    CTaxa taxa(3);
    EXPECT_EQ(taxa.GetTaxaNum(), 3u);
    EXPECT_EQ(taxa.GetTaxonLabel(1), "");
    EXPECT_EQ(taxa.GetMaxTaxonLabelLength(), 0u);
    // Taxon 1 keeps its empty label; the 12 expected below is the length of "Homo_sapiens",
    // underscore included.
    taxa.SetTaxonLabel(0, "Homo_sapiens");
    taxa.SetTaxonLabel(2, "Pan");
    EXPECT_EQ(taxa.GetTaxonLabel(0), "Homo_sapiens");
    EXPECT_EQ(taxa.GetTaxonLabel(2), "Pan");
    EXPECT_EQ(taxa.GetMaxTaxonLabelLength(), 12u);
}

TEST(CTaxa, NamesOfTaxaInSplit) {
    CTaxa taxa(3);
    taxa.SetTaxonLabel(0, "a");
    taxa.SetTaxonLabel(1, "b");
    taxa.SetTaxonLabel(2, "c");
    const struct {
        Set split;
        const char* delim;
        const char* ig;
        const char* og;
    } cases[] = {
        {Bits({0, 2}), ",", "a,c", "b"}, {Bits({1}), ", ", "b", "a, c"},
        {Set(), ",", "", "a,b,c"},       {Bits({0, 1, 2}), ",", "a,b,c", ""},
        {Bits({0, 2}), "", "ac", "b"},   {Set::LowBits(3), " | ", "a | b | c", ""},
    };
    for (const auto& c : cases) {
        // Both strings start with text so that appending instead of replacing would fail, even
        // where the expected list is empty.
        std::string ig = "old", og = "old";
        taxa.GetNamesOfTaxaInSplit(c.split, c.delim, ig, og);
        EXPECT_EQ(ig, c.ig) << c.split.ToString(3) << " '" << c.delim << "'";
        EXPECT_EQ(og, c.og) << c.split.ToString(3) << " '" << c.delim << "'";
    }
}

} // namespace
} // namespace loxa::engine
