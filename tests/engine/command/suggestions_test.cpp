#include "engine/command/suggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loxa::engine {
namespace {

using V = std::vector<std::string>;

TEST(Suggestions, WordsTooShortAndMisspellings) {
    const V commands = {"ENdblock", "EXEcute", "EXSet",      "EXClude",
                        "Log",      "Quit",    "PRSequence", "PRSPlits"};
    const struct {
        const char* word;
        V candidates;
    } cases[] = {
        {"ex", {"EXEcute", "EXSet", "EXClude"}},
        {"E", {"ENdblock", "EXEcute", "EXSet", "EXClude"}},
        {"exlcude", {"EXClude"}}, // two letters swapped
        {"QUITS", {"Quit"}},      // one letter too many
        {"PrSequences", {"PRSequence"}},
        {"EXCludexx", {"EXClude"}}, // as many letters too many as a long word may miss by
        {"Lgo", {}},                // three letters are too few to guess from
        {"nonsense", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Candidates(c.word, commands), c.candidates) << c.word;
    // Of several misspellings only the nearest count.
    EXPECT_EQ(Candidates("abcdefgh", {"abcdefgx", "abcdefyx"}), V{"abcdefgx"});
    // A word of a whole overlong line is near no keyword (and is told so at once).
    EXPECT_EQ(Candidates(std::string(60000, 'x'), commands), V{});
}

TEST(Suggestions, Sentences) {
    EXPECT_EQ(Alternatives({}), "");
    EXPECT_EQ(Alternatives({"A"}), "A");
    EXPECT_EQ(Alternatives({"A", "B"}), "A or B");
    EXPECT_EQ(Alternatives({"A", "B", "C"}, "and"), "A, B and C");
    const V values = {"Nexus", "Fasta", "Phylip"};
    EXPECT_EQ(SuggestionSentence("fas", values, "The values are"), "\"fas\" could be Fasta.");
    EXPECT_EQ(SuggestionSentence("x", values, "The values are"),
              "The values are Nexus, Fasta and Phylip.");
}

} // namespace
} // namespace loxa::engine
