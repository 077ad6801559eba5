/*
 * Checks that a SETS block stores its CHARSET and TAXSET definitions in the assumptions block it
 * was given, and that it skips other commands with a notice. SetsReader adds such a block to a
 * test reader, and each test runs a whole file, the shared taxa and characters followed by the
 * commands of interest. The results are then read from the assumptions block, since the SETS block
 * keeps no sets of its own.
 */
#include "nexus/nxssetsblock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assumptions_test_reader.h"

namespace loxa::nexus {
namespace {

using testing::AssumptionsTestReader;
using testing::kTaxaAndCharacters;

/// The assumptions block of the engine, in which a definition may name earlier sets.
class LookUpAssumptions : public NxsAssumptionsBlock {
public:
    using NxsAssumptionsBlock::NxsAssumptionsBlock;
    // Both overrides are reached from the SETS block as well as from ASSUMPTIONS, which is why
    // "charset b = a 10" works in a SETS block below.
    void HandleCharset(NxsToken& token) override { ReadCharset(token, true); }
    void HandleTaxset(NxsToken& token) override { ReadTaxset(token, true); }
};

/// A reader with the assumptions block of type A and a SETS block that reads into it.
template <class A> class SetsReader : public AssumptionsTestReader<A> {
public:
    // The base class depends on A, so its members are found only through this->. It is built
    // before sets, so the assumptions block exists by the time its address is taken.
    NxsSetsBlock sets{&this->assumptions};
    SetsReader() { this->Add(&sets); }
};

TEST(NxsSetsBlock, ReadsTheSetsAsProgramsWriteThemAndSkipsTheRest) {
    SetsReader<NxsAssumptionsBlock> r;
    ASSERT_TRUE(r.Run(std::string(kTaxaAndCharacters) +
                      "BEGIN SETS;\n"
                      "\tCHARSET pos1 = 1-.\\3;\n"
                      "\tCHARSET 'first half' (CHARACTERS = 'my alignment') = 1-5;\n"
                      "\tCHARSET named (STANDARD) = c2 c10;\n"
                      "\tTAXSET apes = Pan 'Gorilla gorilla';\n"
                      "\tTAXSET outgroup (TAXA = taxa) = 4;\n"
                      "\tCHARPARTITION codons = 1: pos1, 2: 2-.\\3;\n"
                      "\ttaxpartition groups = a: 1-2, b: 3-4;\n"
                      "END;\n"))
        << r.error;
    // The data has ten characters, so "." is 10 and 1-.\3 gives 1, 4, 7 and 10, stored one lower.
    EXPECT_EQ(r.assumptions.GetCharSet("pos1"), (NxsUnsignedSet{0, 3, 6, 9}));
    // The parentheses after a name may hold STANDARD or the title of a block; they add nothing to
    // the set, which is 1-5 alone.
    EXPECT_EQ(r.assumptions.GetCharSet("first half"), (NxsUnsignedSet{0, 1, 2, 3, 4}));
    EXPECT_EQ(r.assumptions.GetCharSet("named"), (NxsUnsignedSet{1, 9}));
    EXPECT_EQ(r.assumptions.GetTaxSet("apes"), (NxsUnsignedSet{1, 2}));
    EXPECT_EQ(r.assumptions.GetTaxSet("outgroup"), (NxsUnsignedSet{3}));
    // One notice comes for each skipped command, naming it as the file spells it. The commas and
    // colons inside do not end the skipping, which runs to the semicolon.
    EXPECT_EQ(r.notices,
              (std::vector<std::string>{"Skipping the CHARPARTITION command of the SETS block: "
                                        "only its CHARSET and TAXSET definitions are read.",
                                        "Skipping the taxpartition command of the SETS block: "
                                        "only its CHARSET and TAXSET definitions are read."}));
    // The sets are the assumptions block's, and it shows them.
    EXPECT_FALSE(r.assumptions.IsEmpty());
    // The names are listed in sorted order and not in the order of definition, where pos1 came
    // first.
    EXPECT_EQ(r.Report(), "\nASSUMPTIONS block contains the following:\n"
                          "  3 character sets defined:\n    first half\n    named\n    pos1\n"
                          "  2 taxon sets defined:\n    apes\n    outgroup\n"
                          "  No exclusion sets were defined\n\n");
}

TEST(NxsSetsBlock, SetsOfSeveralBlocksAddUp) {
    SetsReader<LookUpAssumptions> r;
    ASSERT_TRUE(r.Run(std::string(kTaxaAndCharacters) +
                      "begin assumptions; charset a = 1-3; exset * e = 4; end;\n"
                      "begin sets; charset b = a 10; charset a = 5; taxset t = 1; end;\n"
                      "begin assumptions; options deftype=unord; taxset u = t 2; end;\n"))
        << r.error;
    // The members of a, 1-3, were copied into b when b was defined, so the later "charset a = 5"
    // changes a and leaves b as it was.
    EXPECT_EQ(r.assumptions.GetCharSet("b"), (NxsUnsignedSet{0, 1, 2, 9}));
    EXPECT_EQ(r.assumptions.GetCharSet("a"), (NxsUnsignedSet{4})) << "the later one replaces it";
    EXPECT_EQ(r.assumptions.GetExSet("e"), (NxsUnsignedSet{3}));
    // t comes from the SETS block and is named in a later ASSUMPTIONS block. That second
    // ASSUMPTIONS block also leaves the earlier sets in place.
    EXPECT_EQ(r.assumptions.GetTaxSet("u"), (NxsUnsignedSet{0, 1}));
    // The star applies the exclusion set as it is read, so character 4, index 3, is inactive
    // without a further call.
    EXPECT_FALSE(r.characters.IsActiveChar(3));

    // Resetting the SETS block leaves the sets alone; the assumptions block's reset, which
    // new data brings, removes them.
    r.sets.Reset();
    EXPECT_EQ(r.assumptions.GetCharSet("b").size(), 4u);
    r.assumptions.Reset();
    NxsStringVector names;
    r.assumptions.GetCharSetNames(names);
    EXPECT_TRUE(names.empty());
}

TEST(NxsSetsBlock, Errors) {
    // Each text follows "begin sets; ", so the empty one stands for a block without END. The two
    // other texts that just break off do so inside the parentheses and inside a skipped command,
    // and they give the same message. The word mixed is quoted in its message as the file writes
    // it.
    const struct {
        const char* commands;
        const char* error;
    } cases[] = {
        {"charset a 1-3;", "Expecting '=' in CHARSET definition but found 1 instead"},
        {"taxset t = Homo Orang;", "Set element (Orang) not a number and not a valid taxon label"},
        {"charset a = 11;",
         "Character number out of range (or range incorrectly specified) in set specification: "
         "character 11 is out of range 1-10"},
        {"charset a (VECTOR) = 0110000000;",
         "CHARSET a is written as a VECTOR of 0s and 1s, which is not supported: write the set "
         "as numbers, ranges and labels"},
        {"taxset t (mixed) = 1;",
         "Expecting STANDARD, CHARACTERS = <title> or TAXA = <title> in the parentheses after "
         "TAXSET t, but found mixed instead"},
        {"charset a (characters x) = 1;",
         "Expecting '=' after characters in CHARSET a, but found x instead"},
        {"charset a (standard", "Unexpected end of file encountered"},
        {"charpartition p = 1:1-3", "Unexpected end of file encountered"},
        {"", "Unexpected end of file encountered"},
    };
    for (const auto& c : cases) {
        // A fresh reader for each case keeps the sets and the error of one from reaching the next.
        SetsReader<NxsAssumptionsBlock> r;
        EXPECT_FALSE(r.Run(std::string(kTaxaAndCharacters) + "begin sets; " + c.commands))
            << c.commands;
        EXPECT_EQ(r.error, c.error) << c.commands;
    }
}

} // namespace
} // namespace loxa::nexus
