/*
 * Feeds assumptions blocks to a test reader and checks how charset, exset and taxset definitions
 * resolve the names of earlier sets. Commands count characters and taxa from 1, while the stored
 * sets hold indices from 0.
 */
#include "engine/command/mynxsassumptionsblock.h"

#include <gtest/gtest.h>

#include "../../nexus/assumptions_test_reader.h"

namespace loxa::engine {
namespace {

using nexus::NxsUnsignedSet;
using Reader = nexus::testing::AssumptionsTestReader<myNxsAssumptionsBlock>;

TEST(myNxsAssumptionsBlock, SetsMayNameEarlierSets) {
    Reader r;
    ASSERT_TRUE(r.Run(std::string(nexus::testing::kTaxaAndCharacters) +
                      "begin assumptions;\n"
                      "  charset a = 1-3;\n"
                      "  charset b = a 10;\n"
                      "  exset e = b 5;\n"
                      "  taxset hominini = Homo Pan;\n"
                      "  taxset hominidae = hominini 3 4;\n"
                      "end;\n"))
        << r.error;
    // b takes over 1-3 from a as indices 0 to 2 and adds character 10 as index 9; e then adds
    // character 5 as index 4.
    EXPECT_EQ(r.assumptions.GetCharSet("b"), (NxsUnsignedSet{0, 1, 2, 9}));
    EXPECT_EQ(r.assumptions.GetExSet("e"), (NxsUnsignedSet{0, 1, 2, 4, 9}));
    EXPECT_EQ(r.assumptions.GetTaxSet("hominidae"), (NxsUnsignedSet{0, 1, 2, 3}));
}

TEST(myNxsAssumptionsBlock, NamesAreCaseSensitiveAndKindsStaySeparate) {
    // A does not match the charset a, and a charset cannot see the taxset t, so both names end in
    // the same label error.
    for (const char* commands : {"charset a = 1; charset b = A;", "taxset t = 1; charset c = t;"}) {
        Reader r;
        EXPECT_FALSE(r.Run(std::string(nexus::testing::kTaxaAndCharacters) + "begin assumptions; " +
                           commands + " end;"));
        EXPECT_NE(r.error.find("not a number and not a valid character label"), std::string::npos)
            << commands << ": " << r.error;
    }
}

} // namespace
} // namespace loxa::engine
