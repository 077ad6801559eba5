/*
 * Prints one split support record in its two forms, a labelled list and a table row, and compares
 * the exact text. Record supplies fixed counts, and its Print passes the flag bits, the
 * orientation and the name on to the printer. Bit 1 chooses the long form; bits 2, 4 and 8 add the
 * split, its name and its occurrence in either form. Reversing swaps the two groups while the
 * stored record stays as it is.
 */
#include "engine/output/split_support_record_print.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

/// Ingroup {0, 1} of five taxa with ingroup counts 5, 2, 3, 0 and outgroup counts 4, 2, 1, 1.
struct Record {
    Record() : split(Bits({0, 1})), other(Bits({0})), rec(&split) {
        // The counts fit together: 5 = 2 + 3 + 0 and 4 = 2 + 1 + 1, while the total 7 is 5 + 4
        // less the 2 binary positions found in both.
        rec.SupPosTotal = 7;
        // Index 0 is the sum for the group, followed by the binary, asymmetric and inhomogenious
        // counts. Apart from the binary one they differ between the groups, so a mix-up shows in
        // the text.
        const unsigned ig[] = {5, 2, 3, 0};
        const unsigned og[] = {4, 2, 1, 1};
        for (unsigned i = 0; i < 4; ++i) {
            rec.Ig_SupNumbers[i] = ig[i];
            rec.Og_SupNumbers[i] = og[i];
        }
    }
    std::string Print(unsigned flag, bool reversed, const char* name) const {
        std::ostringstream out;
        PrintSplitSupportRecord(out, rec, 5, flag, reversed, name);
        return out.str();
    }

    // Stands before rec because members are built in order of declaration and rec takes the
    // address of this set.
    Set split;
    Set other;
    splitSupportingPositionsRecord rec;
};

const char* const COUNTS = "Total number of supporting positions:               7\n"
                           "Number of supporting positions for ingroup:         5\n"
                           "Number of binary splits supporting ingroup:         2\n"
                           "Number of asymmetric splits supporting ingroup:     3\n"
                           "Number of inhomogenious splits supporting ingroup:  0\n"
                           "Number of supporting positions for outgroup:        4\n"
                           "Number of binary splits supporting outgroup:        2\n"
                           "Number of asymmetric splits supporting outgroup:    1\n"
                           "Number of inhomogenious splits supporting outgroup: 1\n";

// The labels keep their order while the numbers change sides: ingroup 4, 2, 1, 1 and outgroup 5,
// 2, 3, 0. The total is the same either way.
const char* const REVERSED_COUNTS = "Total number of supporting positions:               7\n"
                                    "Number of supporting positions for ingroup:         4\n"
                                    "Number of binary splits supporting ingroup:         2\n"
                                    "Number of asymmetric splits supporting ingroup:     1\n"
                                    "Number of inhomogenious splits supporting ingroup:  1\n"
                                    "Number of supporting positions for outgroup:        5\n"
                                    "Number of binary splits supporting outgroup:        2\n"
                                    "Number of asymmetric splits supporting outgroup:    3\n"
                                    "Number of inhomogenious splits supporting outgroup: 0\n";

TEST(SplitRecordPrint, LongForm) {
    Record r;
    const std::string all = "Split:      11000\nName:       x\n   Split does occur in data.\n";
    EXPECT_EQ(r.Print(1, false, nullptr), COUNTS);
    // With all bits set the order is split, name, occurrence, counts.
    EXPECT_EQ(r.Print(1 | 2 | 4 | 8, false, "x"), all + COUNTS);
    // The name line needs a name.
    EXPECT_EQ(r.Print(1 | 4, false, nullptr), COUNTS);
    EXPECT_EQ(r.Print(1 | 4, false, "x"), std::string("Name:       x\n") + COUNTS);
    // Reversed: the complement, and the ingroup labels carry the outgroup counts.
    EXPECT_EQ(r.Print(1 | 2, true, nullptr), std::string("Split:      00111\n") + REVERSED_COUNTS);

    // The split counts as occurring in the data only while its ancestral split is the split
    // itself. Another set, or none at all, gives the negative line.
    r.rec.setAncestralSplit(&r.other);
    EXPECT_EQ(r.Print(1 | 8, false, nullptr),
              std::string("   Split does NOT occur in data.\n") + COUNTS);
    r.rec.setAncestralSplit(nullptr);
    EXPECT_EQ(r.Print(1 | 8, false, nullptr),
              std::string("   Split does NOT occur in data.\n") + COUNTS);
}

TEST(SplitRecordPrint, TableRow) {
    Record r;
    const std::string counts = "         7                 5                 2                 3"
                               "                 0                 4                 2          "
                               "       1                 1";
    const std::string reversedCounts = "         7                 4                 2          "
                                       "       1                 1                 5          "
                                       "       2                 3                 0";
    const struct {
        unsigned flag;
        bool reversed;
        const char* name;
        std::string row;
    } cases[] = {
        {2 | 4 | 8, false, "1", "    1 11000         o" + counts},
        {2 | 4 | 8, true, "12", "   12 00111         o" + reversedCounts},
        {2 | 4 | 8, false, nullptr, " 11000         o" + counts},
        {2 | 8, false, "1", " 11000         o" + counts},
        {4, false, "123456", "123456" + counts},
        {0, false, "1", counts},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Print(c.flag, c.reversed, c.name), c.row) << c.flag << " " << c.reversed;

    // The origin column of a searched and of an all-splits split; the stream's flags stay.
    std::ostringstream out;
    // Left adjustment is set to show that the row is right-aligned all the same and that the
    // setting survives: the final 1 in a width of 3 comes out as "1  ".
    out << std::left;
    // A different ancestral split gives the letter "s" and a null pointer "a", where the long form
    // has the same negative line for both.
    r.rec.setAncestralSplit(&r.other);
    PrintSplitSupportRecord(out, r.rec, 5, 8, false, nullptr);
    out << '|';
    r.rec.setAncestralSplit(nullptr);
    PrintSplitSupportRecord(out, r.rec, 5, 8, false, nullptr);
    out << std::setw(3) << 1;
    EXPECT_EQ(out.str(), "         s" + counts + "|         a" + counts + "1  ");
}

} // namespace
} // namespace loxa::engine
