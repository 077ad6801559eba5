/*
 * Checks the storage of bootstrap counts: an entry keeps a split with its original support and a
 * growing list of replicate counts, and the container holds its entries to equal length. Summaries
 * take ranks from one entry's list, while comparisons of two splits go replicate by replicate.
 * Replicates arrive whole, one or several at a time, or entry by entry between BeginReplicates and
 * CompleteReplicates; a partly filled round can be abandoned.
 */
#include "engine/bootstrap/cvorura_bootstrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/util/internal_error.h"
#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

/// An entry whose total, ingroup and outgroup support in the replicates are @p totals, then
/// twice and three times them.
CVorura_BootstrapOfSplit EntryWithTotals(const std::vector<unsigned>& totals) {
    // The split dies with this function while the entry is returned, which works because an entry
    // copies the sets its record points to.
    const Set split = Bits({0, 1});
    CVorura_BootstrapOfSplit entry(splitSupportingPositionsRecord(&split), 0);
    for (const unsigned t : totals) entry.append_bootstrapResult({t, 2 * t, 3 * t});
    return entry;
}

TEST(CVorura_BootstrapOfSplit, ConfidenceRanges) {
    // 1 .. 100 in a scrambled order.
    std::vector<unsigned> hundred(100);
    std::iota(hundred.begin(), hundred.end(), 1u);
    // Together with the reversal this gives 38 .. 57, 37 .. 1, 100 .. 58, so looking up a rank
    // without sorting first would give wrong limits.
    std::rotate(hundred.begin(), hundred.begin() + 37, hundred.end());
    std::reverse(hundred.begin() + 20, hundred.end());
    const std::vector<unsigned> ten = {9, 3, 7, 1, 10, 2, 8, 4, 6, 5};
    struct Case {
        const std::vector<unsigned>& values;
        double cl;
        unsigned lower;
        unsigned upper;
    };
    // The values are 1 .. n without gaps, so a limit equals its rank. The expected limits follow
    // from k = n * (1 - cl) / 2 rounded down, with lower k + 1 and upper n - k. For 100 values at
    // 0.95, 2.5 becomes 2, giving 3 and 98; for ten values 0.25 becomes 0, giving the extremes.
    const Case cases[] = {
        // k = 2: the third-smallest and third-largest values.
        {hundred, 0.95, 3, 98},
        // 1 - 0.9 is a little below 0.1 in binary, so k is 4, not 5.
        {hundred, 0.9, 5, 96},
        {hundred, 1, 1, 100},
        // k = 50: the limits cross.
        {hundred, 0, 51, 50},
        // k = 0 with ten replicates.
        {ten, 0.95, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values.size() << " replicates, cl " << c.cl);
        const CVorura_BootstrapOfSplit entry = EntryWithTotals(c.values);
        const BootstrapSummary total =
            entry.MinMaxConfidenceRangeAndMean(BootstrapSupportKind::total, c.cl);
        EXPECT_EQ(total.min, 1u);
        EXPECT_EQ(total.max, c.values.size());
        EXPECT_EQ(total.lower, c.lower);
        EXPECT_EQ(total.upper, c.upper);
        EXPECT_DOUBLE_EQ(total.mean, (c.values.size() + 1) / 2.0);
        const BootstrapSummary og =
            entry.MinMaxConfidenceRangeAndMean(BootstrapSupportKind::outgroup, c.cl);
        EXPECT_EQ(og.lower, 3 * c.lower);
        EXPECT_EQ(og.max, 3 * c.values.size());
        EXPECT_EQ(entry.MinMaxConfidenceRangeAndMean(BootstrapSupportKind::ingroup, c.cl).upper,
                  2 * c.upper);
    }
    const BootstrapSummary none =
        EntryWithTotals({}).MinMaxConfidenceRangeAndMean(BootstrapSupportKind::total, 0.95);
    EXPECT_EQ(none.min + none.lower + none.upper + none.max, 0u);
    EXPECT_EQ(none.mean, 0);
}

TEST(CVorura_BootstrapOfSplit, KeepsItsOwnCopyOfTheOriginalRecord) {
    struct Case {
        Set ancestral;
        bool hasAncestral;
        char origin;
    };
    // With the split {1, 2}, an ancestral set equal to it gives 'o', the different set {3} gives
    // 's' and a null pointer gives 'a'.
    const Case cases[] = {{Bits({1, 2}), true, 'o'}, {Bits({3}), true, 's'}, {Set(), false, 'a'}};
    for (const Case& c : cases) {
        std::vector<CVorura_BootstrapOfSplit> entries;
        {
            auto split = std::make_unique<Set>(Bits({1, 2}));
            auto ancestral = std::make_unique<Set>(c.ancestral);
            splitSupportingPositionsRecord rec(split.get(),
                                               c.hasAncestral ? ancestral.get() : nullptr);
            rec.SupPosTotal = 7;
            rec.Ig_SupNumbers[0] = 5;
            rec.Og_SupNumbers[0] = 4;
            rec.Og_SupNumbers[3] = 1;
            entries.emplace_back(rec, 1);
        }
        // The record and its splits are gone, and the entry has been copied by the vector.
        for (int i = 0; i < 20; ++i) entries.push_back(entries.front());
        for (const CVorura_BootstrapOfSplit& e : entries) {
            const splitSupportingPositionsRecord& rec = e.GetOriginalRecord();
            EXPECT_EQ(*rec.GetRefSplit(), Bits({1, 2}));
            // The record inside an entry must point to that entry's own set; after a memberwise
            // copy it would still point into the entry it was copied from.
            EXPECT_EQ(rec.GetRefSplit(), &e.GetRefSplit());
            EXPECT_EQ(rec.origin(), c.origin);
            EXPECT_EQ(e.getOrigTotalSupport(), 7u);
            EXPECT_EQ(e.getOrigIgSupport(), 5u);
            EXPECT_EQ(e.getOrigOgSupport(), 4u);
            EXPECT_EQ(rec.Og_SupNumbers[3], 1u);
        }
    }
}

TEST(CVorura_Bootstrap, ReplicatesAndPairwiseComparison) {
    const Set a = Bits({0});
    const Set b = Bits({1});
    const Set c = Bits({0, 1});
    CVorura_Bootstrap container(4, 3, {}, {});
    for (const Set* s : {&a, &b, &c}) container.append_split(splitSupportingPositionsRecord(s), 2);
    // The number is one above the replicates: 1 with none, 4 after three.
    EXPECT_EQ(container.GetNumCompleteBootstrapRepetitions(), 1u);
    // Entry i in replicate r at i * 2 + r.
    container.AppendReplicates({{5, 1, 1}, {2, 0, 0}, {5, 1, 1}, {3, 0, 0}, {4, 0, 0}, {4, 0, 0}},
                               2);
    // The totals by replicate are now 5, 2, 1 for entry 0, then 5, 3, 1 for entry 1 and 4, 4, 0
    // for entry 2. Entry 0 beats entry 2 in the first and third replicate and loses in the second,
    // hence the 2 and the 1 below.
    container.AppendReplicate({{1, 0, 0}, {1, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(container.GetNumReplicates(), 3u);
    EXPECT_EQ(container.GetNumCompleteBootstrapRepetitions(), 4u);
    EXPECT_EQ(container.GetEntry(1).GetRep(1), (BootstrapReplicateCounts{3, 0, 0}));
    EXPECT_EQ(container.detReps_A_hasHigherSupportThan_B(0, 0), 0u);
    // Equal totals count for neither.
    EXPECT_EQ(container.detReps_A_hasHigherSupportThan_B(0, 1), 0u);
    EXPECT_EQ(container.detReps_A_hasHigherSupportThan_B(1, 0), 1u);
    EXPECT_EQ(container.detReps_A_hasHigherSupportThan_B(0, 2), 2u);
    EXPECT_EQ(container.detReps_A_hasHigherSupportThan_B(2, 0), 1u);
    EXPECT_THROW(container.AppendReplicate({{1, 0, 0}}), InternalError);
    EXPECT_EQ(container.GetNumReps(0), 3u);

    // Replicates recorded entry by entry count once every entry has them; abandoned, they
    // leave no trace.
    const BootstrapReplicateCounts two[] = {{8, 1, 1}, {9, 1, 1}};
    container.BeginReplicates(2);
    container.AppendEntryReplicates(2, two, 2);
    container.AppendEntryReplicates(0, two, 2);
    EXPECT_THROW(container.CompleteReplicates(2), InternalError);
    container.AbandonReplicates();
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(container.GetNumReps(i), 3u);
    container.BeginReplicates(2);
    // The order of the entries within a round is free. With three replicates already there, the
    // second count of the round becomes replicate 4.
    for (const unsigned i : {1u, 0u, 2u}) container.AppendEntryReplicates(i, two, 2);
    container.CompleteReplicates(2);
    EXPECT_EQ(container.GetNumReplicates(), 5u);
    EXPECT_EQ(container.GetEntry(1).GetRep(4), two[1]);
}

} // namespace
} // namespace loxa::engine
