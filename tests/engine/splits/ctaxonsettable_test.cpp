/*
 * Checks that the table numbers distinct sets from 0 in the order in which they first arrive, and
 * that a number leads back to its set. The second test fills a std::map and a vector alongside the
 * table as the expected result, then gives up the lookup index and reads the sets by number alone.
 */
#include "engine/splits/ctaxonsettable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>

#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

TEST(CTaxonSetTable, NumbersDistinctSetsInOrderOfFirstAppearance) {
    CTaxonSetTable table;
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.Intern(Bits({3})), 0u);
    EXPECT_EQ(table.Intern(Bits({0, 1})), 1u);
    EXPECT_EQ(table.Intern(Bits({3})), 0u);
    // The empty set is a set like any other and takes a number of its own.
    EXPECT_EQ(table.Intern(Set()), 2u);
    EXPECT_EQ(table.Intern(Bits({3, 200})), 3u);
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(table[1], Bits({0, 1}));
    EXPECT_EQ(table[3], Bits({3, 200}));
    // Find looks up without adding.
    EXPECT_EQ(table.Find(Bits({0, 1})), 1u);
    EXPECT_EQ(table.Find(Bits({3, 200})), 3u);
    EXPECT_EQ(table.Find(Bits({1})), CTaxonSetTable::npos);
    EXPECT_EQ(table.size(), 4u);
}

TEST(CTaxonSetTable, ManySetsAcrossChunksAndIndexGrowth) {
    // Enough sets to grow the index many times and fill more than one chunk of sets.
    std::mt19937_64 rng(7);
    std::map<Set, CTaxonSetTable::id_type> expected;
    std::vector<Set> order;
    CTaxonSetTable table;
    for (unsigned i = 0; i < 200000; ++i) {
        Set s;
        // Few distinct values per word, so that many sets repeat.
        s.set(rng() % 256);
        // A set gets one taxon when i % 4 is 0, up to two when it is 2 and up to three for odd i,
        // since equal draws fall together.
        if (i % 4) s.set(rng() % 256);
        if (i % 2) s.set(rng() % 256);
        const auto [it, added] =
            expected.emplace(s, static_cast<CTaxonSetTable::id_type>(order.size()));
        if (added) order.push_back(s);
        ASSERT_EQ(table.Intern(s), it->second);
    }
    ASSERT_EQ(table.size(), order.size());
    EXPECT_GT(table.size(), 65536u);
    for (std::size_t i = 0; i < order.size(); i += 97) ASSERT_EQ(table.Find(order[i]), i);
    // Reading by number still works after this, while Intern needs the index and throws.
    table.ReleaseIndex();
    for (CTaxonSetTable::id_type id = 0; id < table.size(); ++id) ASSERT_EQ(table[id], order[id]);
    EXPECT_THROW(table.Intern(Set()), std::logic_error);
}

} // namespace
} // namespace loxa::engine
