#include "engine/splits/csplitsmap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

using Range = std::pair<CSplitsMap::index_type, CSplitsMap::index_type>;

TEST(CSplitsMap, EmptyMap) {
    const CSplitsMap empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.Find(Bits({0})), CSplitsMap::npos);
    EXPECT_EQ(empty.GetEntriesWithSizeIn(0, 256), (Range{0, 0}));
    empty.ForEachInMapOrder([](CSplitsMap::index_type) { ADD_FAILURE(); });
    EXPECT_TRUE(empty.GetEntriesAtPosition(0).empty());
}

TEST(CSplitsMap, GroupsBySizeAndKeepsMapOrderAndPairOrder) {
    CTaxonSetTable sets;
    // Numbered in order of appearance: {2,3}, {0}, {0,1}, {2}, {0,1,2,3}.
    for (const Set& s : {Bits({2, 3}), Bits({0}), Bits({0, 1}), Bits({2}), Bits({0, 1, 2, 3})})
        sets.Intern(s);
    // Pairs by position, then symbol: two at position 0, three at 1, one at 2, two at 3.
    CChunkedVector<CSplitsMap::index_type> pairSet;
    CChunkedVector<chartype> pairSym;
    for (CSplitsMap::index_type id : {2, 0, 1, 3, 0, 4, 2, 0}) pairSet.push_back(id);
    for (chartype c : {0, 2, 0, 1, 2, 3, 1, 3}) pairSym.push_back(c);
    const CSplitsMap map(std::move(sets), std::move(pairSet), std::move(pairSym), {2, 3, 1, 2});

    ASSERT_EQ(map.size(), 5u);
    EXPECT_EQ(map.GetNumPairs(), 8u);
    // Storage order: size 1 ({0} < {2}), size 2 ({0,1} < {2,3}), size 4.
    const std::vector<Set> stored = {Bits({0}), Bits({2}), Bits({0, 1}), Bits({2, 3}),
                                     Bits({0, 1, 2, 3})};
    for (CSplitsMap::index_type e = 0; e < 5; ++e) EXPECT_EQ(map.GetSplit(e), stored[e]) << e;
    EXPECT_EQ(map.GetEntriesWithSizeIn(1, 1), (Range{0, 2}));
    EXPECT_EQ(map.GetEntriesWithSizeIn(2, 3), (Range{2, 4}));
    EXPECT_EQ(map.GetEntriesWithSizeIn(3, 3), (Range{4, 4}));
    EXPECT_EQ(map.GetEntriesWithSizeIn(1, 256), (Range{0, 5}));
    EXPECT_EQ(map.GetEntriesWithSizeIn(3, 2), (Range{0, 0}));
    EXPECT_EQ(map.GetSplitSize(1), 1u);
    EXPECT_EQ(map.GetSplitSize(3), 2u);
    EXPECT_EQ(map.GetSplitSize(4), 4u);
    // Map order: {0}, {0,1}, {2}, {2,3}, {0,1,2,3} by numeric value 1, 3, 4, 12, 15.
    std::vector<CSplitsMap::index_type> order;
    map.ForEachInMapOrder([&order](CSplitsMap::index_type e) { order.push_back(e); });
    EXPECT_EQ(order, (std::vector<CSplitsMap::index_type>{0, 2, 1, 3, 4}));

    // {2,3}, number 0 of the table, is induced by symbol 2 at positions 0 and 1 and by
    // symbol 3 at position 3.
    const CSplitsMap::index_type e23 = map.Find(Bits({2, 3}));
    ASSERT_EQ(e23, 3u);
    EXPECT_EQ(
        std::vector<std::uint32_t>(map.GetPositions(e23).begin(), map.GetPositions(e23).end()),
        (std::vector<std::uint32_t>{0, 1, 3}));
    EXPECT_EQ(std::vector<chartype>(map.GetSymbols(e23).begin(), map.GetSymbols(e23).end()),
              (std::vector<chartype>{2, 2, 3}));
    EXPECT_EQ(map.GetEntriesAtPosition(1),
              (std::vector<std::pair<chartype, CSplitsMap::index_type>>{{0, 0}, {1, 1}, {2, 3}}));

    EXPECT_EQ(map.Find(Bits({0, 1, 2})), CSplitsMap::npos);
    EXPECT_EQ(map.Find(Bits({1})), CSplitsMap::npos);
    EXPECT_EQ(map.Find(Bits({2})), 1u);
}

TEST(CSplitsMap, ManySetsOfOneSizeAreSortedAndFound) {
    // Large groups of equal size go through the radix sort, not only the insertion sort:
    // random sets of a few sizes, and sets that agree in their upper bytes.
    for (unsigned taxa : {256u, 70u}) {
        std::mt19937_64 rng(taxa);
        CTaxonSetTable sets;
        std::map<Set, std::uint32_t> positionOf; // one pair per set, at its own position
        for (std::uint32_t pos = 0; positionOf.size() < 5000; ++pos) {
            Set s;
            const unsigned kind = pos % 3;
            const unsigned size = kind == 0 ? taxa / 2 : kind == 1 ? 9 : 20;
            const unsigned span = kind == 2 ? 24 : taxa; // kind 2: only the first 24 taxa
            while (s.count() < size) s.set(rng() % span);
            if (kind == 2) s.set(taxa - 1).set(taxa - 2);
            if (positionOf.emplace(s, static_cast<std::uint32_t>(positionOf.size())).second)
                sets.Intern(s);
        }
        CChunkedVector<CSplitsMap::index_type> pairSet;
        CChunkedVector<chartype> pairSym;
        // Positions in order of appearance: set number k is at position k.
        for (CSplitsMap::index_type k = 0; k < sets.size(); ++k) {
            pairSet.push_back(k);
            pairSym.push_back(static_cast<chartype>(k % 4));
        }
        const std::vector<std::uint8_t> pairsAtPos(sets.size(), 1);
        const CSplitsMap map(std::move(sets), std::move(pairSet), std::move(pairSym), pairsAtPos);

        ASSERT_EQ(map.size(), positionOf.size());
        for (CSplitsMap::index_type e = 1; e < map.size(); ++e) {
            const unsigned a = map.GetSplitSize(e - 1);
            const unsigned b = map.GetSplitSize(e);
            ASSERT_TRUE(a < b || (a == b && map.GetSplit(e - 1) < map.GetSplit(e))) << e;
        }
        auto it = positionOf.begin();
        map.ForEachInMapOrder([&](CSplitsMap::index_type e) {
            ASSERT_EQ(map.GetSplit(e), it->first);
            ASSERT_EQ(map.Find(it->first), e);
            ASSERT_EQ(map.GetPositions(e).size(), 1u);
            EXPECT_EQ(map.GetPositions(e)[0], it->second);
            EXPECT_EQ(map.GetSymbols(e)[0], it->second % 4);
            ++it;
        });
        EXPECT_EQ(it, positionOf.end());
    }
}

} // namespace
} // namespace loxa::engine
