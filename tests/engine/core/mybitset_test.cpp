/*
 * Tests the 256-bit taxon set as a value, by hand-picked cases around the 64-bit word edges and by
 * random sets compared with a plain loop over test(). A set is read as an unsigned number with bit
 * 0 as its unit; the order, the increment and the ordered containers all rest on that reading.
 * ToString runs the other way, with bit 0 first.
 */
#include "engine/core/mybitset.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

/// A random set of bits 0 .. n-1, each set with probability 1/2.
Set RandomSet(std::mt19937_64& rng, unsigned n) {
    Set s;
    // One generator value is drawn per bit, so changing n or the order of calls changes the later
    // sets of a seeded run.
    for (unsigned i = 0; i < n; ++i)
        if (rng() & 1) s.set(i);
    return s;
}

TEST(Mybitset, LowBits) {
    for (unsigned n : {0u, 1u, 5u, 63u, 64u, 65u, 128u, 200u, 255u, 256u}) {
        const Set mask = Set::LowBits(n);
        EXPECT_EQ(mask.count(), n);
        for (unsigned i = 0; i < 256; ++i) EXPECT_EQ(mask.test(i), i < n) << n << " " << i;
    }
    // The argument is a number of bits, not an index, so 256 is still valid and 257 is the first
    // to throw.
    EXPECT_THROW(Set::LowBits(257), std::out_of_range);
}

TEST(Mybitset, TextShowsTheFirstBits) {
    EXPECT_EQ(Bits({0, 1, 3}).ToString(5), "11010");
    EXPECT_EQ(Set().ToString(3), "000");
    EXPECT_EQ(Bits({0}).ToString(0), "");
    // Bits beyond the length given are not shown.
    EXPECT_EQ(Bits({1, 200}).ToString(4), "0100");
    EXPECT_EQ(Bits({255}).ToString(256), std::string(255, '0') + "1");
}

TEST(Mybitset, OrderIsNumeric) {
    // As numbers these are 0, 1, 2, 3, 4, 7, 8, 9 and 15.
    const std::vector<Set> increasing = {Set(),        Bits({0}),    Bits({1}),
                                         Bits({0, 1}), Bits({2}),    Bits({0, 1, 2}),
                                         Bits({3}),    Bits({0, 3}), Bits({0, 1, 2, 3})};
    for (std::size_t i = 0; i < increasing.size(); ++i) {
        // Comparing all pairs in both directions, and each set with itself, also checks that the
        // order is strict.
        for (std::size_t j = 0; j < increasing.size(); ++j) {
            EXPECT_EQ(increasing[i] < increasing[j], i < j) << i << " " << j;
            EXPECT_EQ(increasing[i] == increasing[j], i == j) << i << " " << j;
        }
    }
}

TEST(Mybitset, OrderAcrossWords) {
    EXPECT_TRUE(Bits({63}) < Bits({64}));
    // The highest differing bit decides: 192 outweighs all lower bits together, however many are
    // set.
    EXPECT_TRUE(Bits({0, 1, 2, 63, 127, 191}) < Bits({192}));
    EXPECT_TRUE(Bits({128}) < Bits({0, 128}));
    EXPECT_FALSE(Bits({255}) < Bits({254, 253, 0}));
    EXPECT_TRUE(Bits({0, 64, 128}) < Bits({129}));
}

TEST(Mybitset, MatchesBitwiseReferenceOnRandomSets) {
    std::mt19937_64 rng(42);
    for (unsigned n : {1u, 7u, 64u, 100u, 191u, 256u}) {
        for (int k = 0; k < 200; ++k) {
            Set a = RandomSet(rng, n);
            Set b = RandomSet(rng, n);
            // Every fourth pair differs in exactly one bit, which may lie in any word; independent
            // large sets nearly always differ close to the top.
            if (k % 4 == 0) b = a ^ Bits({static_cast<unsigned>(rng() % n)});
            unsigned countA = 0, both = 0;
            int decidingBit = -1;
            std::string text;
            for (unsigned i = 0; i < n; ++i) {
                countA += a.test(i);
                both += a.test(i) && b.test(i);
                // The loop runs upwards, so this ends as the highest differing bit, or -1 for
                // equal sets. For a = {0,1} and b = {2} it is 2, which b holds, so a < b.
                if (a.test(i) != b.test(i)) decidingBit = static_cast<int>(i);
                text += a.test(i) ? '1' : '0';
            }
            EXPECT_EQ(a.count(), countA);
            EXPECT_EQ(splitsAndCount(a, b), both);
            EXPECT_EQ(a == b, decidingBit < 0);
            EXPECT_EQ(a < b, decidingBit >= 0 && b.test(static_cast<unsigned>(decidingBit)));
            EXPECT_EQ(a.ToString(n), text);
            EXPECT_EQ(a.any(), countA > 0);
            std::vector<unsigned> visited, expected;
            // Comparing vectors checks the ascending order of the visits as well as the bits
            // visited.
            a.for_each_set_bit([&](unsigned i) { visited.push_back(i); });
            for (unsigned i = 0; i < n; ++i)
                if (a.test(i)) expected.push_back(i);
            EXPECT_EQ(visited, expected);
        }
    }
}

TEST(Mybitset, Increment) {
    // Adding one carries through the run of set low bits: {0,1} is 3 and becomes 4, which is {2}.
    // With bits 0 to 64 and 70 set, the carry crosses the word edge and stops at 65, leaving 70
    // alone.
    const struct {
        Set before;
        Set after;
    } cases[] = {
        {Set(), Bits({0})},
        {Bits({0, 1}), Bits({2})},
        {Bits({1, 5}), Bits({0, 1, 5})},
        {Set(~0ull), Bits({64})},
        {Set(~0ull) | Bits({64, 70}), Bits({65, 70})},
    };
    for (const auto& c : cases) {
        Set s = c.before;
        EXPECT_EQ(++s, c.after);
    }
    Set lower128;
    for (unsigned i = 0; i < 128; ++i) lower128.set(i);
    EXPECT_EQ(++lower128, Bits({128}));
    // The full set has no higher bit to carry into, so it wraps to the empty set.
    Set all = Set::LowBits(256);
    EXPECT_TRUE((++all).none());
}

TEST(Mybitset, IncrementEnumeratesSetsInOrder) {
    Set s;
    // Before round k the set has the value k, so next has as many bits as k + 1. After 31 rounds
    // the value is 31, bits 0 to 4.
    for (unsigned k = 0; k < 31; ++k) {
        Set next = s;
        ++next;
        EXPECT_TRUE(s < next) << k;
        EXPECT_EQ(next.count(), static_cast<unsigned>(std::popcount(k + 1)));
        s = next;
    }
    EXPECT_EQ(s, Set::LowBits(5));
}

TEST(Mybitset, ComplementWithinAUniverse) {
    const Set universe = Set::LowBits(5);
    const Set a = Bits({0, 2});
    const Set inv = a.Complement(universe);
    EXPECT_EQ(inv, Bits({1, 3, 4}));
    EXPECT_EQ(splitsAndCount(a, inv), 0u);
    EXPECT_EQ(a | inv, universe);
    // Complementing twice gives a back only because a lies within the universe.
    EXPECT_EQ(inv.Complement(universe), a);
    EXPECT_TRUE(universe.Complement(universe).none());
    EXPECT_EQ(Set().Complement(Set::LowBits(256)).count(), 256u);
    // Bits of the set outside the universe do not come back.
    EXPECT_EQ(Bits({0, 7}).Complement(universe), Bits({1, 2, 3, 4}));
}

TEST(Mybitset, SingleBitOperations) {
    Set s;
    // reset(3) undoes set(3), flip(4) turns a clear bit on, and set(70, false) leaves its bit
    // clear.
    s.set(3).set(64).set(255).flip(4).reset(3).set(70, false).set(71, true);
    EXPECT_EQ(s, Bits({4, 64, 71, 255}));
    s.flip(64);
    EXPECT_FALSE(s.test(64));
    EXPECT_EQ((s & Bits({4, 255, 9})), Bits({4, 255}));
    EXPECT_EQ((s | Bits({9})), Bits({4, 9, 71, 255}));
    EXPECT_EQ((s ^ Bits({4, 9})), Bits({9, 71, 255}));
    EXPECT_TRUE(s.reset().none());
    EXPECT_THROW(s.set(256), std::out_of_range);
    EXPECT_THROW(s.reset(300), std::out_of_range);
    EXPECT_THROW(s.flip(256), std::out_of_range);
    EXPECT_THROW((void)s.test(256), std::out_of_range);
}

TEST(Mybitset, OrderedContainers) {
    const Set a = Bits({2}), b = Bits({0, 1}), c = Bits({1, 3}), a2 = Bits({2});
    // The values are a = 4, b = 3 and c = 10, so b sorts first; a2 equals a and overwrites its
    // entry.
    std::map<Set, int> byValue{{a, 1}, {b, 2}, {c, 3}};
    byValue[a2] = 4;
    ASSERT_EQ(byValue.size(), 3u);
    EXPECT_EQ(byValue.begin()->first, b);
    EXPECT_EQ(byValue.at(a), 4);
    // The comparator orders by the sets pointed to, not by address, so &a2 finds the entry made
    // with &a.
    std::set<const Set*, lessThan_pBitset> byPointer{&c, &a, &b};
    std::vector<Set> order;
    for (const Set* p : byPointer) order.push_back(*p);
    EXPECT_EQ(order, (std::vector<Set>{b, a, c}));
    EXPECT_EQ(byPointer.count(&a2), 1u);
}

} // namespace
} // namespace loxa::engine
