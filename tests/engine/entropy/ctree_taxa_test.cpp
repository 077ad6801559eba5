#include "engine/entropy/ctree_taxa.h"

#include <gtest/gtest.h>

namespace loxa::engine {
namespace {

/// Five taxa: the second deleted, the fifth without a sequence; a translation table as
/// posterior samples write it, and one key that is itself a label.
CTreeTaxa Taxa() {
    return CTreeTaxa({"Homo sapiens", "Pan", "Gorilla", "Pongo", "Hylobates"},
                     {0, CTreeTaxa::DELETED, 1, 2, CTreeTaxa::WITHOUT_SEQUENCE},
                     {{"1", "Homo sapiens"}, {"2", "Pan"}, {"3", "Gorilla"}, {"Pongo", "Gorilla"}});
}

TEST(CTreeTaxaTest, ResolvesTranslationLabelsAndNumbers) {
    const CTreeTaxa taxa = Taxa();
    const struct {
        const char* leaf;
        unsigned row;
    } cases[] = {
        {"1", 0},            // translated
        {"3", 1},            // translated; row 1 since taxon 2 is not in the analysis
        {"Pongo", 1},        // the table comes before the labels
        {"Gorilla", 1},      // a label
        {"homo_SAPIENS", 0}, // without case, underscore for blank
        {"4", 2},            // a taxon number where the table has no entry
    };
    for (const auto& c : cases) EXPECT_EQ(taxa.Row(c.leaf), c.row) << c.leaf;
}

TEST(CTreeTaxaTest, LeavesOutsideTheAnalysisAreNamedInTheError) {
    const CTreeTaxa taxa = Taxa();
    const struct {
        const char* leaf;
        const char* error;
    } cases[] = {
        {"2", "the leaf \"2\" (\"Pan\" in the TRANSLATE table) names the taxon \"Pan\", which "
              "has been deleted from the analysis"},
        {"Pan", "the leaf \"Pan\" names a taxon that has been deleted from the analysis"},
        {"5", "the leaf \"5\" names the taxon \"Hylobates\", which has no sequence in the "
              "alignment"},
        {"6", "the leaf \"6\" is no taxon number: the data set has 5 taxa"},
        {"0", "the leaf \"0\" is no taxon number: the data set has 5 taxa"},
        {"99999999999", "the leaf \"99999999999\" is no taxon number: the data set has 5 taxa"},
        {"Macaca", "the leaf \"Macaca\" is neither a taxon label nor a taxon number of the data "
                   "set"},
    };
    for (const auto& c : cases) {
        try {
            taxa.Row(c.leaf);
            ADD_FAILURE() << c.leaf;
        } catch (const TreeError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(CTreeTaxaTest, LabelsThatDifferOnlyInCaseMustBeWrittenExactly) {
    const CTreeTaxa taxa({"ab", "AB"}, {0, 1}, {});
    EXPECT_EQ(taxa.Row("AB"), 1u);
    EXPECT_THROW(taxa.Row("Ab"), TreeError);
}

} // namespace
} // namespace loxa::engine
