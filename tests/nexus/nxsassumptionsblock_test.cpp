/*
 * Checks what an ASSUMPTIONS block makes of CHARSET, TAXSET and EXSET commands: the stored sets,
 * the report, the effect on the characters and the error texts. The tests feed NEXUS text to a
 * fresh reader, with the taxa and the matrix ahead of the assumptions because set elements are
 * resolved against them. Files number from 1 and the stored sets from 0, so expected sets are one
 * lower than the text.
 */
#include "nexus/nxsassumptionsblock.h"

#include <gtest/gtest.h>

#include "assumptions_test_reader.h"

namespace loxa::nexus {
namespace {

using testing::AssumptionsTestReader;
using testing::kTaxaAndCharacters;
using Reader = AssumptionsTestReader<NxsAssumptionsBlock>;

TEST(NxsAssumptionsBlock, DefinesSetsAndReportsThem) {
    Reader r;
    ASSERT_TRUE(r.Run(std::string(kTaxaAndCharacters) + "begin assumptions;\n"
                                                        "  charset codon1 = 1-.\\3;\n"
                                                        "  charset labelled = c2 c10;\n"
                                                        "  taxset apes = Pan Gorilla_gorilla;\n"
                                                        "  exset * noisy = 2-4;\n"
                                                        "  exset other = 9;\n"
                                                        "  private stuff;\n"
                                                        "end;\n"))
        << r.error;
    // 1-.\3 takes every third character from 1 to the last, 10: characters 1, 4, 7 and 10.
    EXPECT_EQ(r.assumptions.GetCharSet("codon1"), (NxsUnsignedSet{0, 3, 6, 9}));
    EXPECT_EQ(r.assumptions.GetCharSet("labelled"), (NxsUnsignedSet{1, 9}));
    // An underscore in an unquoted NEXUS word reads as a blank, so Gorilla_gorilla finds the label
    // quoted in the taxa block.
    EXPECT_EQ(r.assumptions.GetTaxSet("apes"), (NxsUnsignedSet{1, 2}));

    // The default exclusion set is applied to the characters at once.
    EXPECT_FALSE(r.characters.IsActiveChar(1));
    EXPECT_FALSE(r.characters.IsActiveChar(3));
    EXPECT_TRUE(r.characters.IsActiveChar(4));
    // Character 9 belongs to the set named other, which has no asterisk: it is stored but not
    // applied.
    EXPECT_TRUE(r.characters.IsActiveChar(8));

    EXPECT_EQ(r.Report(), "\nASSUMPTIONS block contains the following:\n"
                          "  2 character sets defined:\n    codon1\n    labelled\n"
                          "  1 taxon set defined:\n    apes\n"
                          "  2 exclusion sets defined:\n    noisy (default)\n    other\n\n");
}

TEST(NxsAssumptionsBlock, Errors) {
    // The commands are run without a closing end, so the last two cases, which hold no mistake of
    // their own, run into the end of the input.
    const struct {
        const char* commands;
        const char* error;
    } cases[] = {
        {"charset a 1-3;", "Expecting '=' in CHARSET definition but found 1 instead"},
        {"taxset t 1;", "Expecting '=' in TAXSET definition but found 1 instead"},
        {"exset e 1;", "Expecting '=' in EXSET definition but found 1 instead"},
        {"taxset t = Homo Orang;", "Set element (Orang) not a number and not a valid taxon label"},
        {"charset a = 1-3; charset b = a 10;",
         "Set element (a) not a number and not a valid character label"},
        {"charset a = 11;",
         "Character number out of range (or range incorrectly specified) in set specification: "
         "character 11 is out of range 1-10"},
        {"charset a = 1", "Unexpected end of file encountered"},
        {"", "Unexpected end of file encountered"},
    };
    for (const auto& c : cases) {
        Reader r;
        EXPECT_FALSE(r.Run(std::string(kTaxaAndCharacters) + "begin assumptions; " + c.commands))
            << c.commands;
        EXPECT_EQ(r.error, c.error) << c.commands;
    }
}

TEST(NxsAssumptionsBlock, CharacterSetsNeedAMatrix) {
    // EXSET is held to the same rule as CHARSET, as both name characters.
    for (const char* command : {"charset a = 1;", "exset e = 1;"}) {
        Reader r;
        EXPECT_FALSE(r.Run(std::string("begin taxa; dimensions ntax=2; taxlabels a b; end;\n"
                                       "begin assumptions; ") +
                           command + " end;"));
        EXPECT_NE(r.error.find("cannot be defined before a CHARACTERS or DATA block with a MATRIX"),
                  std::string::npos)
            << r.error;
    }
    // Taxon sets need only the taxa.
    Reader r;
    EXPECT_TRUE(r.Run("begin taxa; dimensions ntax=2; taxlabels a b; end;\n"
                      "begin assumptions; taxset t = b; end;"))
        << r.error;
}

TEST(NxsAssumptionsBlock, CommasEndTheSetAndTheRestIsSkipped) {
    Reader r;
    ASSERT_TRUE(
        r.Run(std::string(kTaxaAndCharacters) + "begin assumptions; charset a = 1 2, 3 4; end;"))
        << r.error;
    // Characters 3 and 4 after the comma are dropped without an error.
    EXPECT_EQ(r.assumptions.GetCharSet("a"), (NxsUnsignedSet{0, 1}));
}

} // namespace
} // namespace loxa::nexus
