/*
 * Checks a split's support record: its fresh state, what init resets for another split, and how
 * the constructor's splits decide the origin code.
 */
#include "engine/support/split_supporting_positions_record.h"

#include <gtest/gtest.h>

#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

TEST(splitSupportingPositionsRecord, ConstructionAndInit) {
    const Set a = Bits({0, 1});
    const Set b = Bits({0});
    splitSupportingPositionsRecord r(&a);
    EXPECT_EQ(r.getAncestralSplit(), &a);
    EXPECT_EQ(r.getSearchDepth(), ~0u);
    EXPECT_EQ(r.getDepthSinceLastStartingPoint(), ~0u);
    EXPECT_EQ(r.getTotalSupport(), 0u);
    EXPECT_EQ(r.taxaInIg(), 2u);
    r.SupPosTotal = 5;
    r.Ig_SupNumbers[0] = 3;
    r.Og_SupNumbers[3] = 2;
    // Differs from the initial ~0u, so the last check can tell a kept depth from a reset one.
    r.setSearchDepth(1);
    r.init(&b);
    EXPECT_EQ(r.GetRefSplit(), &b);
    EXPECT_EQ(r.getTotalSupport(), 0u);
    EXPECT_EQ(r.getIgSupport(), 0u);
    EXPECT_EQ(r.Og_SupNumbers[3], 0u);
    EXPECT_EQ(r.getSearchDepth(), 1u) << "init clears the counts only";
}

TEST(splitSupportingPositionsRecord, Origin) {
    const Set split = Bits({0, 1});
    // Equal to split but at another address, so 'o' below requires comparison by value, not by
    // pointer.
    const Set sameValue = Bits({0, 1});
    const Set other = Bits({0});
    EXPECT_EQ(splitSupportingPositionsRecord(&split).origin(), 'o');
    EXPECT_EQ(splitSupportingPositionsRecord(&split, &sameValue).origin(), 'o');
    EXPECT_EQ(splitSupportingPositionsRecord(&split, &other).origin(), 's');
    // An explicit null gives 'a', whereas leaving the argument out gives 'o'.
    EXPECT_EQ(splitSupportingPositionsRecord(&split, nullptr).origin(), 'a');
}

} // namespace
} // namespace loxa::engine
