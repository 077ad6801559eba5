/*
 * Checks how taxon labels are made fit for output: shortened to a maximum length and kept distinct
 * by numbered suffixes, quoted for NEXUS, or reduced to a single word. Each test runs a table of
 * inputs through one function and compares the exact text.
 */
#include "engine/output/output_labels.h"

#include <gtest/gtest.h>

namespace loxa::engine {
namespace {

TEST(OutputLabels, CutLabelsStayDistinct) {
    const std::string x30(30, 'x');
    const std::string y26(26, 'y');
    struct Case {
        const char* what;
        std::vector<std::string> labels;
        std::size_t maxLength;
        std::vector<std::string> expected;
    };
    // A suffix replaces the end of a cut label, so 26 characters and "_1" still fill 28. Labels
    // that fit unchanged keep their text even when they come last: the 28 x push both longer
    // labels to suffixes, and y26 + "_1" forces the second label on to "_2".
    const Case cases[] = {
        {"short labels are kept", {"a", "b", "a_b"}, 28, {"a", "b", "a_b"}},
        {"a cut that gives a label twice",
         {x30, x30 + "y", std::string(28, 'x')},
         28,
         {std::string(26, 'x') + "_1", std::string(26, 'x') + "_2", std::string(28, 'x')}},
        {"a suffix that a later label holds already",
         {y26 + "yyyy", y26 + "yyyyz", y26 + "_1"},
         28,
         {y26 + "yy", y26 + "_2", y26 + "_1"}},
        {"labels that were equal before", {"a_b", "c", "a_b"}, 28, {"a_b", "c", "a_b_1"}},
        {"no cut: long labels whole", {x30, x30}, 0, {x30, x30 + "_1"}},
        {"exactly the cut length", {std::string(28, 'z')}, 28, {std::string(28, 'z')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UniqueLabels(c.labels, c.maxLength), c.expected);
    }
}

TEST(OutputLabels, NexusQuotingAndPlainWords) {
    // Inner quotes are doubled before the label is enclosed, so two quotes become four plus the
    // outer pair, six in all.
    const std::pair<const char*, const char*> nexus[] = {
        {"Homo_sapiens", "Homo_sapiens"},
        {"it's", "'it''s'"},
        {"a-b", "'a-b'"},
        {"[x]", "'[x]'"},
        {"Consensus sequence", "'Consensus sequence'"},
        {"tab\there", "'tab\there'"},
        {"''", "''''''"},
    };
    for (const auto& [label, written] : nexus) EXPECT_EQ(NexusLabel(label), written) << label;

    EXPECT_EQ(WordLabel("a b\tc\nd\re"), "a_b_c_d_e");
    EXPECT_EQ(WordLabel("it's-[x]"), "it's-[x]");
}

} // namespace
} // namespace loxa::engine
