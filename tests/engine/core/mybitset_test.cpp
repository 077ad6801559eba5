#include "engine/core/mybitset.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/sigbits_guard.h"

namespace loxa::engine {
namespace {

std::string Print(const Set& s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

/// A random set with every bit, significant or not, set with probability 1/2.
Set RandomSet(std::mt19937_64& rng) {
    Set s;
    for (unsigned i = 0; i < 256; ++i)
        if (rng() & 1) s.set(i);
    return s;
}

TEST(Mybitset, SignificantBitsAndMask) {
    EXPECT_EQ(Set::getsigbits(), 256u);
    for (unsigned n : {0u, 1u, 5u, 63u, 64u, 65u, 128u, 200u, 255u, 256u}) {
        SigBits guard(n);
        EXPECT_EQ(Set::getsigbits(), n);
        const Set& mask = Set::getsigbitsmask();
        EXPECT_EQ(mask.count(), n);
        for (unsigned i = 0; i < 256; ++i) EXPECT_EQ(mask.test(i), i < n) << n << " " << i;
    }
    SigBits guard(17);
    EXPECT_FALSE(Set::setsigbits(257));
    EXPECT_EQ(Set::getsigbits(), 17u);
    EXPECT_EQ(Set::getsigbitsmask().count(), 17u);
}

TEST(Mybitset, InsignificantBitsAreIgnored) {
    SigBits guard(5);
    const Set a = Bits({0, 1, 3});
    const Set b = Bits({0, 1, 3, 200});
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_EQ(b.count(), 3u);
    EXPECT_EQ(Print(a), "11010");
    EXPECT_EQ(Print(b), "11010");
    EXPECT_TRUE(Bits({5, 64, 255}).none());
    EXPECT_TRUE(Bits({4, 64}).any());
}

TEST(Mybitset, OrderIsNumericOnSignificantBits) {
    SigBits guard(4);
    const std::vector<Set> increasing = {Set(),        Bits({0}),    Bits({1}),
                                         Bits({0, 1}), Bits({2}),    Bits({0, 1, 2}),
                                         Bits({3}),    Bits({0, 3}), Bits({0, 1, 2, 3})};
    for (std::size_t i = 0; i < increasing.size(); ++i) {
        for (std::size_t j = 0; j < increasing.size(); ++j) {
            EXPECT_EQ(increasing[i] < increasing[j], i < j) << i << " " << j;
            EXPECT_EQ(increasing[i] == increasing[j], i == j) << i << " " << j;
        }
    }
    // Bit 4 and above do not count: {0, 4} is {0}.
    EXPECT_FALSE(Bits({0, 4}) < Bits({0}));
    EXPECT_TRUE(Bits({0, 100}) < Bits({1}));
}

TEST(Mybitset, OrderAcrossWords) {
    EXPECT_TRUE(Bits({63}) < Bits({64}));
    EXPECT_TRUE(Bits({0, 1, 2, 63, 127, 191}) < Bits({192}));
    EXPECT_TRUE(Bits({128}) < Bits({0, 128}));
    EXPECT_FALSE(Bits({255}) < Bits({254, 253, 0}));
    SigBits guard(130);
    // Bit 200 lies outside: the sets are equal, and bit 129 decides the next pair.
    EXPECT_FALSE(Bits({200}) < Set());
    EXPECT_TRUE(Bits({0, 64, 128, 200}) < Bits({129}));
}

TEST(Mybitset, MatchesBitwiseReferenceOnRandomSets) {
    std::mt19937_64 rng(42);
    for (unsigned n : {1u, 7u, 64u, 100u, 191u, 256u}) {
        SigBits guard(n);
        for (int k = 0; k < 200; ++k) {
            Set a = RandomSet(rng);
            Set b = RandomSet(rng);
            if (k % 4 == 0) b = a ^ Bits({static_cast<unsigned>(rng() % 256)});
            unsigned countA = 0, both = 0;
            int decidingBit = -1;
            std::string text;
            for (unsigned i = 0; i < n; ++i) {
                countA += a.test(i);
                both += a.test(i) && b.test(i);
                if (a.test(i) != b.test(i)) decidingBit = static_cast<int>(i);
                text += a.test(i) ? '1' : '0';
            }
            EXPECT_EQ(a.count(), countA);
            EXPECT_EQ(splitsAndCount(a, b), both);
            EXPECT_EQ(a == b, decidingBit < 0);
            EXPECT_EQ(a < b, decidingBit >= 0 && b.test(static_cast<unsigned>(decidingBit)));
            EXPECT_EQ(Print(a), text);
            std::vector<unsigned> visited, expected;
            a.for_each_set_bit([&](unsigned i) { visited.push_back(i); });
            for (unsigned i = 0; i < n; ++i)
                if (a.test(i)) expected.push_back(i);
            EXPECT_EQ(visited, expected);
        }
    }
}

TEST(Mybitset, Increment) {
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
        EXPECT_EQ(++s, c.after) << c.before;
    }
    Set lower128;
    for (unsigned i = 0; i < 128; ++i) lower128.set(i);
    EXPECT_EQ(++lower128, Bits({128}));
    Set all = Set().flip();
    EXPECT_TRUE((++all).none());
    // The carry runs through the insignificant bits too.
    SigBits guard(3);
    Set s = Bits({0, 1, 2});
    ++s;
    EXPECT_TRUE(s.none());
    EXPECT_TRUE(s.test(3));
}

TEST(Mybitset, IncrementEnumeratesSetsInOrder) {
    SigBits guard(5);
    Set s;
    for (unsigned k = 0; k < 31; ++k) {
        Set next = s;
        ++next;
        EXPECT_TRUE(s < next) << s << " " << next;
        EXPECT_EQ(next.count(), static_cast<unsigned>(std::popcount(k + 1)));
        s = next;
    }
    EXPECT_EQ(Print(s), "11111");
}

TEST(Mybitset, ComplementWithinSignificantBits) {
    SigBits guard(5);
    const Set a = Bits({0, 2});
    const Set inv = ~a;
    EXPECT_EQ(Print(inv), "01011");
    EXPECT_EQ(inv.count(), 3u);
    EXPECT_TRUE(inv.test(255));
    EXPECT_EQ(splitsAndCount(a, inv), 0u);
    EXPECT_EQ(a | inv, Set().flip());
    EXPECT_EQ(Bits({1, 3, 4}), inv);
    Set b = a;
    EXPECT_EQ(b.flip(), inv);
    EXPECT_EQ(b.flip(), a);
}

TEST(Mybitset, SingleBitOperations) {
    Set s;
    s.set(3).set(64).set(255).flip(4).reset(3).set(70, false).set(71, true);
    EXPECT_EQ(s, Bits({4, 64, 71, 255}));
    s.flip(64);
    EXPECT_FALSE(s.test(64));
    EXPECT_EQ((s & Bits({4, 255, 9})), Bits({4, 255}));
    EXPECT_EQ((s | Bits({9})), Bits({4, 9, 71, 255}));
    EXPECT_EQ((s ^ Bits({4, 9})), Bits({9, 71, 255}));
    EXPECT_TRUE(s.reset().none());
    EXPECT_EQ(Set().set().count(), 256u);
    EXPECT_THROW(s.set(256), std::out_of_range);
    EXPECT_THROW(s.reset(300), std::out_of_range);
    EXPECT_THROW(s.flip(256), std::out_of_range);
    EXPECT_THROW((void)s.test(256), std::out_of_range);
}

TEST(Mybitset, OrderedContainers) {
    SigBits guard(4);
    const Set a = Bits({2}), b = Bits({0, 1}), c = Bits({1, 3}), a2 = Bits({2, 8});
    std::map<Set, int> byValue{{a, 1}, {b, 2}, {c, 3}};
    byValue[a2] = 4;
    ASSERT_EQ(byValue.size(), 3u);
    EXPECT_EQ(byValue.begin()->first, b);
    EXPECT_EQ(byValue.at(a), 4);
    std::set<const Set*, lessThan_pBitset> byPointer{&c, &a, &b};
    std::vector<Set> order;
    for (const Set* p : byPointer) order.push_back(*p);
    EXPECT_EQ(order, (std::vector<Set>{b, a, c}));
    EXPECT_EQ(byPointer.count(&a2), 1u);
}

} // namespace
} // namespace loxa::engine
