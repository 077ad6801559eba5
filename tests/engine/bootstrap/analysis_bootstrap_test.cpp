/*
 * Checks the bootstrap of split support from freezing the splits to recording the counts. Random
 * clustered alignments go through the occurring-split analysis, Vorura_InitBootstrap copies the
 * chosen splits into a container, and a run adds a total, ingroup and outgroup count per split and
 * replicate. The literal method is the yardstick for the weighted one, which counts columns by how
 * often they were drawn. The split analysis has to come before the freezing, and equal seeds have
 * to give equal draws, or the comparisons would mean nothing.
 */
#include "engine/bootstrap/analysis_bootstrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/bootstrap/frozen_split_evaluator.h"
#include "engine/bootstrap/weighted_support.h"
#include "engine/splits/analysis_splits.h"
#include "engine/support/analysis_support.h"
#include "engine/support/support_reference.h"
#include "engine/util/internal_error.h"
#include "tests/engine/support/vorura_test_analysis.h"

namespace loxa::engine {
namespace {

/**
 * An alignment of @p numTaxa taxa in a few clusters: each taxon a noisy copy of its cluster's
 * sequence, which is a noisy copy of the root, so that splits have support and the filter has
 * similar sequences to withdraw. Gaps and missing data are sprinkled in, and the last columns
 * are all missing, all gaps, and gaps with missing data, which add no split.
 */
std::vector<std::string> ClusteredAlignment(unsigned numTaxa, unsigned numPos, unsigned seed,
                                            double missing = 0.03) {
    // One generator feeds letters and probabilities alike, so adding, dropping or reordering a
    // draw changes the rest of the alignment and with it the splits a test sees for its seed.
    std::mt19937 rng(seed);
    const auto pick = [&](const char* from) { return from[rng() % 4]; };
    const auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
    std::string root(numPos, 'A');
    for (char& c : root) c = pick("ACGT");
    std::vector<std::string> clusters(4, root);
    // A redraw can pick the letter already there, so 0.3 changes about 0.3 * 3/4 = 0.225 of a
    // cluster's columns, and the 0.15 below about 0.11 of a row's.
    for (std::string& cl : clusters)
        for (char& c : cl)
            if (chance(0.3)) c = pick("ACGT");
    std::vector<std::string> rows;
    for (unsigned t = 0; t < numTaxa; ++t) {
        std::string row = clusters[t % clusters.size()];
        for (char& c : row) {
            if (chance(0.15)) c = pick("ACGT");
            if (chance(0.02)) c = '-';
            if (chance(missing)) c = '?';
        }
        rows.push_back(row);
    }
    for (unsigned t = 0; t < numTaxa; ++t) {
        rows[t] += "?-";
        rows[t] += t % 2 ? '-' : '?';
    }
    return rows;
}

/// A test analysis after the occurring-split analysis.
std::unique_ptr<TestAnalysis> Analysed(const std::vector<std::string>& rows,
                                       GapMode gapMode = GapMode::newState) {
    auto a = std::make_unique<TestAnalysis>(rows, gapMode);
    parameters_evolvesearch es;
    a->Vorura().MultiSplits_DetSupPos(SplitSelection::occurring, es);
    return a;
}

// Copies the counts out as records[split][replicate], so that two runs compare with one == after
// their containers are gone.
std::vector<std::vector<BootstrapReplicateCounts>> Records(const CVorura_Bootstrap& c) {
    std::vector<std::vector<BootstrapReplicateCounts>> records(c.GetNumSplits());
    for (unsigned i = 0; i < c.GetNumSplits(); ++i)
        for (unsigned r = 0; r < c.GetNumReps(i); ++r)
            records[i].push_back(c.GetEntry(i).GetRep(r));
    return records;
}

/// The records and messages of a non-parametric bootstrap of @p a.
struct BootstrapRun {
    std::vector<std::vector<BootstrapReplicateCounts>> records;
    std::string messages;
};
// Freezes the splits of @p a anew and seeds its own generator, so two calls with the same seed
// draw alike whatever ran between them. @p a must have had its split analysis, as the container is
// null without one.
BootstrapRun Bootstrap(TestAnalysis& a, unsigned numReps, std::uint64_t seed,
                       BootstrapRunOptions options, const parameters_printMultiSplits& print = {}) {
    // The log goes on growing from run to run; the remembered length cuts out what this call
    // added, messages of the freezing included.
    const std::size_t before = a.Log().size();
    const std::unique_ptr<CVorura_Bootstrap> c = Vorura_InitBootstrap(a.Analysis(), print, numReps);
    EXPECT_TRUE(c);
    RandomGenerator random(seed);
    RunNonParametricBootstrap(a.Analysis(), *c, random, numReps, options);
    EXPECT_EQ(c->GetNumReplicates(), numReps);
    return {Records(*c), a.Log().substr(before)};
}

BootstrapRunOptions Method(BootstrapMethod method, unsigned threads) {
    BootstrapRunOptions o;
    o.method = method;
    o.numThreads = threads;
    return o;
}

TEST(Vorura_InitBootstrap, FreezesTheRowsOfTheTable) {
    TestAnalysis a(ClusteredAlignment(6, 60, 3));
    parameters_printMultiSplits print;
    print.nbest = 3;
    print.minTaxaInIgOrOg = 2;
    // Without a multi-split analysis there is nothing to freeze.
    EXPECT_FALSE(Vorura_InitBootstrap(a.Analysis(), print, 10));
    EXPECT_NE(a.Log().find("Bootstrap values can only be computed after a previous call"),
              std::string::npos);
    parameters_evolvesearch es;
    a.Vorura().MultiSplits_DetSupPos(SplitSelection::occurring, es);
    const std::unique_ptr<CVorura_Bootstrap> c = Vorura_InitBootstrap(a.Analysis(), print, 10);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetNumTaxa(), 6u);
    // Collects the splits by walking the analysis records with the same limits as the freezing, so
    // the container must match in content and order. The sets are copied, since the analysis is
    // purged further down.
    std::vector<Set> expected;
    ForEachPrintedSplit(a.Vorura().GetMultiSplitsRecords(), 6, print,
                        [&](unsigned, const splitSupportingPositionsRecord& rec, bool) {
                            expected.push_back(*rec.GetRefSplit());
                        });
    ASSERT_EQ(c->GetNumSplits(), expected.size());
    EXPECT_LE(c->GetNumSplits(), 3u);
    for (unsigned i = 0; i < c->GetNumSplits(); ++i) {
        EXPECT_EQ(c->GetRefSplit(i), expected[i]);
        EXPECT_GE(c->GetRefSplit(i).count(), 2u);
        // With six taxa, at least two on one side leaves at most 6 - 2 = 4 on the other.
        EXPECT_LE(c->GetRefSplit(i).count(), 4u);
        if (i > 0) {
            EXPECT_GE(c->GetEntry(i - 1).getOrigTotalSupport(),
                      c->GetEntry(i).getOrigTotalSupport());
        }
    }
    // The entries outlive the split support they were frozen from.
    const Set first = expected.front();
    PurgeVorura(a.Analysis());
    EXPECT_EQ(c->GetRefSplit(0), first);
}

// Runs the same draws through the literal method and through the weighted one on one and on four
// threads. The cases vary the noise limits, the similarity limits of the filter, the similarity
// method and the treatment of gaps.
TEST(RunNonParametricBootstrap, WeightedCountsEqualTheReplicatesAnalysedOneByOne) {
    struct Case {
        const char* name;
        double igNoise, ogNoise, simIgToOg, simOgToIg;
        unsigned method;
        GapMode gapMode;
    };
    const unsigned consensus = CVorura_Parameters::seqSimilarityMethod_consensus;
    const unsigned pairwise = CVorura_Parameters::seqSimilarityMethod_pairwise;
    const Case cases[] = {
        {"defaults", 0.25, 0.25, 0.25, 0.25, consensus, GapMode::newState},
        {"pairwise", 0.25, 0.25, 0.25, 0.25, pairwise, GapMode::newState},
        {"filter off", 0.25, 0.25, 1, 1, consensus, GapMode::newState},
        {"one limit", 0.3, 0.2, 1, 0.1, consensus, GapMode::newState},
        {"strict filter", 0.4, 0.4, 0.05, 0.6, consensus, GapMode::missing},
        {"pairwise strict", 0.4, 0.4, 0.1, 1, pairwise, GapMode::missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TestAnalysis> a = Analysed(ClusteredAlignment(9, 80, 11), c.gapMode);
        a->SetVoruraParameters(c.igNoise, c.ogNoise, c.simIgToOg, c.simOgToIg, c.method);
        parameters_evolvesearch es;
        // Analysed ran before the case's parameters were set, so the analysis is repeated to bring
        // the stored support in line with them before the splits are frozen.
        a->Vorura().MultiSplits_DetSupPos(SplitSelection::occurring, es);
        parameters_printMultiSplits all;
        all.minTaxaInIgOrOg = 1;
        const BootstrapRun literal = Bootstrap(*a, 25, 5, Method(BootstrapMethod::literal, 1), all);
        const BootstrapRun weighted =
            Bootstrap(*a, 25, 5, Method(BootstrapMethod::weighted, 1), all);
        const BootstrapRun threads =
            Bootstrap(*a, 25, 5, Method(BootstrapMethod::weighted, 4), all);
        ASSERT_GT(literal.records.size(), 10u);
        EXPECT_EQ(weighted.records, literal.records);
        EXPECT_EQ(threads.records, literal.records);
        // The same marks and, for each replicate, the same warnings, in the same order.
        EXPECT_EQ(weighted.messages, literal.messages);
        EXPECT_EQ(threads.messages, literal.messages);
        // Without a warning in the log, the message comparisons would cover little more than
        // progress marks.
        EXPECT_NE(literal.messages.find("Warning: Found ("), std::string::npos);
        EXPECT_NE(Bootstrap(*a, 25, 6, Method(BootstrapMethod::weighted, 1), all).records,
                  literal.records);
        if (c.simIgToOg < 1 || c.simOgToIg < 1) {
            // The filter withdraws positions in these replicates.
            a->SetVoruraParameters(c.igNoise, c.ogNoise, 1, 1, c.method);
            // The seed is that of the literal run, so a difference comes from the filter and not
            // from the draws. Equal counts here would mean that the case did not exercise the
            // withdrawal.
            EXPECT_NE(Bootstrap(*a, 25, 5, Method(BootstrapMethod::weighted, 1), all).records,
                      literal.records);
        }
    }
}

TEST(RunNonParametricBootstrap, ProgressMarks) {
    const std::unique_ptr<TestAnalysis> a = Analysed(ClusteredAlignment(5, 30, 2, 0));
    const std::string head = "Progress [0%              100%]\n          ";
    const auto marks = [&](unsigned numReps) {
        const std::string m = Bootstrap(*a, numReps, 1, {}).messages;
        EXPECT_EQ(m.substr(0, head.size()), head);
        return std::count(m.begin() + static_cast<long>(head.size()), m.end(), '*');
    };
    EXPECT_EQ(marks(0), 0);
    // Below 20 replicates one mark per replicate; from 20 on one per twentieth.
    EXPECT_EQ(marks(1), 1);
    EXPECT_EQ(marks(19), 19);
    EXPECT_EQ(marks(20), 20);
    EXPECT_EQ(marks(100), 20);
    // The number is not capped at 20: it fits a step of 110 / 20 = 5 in whole numbers, and 110 / 5
    // = 22.
    EXPECT_EQ(marks(110), 22);
    const std::string m = Bootstrap(*a, 3, 1, {}).messages;
    EXPECT_EQ(m.substr(m.size() - 12), " finished.\n\n");
}

TEST(RunNonParametricBootstrap, ProgressAndBatchesChangeNothing) {
    const std::unique_ptr<TestAnalysis> a = Analysed(ClusteredAlignment(8, 120, 4));
    const BootstrapRun whole = Bootstrap(*a, 70, 9, {});
    BootstrapRunOptions small;
    // Room for the weights of 32 replicates at a time: three batches.
    small.weightBudget = 32 * 123;
    std::vector<BootstrapProgress> seen;
    small.progress = [&](const BootstrapProgress& p) { seen.push_back(p); };
    const BootstrapRun batched = Bootstrap(*a, 70, 9, small);
    EXPECT_EQ(batched.records, whole.records);
    EXPECT_EQ(batched.messages, whole.messages);
    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].fraction, seen[i - 1].fraction);
    EXPECT_EQ(seen.back().done, 70u);
    EXPECT_EQ(seen.back().total, 70u);
    EXPECT_DOUBLE_EQ(seen.back().fraction, 1.0);
}

// Compares the weighted counts with the reference routine run on alignments that really repeat the
// columns, using hand-made weights far more uneven than ordinary draws.
TEST(CWeightedSupport, HeavyWeightsAsInTheReplicateTheyStandFor) {
    // Few columns drawn many times push the filter's counts across their limits.
    const std::unique_ptr<TestAnalysis> a = Analysed(ClusteredAlignment(10, 40, 8));
    const std::unique_ptr<CVorura_Bootstrap> c =
        Vorura_InitBootstrap(a->Analysis(), parameters_printMultiSplits{}, 4);
    ASSERT_TRUE(c);
    ReplicateWeights weights(a->Analysis().GetNumPos(), 4);
    std::mt19937 rng(3);
    // Replicate r picks among r + 3 columns spaced seven apart: replicate 0 uses columns 0, 7 and
    // 14, replicate 3 goes up to 35. The alignment has 43 columns, so there are 43 draws, and in
    // replicate 0 a column comes up about 14 times. Making as many draws as there are columns
    // keeps a replicate as long as the original.
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned k = 0; k < a->Analysis().GetNumPos(); ++k)
            weights.Add(static_cast<unsigned>(rng() % (r + 3)) * 7 % a->Analysis().GetNumPos(), r);
    CFrozenSplitEvaluator evaluator(a->Analysis(), 2);
    CWeightedSupport weighted(evaluator);
    weighted.Evaluate(*c, a->Vorura().CurrentParameters(), weights);
    ASSERT_EQ(c->GetNumReplicates(), 4u);
    for (unsigned r = 0; r < 4; ++r) {
        // Sources lists a column once per unit of weight, so the replicate is a full alignment of
        // the drawn columns that an ordinary split analysis can take.
        const std::unique_ptr<CAnalysis> replicate =
            MakeResampledReplicate(a->Analysis(), weights.Sources(r));
        InitSplits(*replicate);
        ComputeSplits(*replicate);
        const SupportData data{&replicate->GetSequences(), GetSplits(*replicate),
                               replicate->GetNumDistCharacters(), replicate->GetNumSymbols(),
                               replicate->GetTaxonMask()};
        std::vector<SplitSupPosEnum> ig(replicate->GetNumPos()), og(replicate->GetNumPos());
        for (unsigned i = 0; i < c->GetNumSplits(); ++i) {
            splitSupportingPositionsRecord rec(&c->GetRefSplit(i));
            ComputeSupportingPos_reference(data, a->Vorura().CurrentParameters(), c->GetRefSplit(i),
                                           c->GetRefSplit(i).Complement(replicate->GetTaxonMask()),
                                           &rec, ig.data(), og.data());
            EXPECT_EQ(c->GetEntry(i).GetRep(r),
                      (BootstrapReplicateCounts{rec.getTotalSupport(), rec.getIgSupport(),
                                                rec.getOgSupport()}))
                << "split " << i << ", replicate " << r;
        }
    }
}

TEST(RunNonParametricBootstrap, ADataSetWithoutPositionsCannotBeResampled) {
    // Every character excluded: the splits of a multi-split analysis exist, with no support.
    const std::unique_ptr<TestAnalysis> a = Analysed(std::vector<std::string>(5, ""));
    parameters_printMultiSplits print;
    print.minTaxaInIgOrOg = 1;
    const std::unique_ptr<CVorura_Bootstrap> c = Vorura_InitBootstrap(a->Analysis(), print, 3);
    ASSERT_TRUE(c);
    RandomGenerator random(1);
    // With zero columns there is nothing to draw from; the run has to throw before a replicate is
    // recorded, as the count of 0 afterwards shows.
    EXPECT_THROW(RunNonParametricBootstrap(a->Analysis(), *c, random, 3), InternalError);
    EXPECT_EQ(c->GetNumReplicates(), 0u);
    // No replicate asks for no draw.
    RunNonParametricBootstrap(a->Analysis(), *c, random, 0);
    EXPECT_EQ(c->GetNumReplicates(), 0u);
    const ReplicateWeights none = ReplicateWeights::Draw(random, 0, 3);
    EXPECT_EQ(none.NumPos(), 0u);
    EXPECT_TRUE(none.Sources(2).empty());
}

TEST(ReplicateWeights, DrawsAndExactCounts) {
    RandomGenerator random(2);
    const ReplicateWeights w = ReplicateWeights::Draw(random, 7, 3);
    // Three replicates take up 32 places per column, so the places from index 3 on are padding.
    // They have to stay zero, as code that reads a whole stride would otherwise meet weight that
    // belongs to no replicate.
    EXPECT_EQ(w.Stride(), 32u);
    for (unsigned r = 0; r < 3; ++r) {
        const std::vector<unsigned> sources = w.Sources(r);
        EXPECT_EQ(sources.size(), 7u);
        EXPECT_TRUE(std::is_sorted(sources.begin(), sources.end()));
    }
    for (unsigned c = 0; c < 7; ++c) EXPECT_EQ(w.Column(c)[3], 0);
    // The same draws as the replicates built one by one would take.
    RandomGenerator again(2);
    std::vector<unsigned> first;
    for (unsigned c = 0; c < 7; ++c) first.push_back(static_cast<unsigned>(again.random_ul(7)));
    std::sort(first.begin(), first.end());
    EXPECT_EQ(w.Sources(0), first);

    // A weight beyond a byte is kept exactly; the weighted counting refuses such weights.
    ReplicateWeights heavy(300, 1);
    for (unsigned k = 0; k < 300; ++k) heavy.Add(5, 0);
    EXPECT_FALSE(heavy.FitBytes());
    EXPECT_EQ(heavy.Weight(5, 0), 300u);
    EXPECT_EQ(heavy.Sources(0), std::vector<unsigned>(300, 5));
    // 297 random columns and the three appended ones make 300, the number heavy was built for, so
    // the refusal comes from the weight and not from a mismatch in size.
    const std::unique_ptr<TestAnalysis> a = Analysed(ClusteredAlignment(5, 297, 1));
    const std::unique_ptr<CVorura_Bootstrap> c =
        Vorura_InitBootstrap(a->Analysis(), parameters_printMultiSplits{}, 1);
    CFrozenSplitEvaluator evaluator(a->Analysis(), 1);
    CWeightedSupport weighted(evaluator);
    EXPECT_THROW(weighted.Evaluate(*c, a->Vorura().CurrentParameters(), heavy), InternalError);
    EXPECT_EQ(c->GetNumReplicates(), 0u);
}

} // namespace
} // namespace loxa::engine
