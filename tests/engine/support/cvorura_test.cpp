/*
 * Tests the split support from a single given split up to the search for splits that need not
 * occur in the data. Most multi-split tests go through RunMulti, which runs one analysis and
 * returns a reference to the record list; small helpers turn that list into plain values. A later
 * analysis or sort changes the list behind the reference, so tests that need an earlier result
 * copy it first. DistinctSplits and EverySplitSupported build alignments whose support is known
 * beforehand, and SearchOracle repeats the search as a plain recursion on the records of an
 * occurring-splits run to give the expected list.
 */
#include "engine/support/cvorura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/engine/support/vorura_test_analysis.h"

namespace loxa::engine {
namespace {

using Record = splitSupportingPositionsRecord;

/// Collects what is written to standard error while it lives.
/// Runs the multi-split analysis of @p selection with @p es and returns the result list.
const std::vector<Record*>& RunMulti(TestAnalysis& a, SplitSelection selection,
                                     parameters_evolvesearch es = {}) {
    // es is a copy that belongs to this function, so defaults the analysis writes into it do not
    // reach the caller. Tests that check them call MultiSplits_DetSupPos directly.
    a.Vorura().MultiSplits_DetSupPos(selection, es);
    return a.Vorura().GetMultiSplitsRecords();
}

// Copies the sets out of the records, so the result outlives a replacement of the list.
std::vector<Set> SplitsOf(const std::vector<Record*>& list) {
    std::vector<Set> splits;
    for (const Record* r : list) splits.push_back(*r->GetRefSplit());
    return splits;
}

// One letter per record, in list order: 'o' for a split tied to a key of the splits map, 'a' for
// one met only in the enumeration of all splits, 's' for one found by the search.
std::string Origins(const std::vector<Record*>& list) {
    std::string origins;
    for (const Record* r : list) origins += r->origin();
    return origins;
}

// Packs the total, the four Ig and the four Og counts into one value, so that a single comparison
// covers them. Index 0 is the total support, which SearchOracle sorts by and compares with its
// threshold.
std::array<unsigned, 9> Counts(const Record& r) {
    return {r.SupPosTotal,      r.Ig_SupNumbers[0], r.Ig_SupNumbers[1],
            r.Ig_SupNumbers[2], r.Ig_SupNumbers[3], r.Og_SupNumbers[0],
            r.Og_SupNumbers[1], r.Og_SupNumbers[2], r.Og_SupNumbers[3]};
}

TEST(CVorura, SingleSplitKeepsItsStatusesAndTellsWhetherItOccurs) {
    TestAnalysis a(FromColumns({"AAAAGGGG", "AAAAGGGA", "AAACGGGG"}));
    a.SetVoruraParameters(0.25, 0.25, 1, 1);
    CVorura& v = a.Vorura();
    EXPECT_FALSE(v.AreSupPosDetermined_SingleSplitAnalysis());
    struct Case {
        Set split;
        char origin;
    };
    // {0,1,2,3} and {4,5,6,7} are letter sets; {0,1} is none, and neither is
    // {0,1,2,4,5,6,7}, though its complement {3} is.
    const Case cases[] = {{Bits({0, 1, 2, 3}), 'o'},
                          {Bits({4, 5, 6, 7}), 'o'},
                          {Bits({0, 1}), 'a'},
                          {Bits({0, 1, 2, 4, 5, 6, 7}), 'a'}};
    for (const Case& c : cases) {
        v.SingleSplit_DetSupPos(c.split, 0);
        EXPECT_TRUE(v.AreSupPosDetermined_SingleSplitAnalysis());
        const Record& r = v.GetSingleSplitRecord();
        EXPECT_EQ(*r.GetRefSplit(), c.split);
        EXPECT_EQ(r.origin(), c.origin) << c.split.ToString(8);
        // One status per position and side, so the buffers need as many entries as the alignment
        // has columns, here 3.
        std::vector<SplitSupPosEnum> ig(3), og(3);
        Record expected(nullptr);
        // The second side is the complement within the 8 taxa of the alignment; LowBits(8) keeps
        // higher bits out of it.
        v.ComputeSupportingPosForRefSplit(c.split, c.split.Complement(Set::LowBits(8)), &expected,
                                          ig.data(), og.data());
        EXPECT_EQ(Counts(r), Counts(expected));
        EXPECT_TRUE(std::equal(ig.begin(), ig.end(), v.GetSingleSplitStatus_Ig()));
        EXPECT_TRUE(std::equal(og.begin(), og.end(), v.GetSingleSplitStatus_Og()));
    }
    // Each single-split analysis replaces the last one.
    v.SingleSplit_DetSupPos(Bits({0, 1, 2, 3}), 0);
    // Column 0, AAAAGGGG, has one letter on each side of the split. Column 2, AAACGGGG, mixes A
    // and C within {0,1,2,3}, so that side is inhomogeneous.
    EXPECT_EQ(v.GetSingleSplitStatus_Ig()[0], BiPosForSplit);
    EXPECT_EQ(v.GetSingleSplitStatus_Ig()[2], InhomIgForSplit);
    EXPECT_EQ(Counts(v.GetSingleSplitRecord()),
              (std::array<unsigned, 9>{3, 3, 1, 1, 1, 3, 1, 1, 1}));
}

TEST(CVorura, OccurringSplits) {
    struct Case {
        std::vector<std::string> columns;
        std::vector<Set> expected;
    };
    // A column contributes the sets of taxa that share a letter: AAGG gives {0,1} and {2,3}, and
    // CCTT gives the same two again. Smaller is meant by numeric value, taxon t counting 2^t, so
    // {0,1} is 3 and {2,3} is 12.
    const Case cases[] = {
        // Complementary sets: only the smaller one is analysed.
        {{"AAGG", "CCTT"}, {Bits({0, 1})}},
        {{"AAAA", "GAAA", "CCCC"}, {Bits({0})}},
        {{"AAAA", "CCCC"}, {}},
        // Map order; {1,3}, {2,3} and {1,2,3} give way to their smaller complements, the
        // set of all taxa is left out, {2} and {3} have no complement in the map.
        {{"ACCC", "AACC", "TATA", "GGGG", "GGAT"},
         {Bits({0}), Bits({0, 1}), Bits({2}), Bits({0, 2}), Bits({3})}},
    };
    for (const Case& c : cases) {
        TestAnalysis a(FromColumns(c.columns));
        const std::vector<Record*>& list = RunMulti(a, SplitSelection::occurring);
        EXPECT_TRUE(a.Vorura().AreSupPosDetermined_MultiSplitsAnalysis());
        EXPECT_EQ(SplitsOf(list), c.expected) << c.columns[0];
        EXPECT_EQ(Origins(list), std::string(c.expected.size(), 'o'));
        for (const Record* r : list) {
            // The record points to the key of the splits map.
            const CSplitsMap& map = GetSplits(a.Analysis())->getSplitsMap();
            EXPECT_EQ(r->GetRefSplit(), &map.GetSplit(map.Find(*r->GetRefSplit())));
        }
    }
}

TEST(CVorura, AllSplitsInEnumerationOrder) {
    // The letter sets are {0}, {1} and {2,3}.
    TestAnalysis a(FromColumns({"ACGG"}));
    // With 4 taxa the enumeration runs E through the numbers 1 to 7, the non-empty sets without
    // the last taxon. That meets each pair of complementary splits once: 1 is {0}, 2 is {1}, 3 is
    // {0,1}.
    const std::vector<Record*>& list = RunMulti(a, SplitSelection::all);
    // E = {0,1} is no key, but its complement is: the record's split is the key {2,3}.
    EXPECT_EQ(SplitsOf(list), (std::vector<Set>{Bits({0}), Bits({1}), Bits({2, 3}), Bits({2}),
                                                Bits({0, 2}), Bits({1, 2}), Bits({0, 1, 2})}));
    // The first three entries belong to keys of the map. The other four, such as {2} with its
    // complement {0,1,3}, are letter sets on neither side.
    EXPECT_EQ(Origins(list), "oooaaaa");
    const CSplitsMap& map = GetSplits(a.Analysis())->getSplitsMap();
    EXPECT_EQ(list[2]->GetRefSplit(), &map.GetSplit(map.Find(Bits({2, 3}))));
    EXPECT_EQ(list[2]->taxaInIg(), 2u);
    // It is evaluated against E, the same as the split {2,3} itself.
    std::vector<SplitSupPosEnum> ig(1), og(1);
    Record expected(nullptr);
    a.Vorura().ComputeSupportingPosForRefSplit(Bits({2, 3}), Bits({0, 1}), &expected, ig.data(),
                                               og.data());
    EXPECT_EQ(Counts(*list[2]), Counts(expected));
    EXPECT_EQ(list[2]->getTotalSupport(), 1u);
}

TEST(CVorura, AllSplitsRefusedAboveTwentyTaxa) {
    // 20 taxa is the largest number accepted and 21 the first refused.
    for (const unsigned numTaxa : {20u, 21u}) {
        // Without FromColumns the strings are rows: numTaxa taxa with one position each. Taxon 0
        // alone has C, so {0} is the one occurring split.
        std::vector<std::string> columns(numTaxa, "A");
        columns[0] = "C";
        TestAnalysis a(columns);
        const std::vector<Set> occurring = SplitsOf(RunMulti(a, SplitSelection::occurring));
        const std::size_t before = a.Log().size();
        const std::vector<Record*>& list = RunMulti(a, SplitSelection::all);
        EXPECT_TRUE(a.Vorura().AreSupPosDetermined_MultiSplitsAnalysis());
        // The refusal is a message of the analysis, so that it reaches the log too; the
        // results of the last analysis stay.
        if (numTaxa == 21) {
            EXPECT_EQ(a.Log().substr(before), "Number of Taxa is too large for this operation.\n");
            EXPECT_EQ(SplitsOf(list), occurring);
        } else {
            EXPECT_EQ(a.Log().substr(before), "");
            // 20 taxa have 2^19 - 1 splits with two non-empty sides when complements count as one.
            EXPECT_EQ(list.size(), (1u << 19) - 1);
        }
    }
}

TEST(CVorura, ANewAnalysisReplacesTheLast) {
    // Letter sets {0,1}, {2,3}, {0,1,2} and {3}.
    TestAnalysis a(FromColumns({"AACC", "GGGT"}));
    EXPECT_EQ(RunMulti(a, SplitSelection::all).size(), 7u);
    // Of the pair {0,1,2} and {3} the first is kept, although it holds more taxa: its numeric
    // value is 7 against 8.
    EXPECT_EQ(SplitsOf(RunMulti(a, SplitSelection::occurring)),
              (std::vector<Set>{Bits({0, 1}), Bits({0, 1, 2})}));
}

/**
 * An alignment of @p numTaxa taxa whose occurring splits are @p numSplits distinct sets of
 * @p size taxa, split j carried by 1 + (j * 7) % 5 binary positions, so that its total
 * support is that number.
 */
std::vector<std::string> DistinctSplits(unsigned numTaxa, unsigned size, unsigned numSplits) {
    std::vector<std::string> columns;
    std::vector<bool> pick(numTaxa, false);
    // The first size taxa being set is the lexicographically largest pattern, and prev_permutation
    // steps down from it through each pattern once. numSplits must not exceed the number of
    // patterns, or the walk wraps round and splits repeat; 2 of 20 taxa give 190, enough for 150.
    std::fill(pick.begin(), pick.begin() + size, true);
    for (unsigned j = 0; j < numSplits; ++j) {
        std::string column;
        for (unsigned t = 0; t < numTaxa; ++t) column += pick[t] ? 'A' : 'C';
        // (j * 7) % 5 goes 0, 2, 4, 1, 3, so the totals go 1, 3, 5, 2, 4 and then start over. Many
        // splits share a total without being neighbours, which gives the sort by support both work
        // and ties.
        columns.insert(columns.end(), 1 + (j * 7) % 5, column);
        std::prev_permutation(pick.begin(), pick.end());
    }
    return FromColumns(columns);
}

TEST(CVorura, SearchDefaults) {
    struct Case {
        unsigned numTaxa, size, numSplits;
        unsigned searchNum;
    };
    // By default fewer than 200 splits are all starting points, otherwise a fifth of them but at
    // least 200. So 150 gives 150, 1000 gives 200 and 2000 gives 400.
    const Case cases[] = {{20, 2, 150, 150}, {20, 3, 1000, 200}, {25, 3, 2000, 400}};
    for (const Case& c : cases) {
        TestAnalysis a(DistinctSplits(c.numTaxa, c.size, c.numSplits));
        a.SetVoruraParameters(0.25, 0.25, 1, 1);
        parameters_evolvesearch es;
        // Without evaluating a single new split, the search stops before it has begun.
        es.setSearchLimit(0);
        a.Vorura().MultiSplits_DetSupPos(SplitSelection::search, es);
        const std::vector<Record*>& list = a.Vorura().GetMultiSplitsRecords();
        ASSERT_EQ(list.size(), c.numSplits);
        EXPECT_EQ(es.getSearchDepth(), 1u);
        EXPECT_EQ(es.getSearchNum(), c.searchNum);
        // The default threshold is the total support of the 120th best split, or of the last one
        // in a shorter list. The list is sorted by now, so index 119 is that split.
        EXPECT_EQ(es.getSupportThreshold(),
                  list[std::min(c.numSplits, 120u) - 1]->getTotalSupport());
        EXPECT_TRUE(es.IsSpecified_SearchDepth() && es.IsSpecified_SearchNum() &&
                    es.IsSpecified_SupportThreshold());
        // Sorted by total support, stable among equal totals (map order).
        for (std::size_t i = 1; i < list.size(); ++i) {
            ASSERT_GE(list[i - 1]->getTotalSupport(), list[i]->getTotalSupport());
            if (list[i - 1]->getTotalSupport() == list[i]->getTotalSupport()) {
                ASSERT_TRUE(*list[i - 1]->GetRefSplit() < *list[i]->GetRefSplit());
            }
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Depth and distance are 0 for a starting point; ~0u marks a split the search has not
            // reached.
            const unsigned expected = i < c.searchNum ? 0 : ~0u;
            EXPECT_EQ(list[i]->getSearchDepth(), expected);
            EXPECT_EQ(list[i]->getDepthSinceLastStartingPoint(), expected);
        }
        const std::string log = a.Log();
        EXPECT_NE(log.find("   For the search we are using the best " +
                           std::to_string(c.searchNum) +
                           " splits that occur in the data set\n   as initial starting points.\n"),
                  std::string::npos);
        EXPECT_NE(log.find("   The search was cut short after 0 new splits had been evaluated "
                           "(SEARCHLimit). The table holds what was found.\n"),
                  std::string::npos);
    }
}

TEST(CVorura, SearchOptionsAsGiven) {
    struct Case {
        unsigned searchNum, threshold;
        unsigned expectedNum, expectedThreshold;
    };
    // More starting points than splits are cut to the list; a threshold of 0 becomes 1.
    const Case cases[] = {{10, 0, 10, 1}, {500, 3, 150, 3}, {0, 2, 0, 2}};
    for (const Case& c : cases) {
        TestAnalysis a(DistinctSplits(20, 2, 150));
        parameters_evolvesearch es;
        es.setSearchNum(c.searchNum);
        es.setSupportThreshold(c.threshold);
        es.setSearchDepth(4);
        es.setSearchLimit(0);
        a.Vorura().MultiSplits_DetSupPos(SplitSelection::search, es);
        // The last case shows that an explicit 0 counts as given: no split is a starting point,
        // and the default does not step in.
        EXPECT_EQ(es.getSearchNum(), c.expectedNum);
        EXPECT_EQ(es.getSupportThreshold(), c.expectedThreshold);
        EXPECT_EQ(es.getSearchDepth(), 4u);
    }
}

TEST(CVorura, SearchWithoutOccurringSplitsHasNoStartingPoint) {
    // The constant columns give just the set of all taxa, which is no split, and the column of ?
    // adds none either.
    TestAnalysis a(FromColumns({"AAAA", "CCCC", "????"}));
    parameters_evolvesearch es;
    EXPECT_TRUE(RunMulti(a, SplitSelection::search, es).empty());
    EXPECT_NE(
        a.Log().find("   No split occurs in the data, so the search has no starting point.\n"),
        std::string::npos);
    EXPECT_EQ(a.Log().find("Starting search"), std::string::npos);
}

TEST(CVorura, SearchFindsSplitsAndGoesOnFromThem) {
    // The only occurring split is R = {0..5}. X = {0..4} (one move) reaches R's support and
    // becomes a starting point; Y = {0..4, 6} is two moves from R and is found from X only.
    TestAnalysis a(FromColumns(std::vector<std::string>(4, "AAAAAAGGGG")));
    a.SetVoruraParameters(0.25, 0.25, 1, 1);
    const std::vector<Record*>& list = RunMulti(a, SplitSelection::search);
    ASSERT_GE(list.size(), 3u);
    const Set R = Bits({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(*list[0]->GetRefSplit(), R);
    EXPECT_EQ(list[0]->origin(), 'o');
    std::map<Set, const Record*> found;
    for (std::size_t i = 1; i < list.size(); ++i) {
        const Record* r = list[i];
        EXPECT_EQ(r->origin(), 's');
        // The ancestral split is the occurring one the walk set out from. It stays R even for a
        // split that was reached from X.
        EXPECT_EQ(*r->getAncestralSplit(), R);
        // With one occurring split the default threshold is R's own total, so a listed find cannot
        // have less.
        EXPECT_GE(r->getTotalSupport(), list[0]->getTotalSupport());
        // A find that reaches the threshold becomes a starting point itself, which sets its
        // distance back to 0. Finds below it are evaluated but not listed.
        EXPECT_EQ(r->getDepthSinceLastStartingPoint(), 0u);
        EXPECT_FALSE(r->GetRefSplit()->test(9)) << "normalised without the last taxon";
        // The finds follow the occurring splits in numeric order. Entry 1 is left out of the
        // comparison because the entry before it is R, which belongs to the other group.
        if (i > 1) {
            EXPECT_TRUE(*list[i - 1]->GetRefSplit() < *r->GetRefSplit());
        }
        found[*r->GetRefSplit()] = r;
    }
    ASSERT_TRUE(found.count(Bits({0, 1, 2, 3, 4})));
    EXPECT_GE(found[Bits({0, 1, 2, 3, 4})]->getSearchDepth(), 1u);
    // With search depth 1 a split two moves away is reached only from a new starting point.
    ASSERT_TRUE(found.count(Bits({0, 1, 2, 3, 4, 6})));
    EXPECT_GE(found[Bits({0, 1, 2, 3, 4, 6})]->getSearchDepth(), 2u);
}

/**
 * The search step by step as a plain recursion, on the occurring splits of the analysis and
 * with the reference evaluation, for comparison with the engine's search.
 */
class SearchOracle {
public:
    struct Rec {
        Set ref;
        // The occurring split whose walk came upon this one; an occurring split is its own.
        Set ancestral;
        char origin;
        std::array<unsigned, 9> counts;
        // Moves made along the whole walk when the split was first evaluated, 0 for the initial
        // starting points. Occurring splits that are merely passed keep ~0u.
        unsigned depth = ~0u;
        // Moves since the last starting point. The initial ~0u is greater than any real distance,
        // so a first visit passes the test in Dfs.
        unsigned dist = ~0u;
    };

    SearchOracle(TestAnalysis& a, const std::vector<Record*>& occurring, parameters_evolvesearch es)
        : a(a), numTaxa(a.Analysis().GetNumTaxa()) {
        for (const Record* r : occurring)
            occ.push_back({*r->GetRefSplit(), *r->GetRefSplit(), 'o', Counts(*r)});
        // The records arrive in map order, and the stable sort keeps that order among equal
        // totals, as the engine's list does.
        std::stable_sort(occ.begin(), occ.end(),
                         [](const Rec& x, const Rec& y) { return x.counts[0] > y.counts[0]; });
        const unsigned size = static_cast<unsigned>(occ.size());
        depthMax = es.IsSpecified_SearchDepth() ? es.getSearchDepth() : 1;
        unsigned num = es.IsSpecified_SearchNum() ? std::min(es.getSearchNum(), size)
                                                  : (size < 200 ? size : std::max(200u, size / 5));
        // An empty list is caught before the index is formed, because min(size, 120) - 1 would
        // wrap round for size 0.
        threshold = es.IsSpecified_SupportThreshold() ? es.getSupportThreshold()
                    : size == 0                       ? 0
                                                      : occ[std::min(size, 120u) - 1].counts[0];
        // At least 1, so a split without support cannot become a starting point.
        threshold = std::max(threshold, 1u);
        // All starting points are marked before the first walk. Their distance 0 is below that of
        // any move, so a walk from one turns back at another instead of going through it.
        for (unsigned i = 0; i < num; ++i) occ[i].depth = occ[i].dist = 0;
        for (unsigned i = 0; i < num; ++i) Dfs(occ[i].ref, occ[i].ref, 1, 1, 0);
        // The occurring splits come first, by support. extra is ordered by set, so the finds
        // follow in numeric order, and the distance 0 picks those that reached the threshold.
        result = occ;
        for (const auto& [split, rec] : extra)
            if (rec.dist == 0) result.push_back(rec);
    }

    std::vector<Rec> result;

private:
    // Matches the exact set, so the caller has to try the complement itself. The returned pointer
    // stays valid because occ does not grow once the walks have begun.
    Rec* Find(const Set& s) {
        for (Rec& r : occ)
            if (r.ref == s) return &r;
        return nullptr;
    }

    // Moves one taxon after the other, from start on, to the other side of prev and goes on from
    // the resulting split while the search depth allows. depth counts the moves of the whole walk,
    // dist those since the last starting point, and original is handed down unchanged as the
    // ancestor.
    void Dfs(const Set& original, const Set& prev, unsigned depth, unsigned dist, unsigned start) {
        Set r = prev;
        const Set all = Set::LowBits(numTaxa);
        Set r_inv = r.Complement(all);
        for (unsigned i = start; i < numTaxa; ++i) {
            unsigned nextDist = dist + 1;
            // Going on with the taxa after i tries two moves in one order only: taxon 2 and then
            // 5, not 5 and then 2.
            unsigned nextStart = i + 1;
            // The move is undone at the end of the pass and before both continue statements, so
            // that the next taxon starts from prev again.
            r.flip(i);
            r_inv.flip(i);
            // Either side can run empty: moving taxon 0 out of {0} empties r, and moving the last
            // missing taxon into r empties r_inv.
            if (r.none() || r_inv.none()) {
                r.flip(i);
                r_inv.flip(i);
                continue;
            }
            // The side without the last taxon stands for both, so a split and its complement share
            // one entry. With 4 taxa {2,3} is filed as {0,1}.
            const Set ref = r.test(numTaxa - 1) ? r_inv : r;
            // occ keeps a split under the side that is a key of the map, and that side may hold
            // the last taxon, so both are tried. extra needs just the normalised one.
            Rec* rec = Find(r);
            if (!rec) rec = Find(r_inv);
            if (!rec && extra.count(ref)) rec = &extra[ref];
            if (rec) {
                // A known split is entered again only when it is reached in fewer moves than
                // before, because then more moves are left within depthMax.
                if (rec->dist <= dist) {
                    r.flip(i);
                    r_inv.flip(i);
                    continue;
                }
                rec->dist = dist;
            } else {
                Record counts(nullptr);
                std::vector<SplitSupPosEnum> ig(a.Analysis().GetNumPos()), og(ig.size());
                // ref is evaluated and not r, so the Ig counts belong to the side without the last
                // taxon, whichever way the walk came.
                ComputeSupportingPos_reference(a.Data(), a.Vorura().CurrentParameters(), ref,
                                               ref.Complement(all), &counts, ig.data(), og.data());
                rec = &extra[ref];
                *rec = {ref, original, 's', Counts(counts), depth, dist};
                // Enough support makes the split a new starting point. Its distance goes back to 0
                // and the taxa start from 0 again, since moves of taxa before i are now open too.
                if (counts.SupPosTotal >= threshold) {
                    rec->dist = 0;
                    nextDist = 1;
                    nextStart = 0;
                }
            }
            // nextDist is the distance the next move would have. With depthMax 1 a split below the
            // threshold has 2 and ends the walk here, while a new starting point has 1 and goes
            // on.
            if (depthMax >= nextDist) Dfs(original, rec->ref, depth + 1, nextDist, nextStart);
            r.flip(i);
            r_inv.flip(i);
        }
    }

    TestAnalysis& a;
    unsigned numTaxa;
    // Moves allowed from a starting point before the walk has to turn back.
    unsigned depthMax;
    unsigned threshold;
    // Best support first, so the initial starting points are the entries at the front.
    std::vector<Rec> occ;
    // Splits evaluated during the search, under the side without the last taxon. Those below the
    // threshold stay here as well, so that a second visit finds their counts.
    std::map<Set, Rec> extra;
};

TEST(CVorura, SearchVisitsAsTheRecursionDoes) {
    std::mt19937 rng(7);
    const double noises[] = {0, 0.2, 0.25, 0.34, 0.5};
    for (unsigned round = 0; round < 60; ++round) {
        // 4 to 11 taxa keep the number of splits small enough for the recursion and its linear
        // lookups.
        const unsigned numTaxa = 4 + rng() % 8;
        std::vector<std::string> rows(numTaxa, std::string(8 + rng() % 20, 'A'));
        // About two characters in three are A or C, so that splits repeat; the others may also be
        // G, T, a gap or ?.
        for (std::string& row : rows)
            for (char& c : row) c = "ACGT-?"[rng() % (rng() % 3 == 0 ? 6 : 2)];
        TestAnalysis a(rows);
        // One round in three runs on a single thread. The expected list is the same, so the
        // outcome must not depend on the threads.
        a.Vorura().SetNumThreads(round % 3 == 0 ? 1 : 4);
        a.SetVoruraParameters(noises[rng() % 5], noises[rng() % 5], rng() % 2 ? 1 : 0.3, 1);
        parameters_evolvesearch es;
        // Each option stays unset in part of the rounds, so that the defaults are compared too.
        // The numbers drawn include 0 starting points and a threshold of 0, which counts as 1.
        if (rng() % 2) es.setSearchDepth(1 + rng() % 3);
        if (rng() % 3 == 0) es.setSearchNum(rng() % 6);
        if (rng() % 3 == 0) es.setSupportThreshold(rng() % 6);
        // The vector is copied because the search refills the list, and the oracle reads the
        // records before that run.
        const std::vector<Record*> occurring = RunMulti(a, SplitSelection::occurring);
        const SearchOracle oracle(a, occurring, es);
        const std::vector<Record*>& list = RunMulti(a, SplitSelection::search, es);
        ASSERT_EQ(list.size(), oracle.result.size()) << "round " << round;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const SearchOracle::Rec& o = oracle.result[i];
            EXPECT_EQ(*list[i]->GetRefSplit(), o.ref) << "round " << round << " entry " << i;
            EXPECT_EQ(*list[i]->getAncestralSplit(), o.ancestral) << "round " << round;
            EXPECT_EQ(list[i]->origin(), o.origin) << "round " << round;
            EXPECT_EQ(Counts(*list[i]), o.counts) << "round " << round;
            EXPECT_EQ(list[i]->getSearchDepth(), o.depth) << "round " << round;
            EXPECT_EQ(list[i]->getDepthSinceLastStartingPoint(), o.dist) << "round " << round;
        }
        // EXPECT failures do not end the test, so it stops after the first round that differs.
        if (HasFailure()) return;
    }
}

/// 18 taxa where every split is supported: with noise 1 every letter qualifies for both sides.
std::vector<std::string> EverySplitSupported() {
    std::mt19937 rng(3);
    std::vector<std::string> rows(18, std::string(6, 'A'));
    for (std::string& row : rows)
        for (char& c : row) c = "ACGT"[rng() % 4];
    return rows;
}

TEST(CVorura, SearchThroughEverySplitNeedsNoDeepCallStack) {
    // Every new split becomes a starting point, so the walk nests once per split found:
    // 2^17 - 1 bipartitions, far beyond what a recursion could nest on a thread's stack.
    TestAnalysis a(EverySplitSupported());
    a.SetVoruraParameters(1, 1, 1, 1);
    // Each reading of the clock is a second later, so that progress lines are due.
    a.Sink().SetClock([seconds = std::make_shared<std::atomic<long>>(0)] {
        // The shared counter outlives this statement, and copies of the lambda go on with the same
        // count. Being atomic, it may be read from several threads.
        return MessageSink::Clock::time_point(std::chrono::seconds(++*seconds));
    });
    parameters_evolvesearch es;
    es.setSupportThreshold(1);
    const std::vector<Record*>& list = RunMulti(a, SplitSelection::search, es);
    EXPECT_EQ(list.size(), (1u << 17) - 1);
    std::vector<Set> splits = SplitsOf(list);
    // Sorting puts equal sets side by side, so finding no equal neighbours means that no set is
    // listed twice.
    std::sort(splits.begin(), splits.end());
    EXPECT_EQ(std::adjacent_find(splits.begin(), splits.end()), splits.end());
    for (const Record* r : list) {
        ASSERT_GT(r->taxaInIg(), 0u) << "no split with an empty side";
        ASSERT_LT(r->taxaInIg(), 18u) << "no split with an empty side";
    }
    const std::string log = a.Log();
    // The search reports what it has evaluated and the best support found so far.
    EXPECT_TRUE(std::regex_search(log, std::regex("\nSearching splits: [0-9]+% done, about "
                                                  "[0-9:]+ left; [0-9]+ new splits evaluated, "
                                                  "best support [1-9][0-9]*\n")))
        << log;
    EXPECT_NE(log.find("\nEvaluating the occurring splits: "), std::string::npos) << log;
    EXPECT_EQ(log.find("cut short"), std::string::npos);
}

TEST(CVorura, SearchStopsAtItsLimit) {
    for (const unsigned threads : {1u, 4u}) {
        TestAnalysis a(EverySplitSupported());
        a.Vorura().SetNumThreads(threads);
        a.SetVoruraParameters(1, 1, 1, 1);
        parameters_evolvesearch es;
        es.setSupportThreshold(1);
        es.setSearchLimit(1000);
        const std::vector<Record*> occurring = RunMulti(a, SplitSelection::occurring);
        const std::vector<Record*>& list = RunMulti(a, SplitSelection::search, es);
        // Each new split reaches the threshold of 1 and is listed, so the list grows by exactly
        // the limit, with four threads as with one.
        EXPECT_EQ(list.size(), occurring.size() + 1000);
        EXPECT_EQ(std::count_if(list.begin(), list.end(),
                                [](const Record* r) { return r->origin() == 's'; }),
                  1000);
        EXPECT_NE(a.Log().find("   The search was cut short after 1000 new splits had been "
                               "evaluated (SEARCHLimit). The table holds what was found.\n"),
                  std::string::npos);
    }
}

TEST(CVorura, StopRequestAndReuseOfTheOccurringSplits) {
    TestAnalysis a(EverySplitSupported());
    a.SetVoruraParameters(1, 1, 1, 1);
    // Each reading of the clock is a second later, so that progress lines are due.
    a.Sink().SetClock([seconds = std::make_shared<std::atomic<long>>(0)] {
        return MessageSink::Clock::time_point(std::chrono::seconds(++*seconds));
    });
    CVorura& v = a.Vorura();
    std::vector<bool> interruptible;
    unsigned polls = 0;
    AnalysisControl control;
    control.interruptible = [&](bool on) { interruptible.push_back(on); };
    // False for the first 500 polls and true from the 501st on. With one poll before each new
    // split, the search ends after 500 of them.
    control.stopRequested = [&] { return ++polls > 500; };
    v.SetControl(control);

    const std::vector<Record*> occurring = RunMulti(a, SplitSelection::occurring);
    // Evaluating the occurring splits does not switch interruption on. The search below does so
    // once and switches it off again at its end, even when it was stopped.
    EXPECT_TRUE(interruptible.empty());
    EXPECT_NE(a.Log().find("\nEvaluating the occurring splits: "), std::string::npos);
    // The counts are kept as values, since the search works on the same records and could change
    // them behind the pointers.
    std::vector<std::array<unsigned, 9>> counts;
    for (const Record* r : occurring) counts.push_back(Counts(*r));

    // The search reuses the counts of the occurring splits, evaluating none of them again,
    // and stops at the request with what it has found.
    std::size_t logged = a.Log().size();
    parameters_evolvesearch es;
    es.setSupportThreshold(1);
    const std::vector<Record*>& list = RunMulti(a, SplitSelection::search, es);
    EXPECT_EQ(interruptible, (std::vector<bool>{true, false}));
    EXPECT_EQ(list.size(), occurring.size() + 500);
    std::string later = a.Log().substr(logged);
    EXPECT_EQ(later.find("Evaluating the occurring splits"), std::string::npos) << later;
    EXPECT_NE(later.find("   The search was stopped by an interrupt after 500 new splits had "
                         "been evaluated. The table holds what was found.\n"),
              std::string::npos)
        << later;

    // A later analysis of the occurring splits gives them as before, unmarked by the search.
    v.SetControl({});
    logged = a.Log().size();
    const std::vector<Record*>& again = RunMulti(a, SplitSelection::occurring);
    // Compares pointers: the same record objects have to come back, not just equal ones.
    ASSERT_EQ(again, occurring);
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(Counts(*again[i]), counts[i]);
        EXPECT_EQ(again[i]->getSearchDepth(), ~0u);
        EXPECT_EQ(again[i]->getDepthSinceLastStartingPoint(), ~0u);
    }
    later = a.Log().substr(logged);
    EXPECT_EQ(later.find("Evaluating the occurring splits"), std::string::npos) << later;
}

TEST(CVorura, SearchNeverReachesAnEmptySide) {
    // {0} is the best occurring split; moving taxon 0 out of it would give the empty split,
    // which every small letter set would support.
    TestAnalysis a(FromColumns({"AGGGG", "AGGGG", "AGGGG", "CCAAA", "AAGGA"}));
    a.SetVoruraParameters(0.25, 0.25, 1, 1);
    parameters_evolvesearch es;
    es.setSupportThreshold(1);
    // Three moves are more than {0} or {0,1} has taxa, so the walk gets the chance to empty a
    // side.
    es.setSearchDepth(3);
    for (const Record* r : RunMulti(a, SplitSelection::search, es)) {
        EXPECT_GT(r->taxaInIg(), 0u);
        EXPECT_LT(r->taxaInIg(), 5u);
    }
}

TEST(CVorura, SortsAreStable) {
    TestAnalysis a(EverySplitSupported());
    a.SetVoruraParameters(0.25, 0.25, 0.5, 0.5);
    RunMulti(a, SplitSelection::occurring);
    CVorura& v = a.Vorura();
    using Key = unsigned (*)(const Record*);
    // Indexed by the sort flag. Flag 0 is expected to leave the order alone and flag 1 compares
    // sets instead of numbers, so neither has a key here.
    const Key keys[] = {
        nullptr,
        nullptr,
        [](const Record* r) { return r->getTotalSupport(); },
        [](const Record* r) { return r->getIgSupport(); },
        [](const Record* r) { return r->getOgSupport(); },
        [](const Record* r) { return std::max(r->getIgSupport(), r->getOgSupport()); },
    };
    // Each sort starts from the order the last one left, which shows whether ties keep it. Flag 1
    // comes last, because the check after the loop needs the numeric order.
    for (const unsigned flag : {2u, 3u, 5u, 0u, 4u, 1u}) {
        // A copy, since the sort rearranges the vector that the getter refers to.
        const std::vector<Record*> before = v.GetMultiSplitsRecords();
        parameters_printMultiSplits pr;
        pr.sort_flag = flag;
        v.sortMultiSplitsAccordingParameter(pr);
        std::vector<Record*> expected = before;
        if (flag == 1)
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Record* x, const Record* y) {
                                 return *x->GetRefSplit() < *y->GetRefSplit();
                             });
        else if (keys[flag])
            std::stable_sort(
                expected.begin(), expected.end(),
                [&](const Record* x, const Record* y) { return keys[flag](x) > keys[flag](y); });
        EXPECT_EQ(v.GetMultiSplitsRecords(), expected) << "sort flag " << flag;
    }
    // Sort flag 1 is the numeric order, the order of the splits map.
    const std::vector<Set> sorted = SplitsOf(v.GetMultiSplitsRecords());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

TEST(CVorura, UnknownSortFlagLeavesTheOrder) {
    TestAnalysis a(FromColumns({"AACC", "GGGT"}));
    RunMulti(a, SplitSelection::all);
    const std::vector<Record*> before = a.Vorura().GetMultiSplitsRecords();
    parameters_printMultiSplits pr;
    // The known flags are 0 to 5, so 6 is the first beyond them.
    pr.sort_flag = 6;
    a.Vorura().sortMultiSplitsAccordingParameter(pr);
    EXPECT_EQ(a.Vorura().GetMultiSplitsRecords(), before);
    EXPECT_NE(a.Log().find("Internal Error: Unknown sort order 6"), std::string::npos);
}

TEST(CVorura, ResultsDoNotDependOnTheNumberOfThreads) {
    std::mt19937 rng(11);
    std::vector<std::string> rows(40, std::string(300, 'A'));
    for (unsigned p = 0; p < 300; ++p) {
        // cut lies between 1 and 39, so both A and G appear in the column before one letter in
        // ten, on average, is drawn anew.
        const unsigned cut = 1 + rng() % 39;
        for (unsigned t = 0; t < 40; ++t)
            rows[t][p] = rng() % 10 == 0 ? "ACGT-?"[rng() % 6] : (t < cut ? 'A' : 'G');
    }
    std::vector<std::array<unsigned, 9>> first;
    for (const unsigned threads : {1u, 3u, 8u}) {
        TestAnalysis a(rows);
        a.Vorura().SetNumThreads(threads);
        std::vector<std::array<unsigned, 9>> counts;
        for (const Record* r : RunMulti(a, SplitSelection::occurring)) counts.push_back(Counts(*r));
        // The run with one thread comes first and sets the counts that the runs with 3 and 8
        // threads have to repeat, in the same list order.
        if (first.empty())
            first = counts;
        else
            EXPECT_EQ(counts, first) << threads << " threads";
    }
}

} // namespace
} // namespace loxa::engine
