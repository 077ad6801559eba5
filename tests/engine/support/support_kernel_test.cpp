#include "engine/support/support_kernel.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/support/support_index.h"
#include "engine/support/support_reference.h"
#include "engine/support/support_simd.h"
#include "tests/engine/support/vorura_test_analysis.h"

namespace loxa::engine {
namespace {

using Record = splitSupportingPositionsRecord;

/// The counts and statuses of one evaluation.
struct Evaluation {
    Record record{nullptr};
    std::vector<SplitSupPosEnum> ig;
    std::vector<SplitSupPosEnum> og;
};

Evaluation EvaluateFast(TestAnalysis& a, const Set& split) {
    Evaluation r;
    r.ig.resize(a.Analysis().GetNumPos());
    r.og.resize(a.Analysis().GetNumPos());
    const Set inv = split.Complement(a.Analysis().GetTaxonMask());
    a.Vorura().ComputeSupportingPosForRefSplit(split, inv, &r.record, r.ig.data(), r.og.data());
    return r;
}

Evaluation EvaluateReference(TestAnalysis& a, const Set& split) {
    Evaluation r;
    r.ig.resize(a.Analysis().GetNumPos());
    r.og.resize(a.Analysis().GetNumPos());
    ComputeSupportingPos_reference(a.Data(), a.Vorura().CurrentParameters(), split,
                                   split.Complement(a.Analysis().GetTaxonMask()), &r.record,
                                   r.ig.data(), r.og.data());
    return r;
}

std::array<unsigned, 9> Counts(const Record& r) {
    return {r.SupPosTotal,      r.Ig_SupNumbers[0], r.Ig_SupNumbers[1],
            r.Ig_SupNumbers[2], r.Ig_SupNumbers[3], r.Og_SupNumbers[0],
            r.Og_SupNumbers[1], r.Og_SupNumbers[2], r.Og_SupNumbers[3]};
}

/// Evaluates with both the kernel and the reference and checks that they agree.
Evaluation EvaluateBoth(TestAnalysis& a, const Set& split) {
    Evaluation fast = EvaluateFast(a, split);
    const Evaluation ref = EvaluateReference(a, split);
    const std::string shown = split.ToString(a.Analysis().GetNumTaxa());
    EXPECT_EQ(Counts(fast.record), Counts(ref.record)) << "split " << shown;
    EXPECT_EQ(fast.ig, ref.ig) << "split " << shown;
    EXPECT_EQ(fast.og, ref.og) << "split " << shown;
    return fast;
}

const Set INGROUP_0123 = Bits({0, 1, 2, 3});

TEST(SupportThresholds, RoundingOfTheShares) {
    struct Case {
        unsigned ig, og;
        double igNoise, ogNoise;
        std::array<unsigned, 4> expected; // Ig_min, Ig_max, Og_min, Og_max
    };
    const Case cases[] = {
        {4, 4, 0.25, 0.25, {3, 1, 3, 1}},
        {4, 4, 0, 0, {4, 0, 4, 0}},
        {4, 4, 1, 1, {0, 4, 0, 4}},
        // 0.3 * 10 is 2.9999999999999996 in binary: the constants keep it at 3.
        {10, 10, 0.3, 0.3, {7, 3, 7, 3}},
        {3, 7, 0.25, 0.25, {3, 1, 6, 0}},
        {0, 8, 0.25, 0.25, {0, 2, 6, 0}},
    };
    for (const Case& c : cases) {
        CVorura_Parameters par;
        par.ingroup_split_noise = c.igNoise;
        par.outgroup_split_noise = c.ogNoise;
        const SupportThresholds th = SupportThresholds::For(c.ig, c.og, par);
        EXPECT_EQ((std::array<unsigned, 4>{th.Ig_minSimiInIg, th.Ig_maxSimiInOg, th.Og_minSimiInIg,
                                           th.Og_maxSimiInOg}),
                  c.expected)
            << c.ig << "+" << c.og << " noise " << c.igNoise << "/" << c.ogNoise;
    }
}

// One position, ingroup = taxa 0-3, outgroup = taxa 4-7; the filter is off.
TEST(ComputeSupportingPosForRefSplit, FourAndFourTaxa) {
    struct Case {
        const char* column;
        double igNoise, ogNoise;
        SplitSupPosEnum ig, og;
    };
    const Case cases[] = {
        {"AAAAGGGG", 0.25, 0.25, BiPosForSplit, BiPosForSplit},
        {"AAAAGGGA", 0.25, 0.25, AsymPosForSplit, InhomIgForSplit},
        {"AAAAGGTT", 0.25, 0.25, AsymPosForSplit, NotSupPosForSplit},
        {"AAAAGG??", 0.25, 0.25, NotSupPosForSplit, NotSupPosForSplit},
        {"AAAAGGG?", 0.25, 0.25, AsymPosForSplit, InhomIgForSplit},
        {"AAAAGGGA", 0, 0, NotSupPosForSplit, NotSupPosForSplit},
        {"AAAAGGGG", 0, 0, BiPosForSplit, BiPosForSplit},
        {"AAAAGGG?", 0, 0, NotSupPosForSplit, NotSupPosForSplit},
        {"AAA?GGGG", 0, 0, NotSupPosForSplit, NotSupPosForSplit},
        // Noise 1 in the group: letters on part of a side qualify as inhomogeneous.
        {"AACCGGGG", 1, 0.25, InhomIgForSplit, AsymPosForSplit},
        // A gap is a letter of its own in gap mode NewState.
        {"AAAA----", 0.25, 0.25, BiPosForSplit, BiPosForSplit},
    };
    for (const Case& c : cases) {
        TestAnalysis a(FromColumns({c.column}));
        a.SetVoruraParameters(c.igNoise, c.ogNoise, 1, 1);
        const Evaluation e = EvaluateBoth(a, INGROUP_0123);
        EXPECT_EQ(e.ig[0], c.ig) << c.column << " noise " << c.igNoise;
        EXPECT_EQ(e.og[0], c.og) << c.column << " noise " << c.igNoise;
        const unsigned igCount = c.ig != NotSupPosForSplit;
        const unsigned ogCount = c.og != NotSupPosForSplit;
        EXPECT_EQ(e.record.SupPosTotal, igCount || ogCount) << c.column;
        EXPECT_EQ(e.record.Ig_SupNumbers[SupPos_Index], igCount) << c.column;
        EXPECT_EQ(e.record.Og_SupNumbers[SupPos_Index], ogCount) << c.column;
        EXPECT_EQ(e.record.Ig_SupNumbers[c.ig], igCount) << c.column;
        EXPECT_EQ(e.record.Og_SupNumbers[c.og], ogCount) << c.column;
    }
}

TEST(ComputeSupportingPosForRefSplit, GapsAreMissingInGapModeMissing) {
    TestAnalysis a(FromColumns({"AAAA--GG"}), GapMode::missing);
    a.SetVoruraParameters(0.25, 0.25, 1, 1);
    const Evaluation e = EvaluateBoth(a, INGROUP_0123);
    // Two outgroup taxa without data are more than the one tolerated.
    EXPECT_EQ(e.ig[0], NotSupPosForSplit);
    EXPECT_EQ(e.og[0], NotSupPosForSplit);
}

TEST(ComputeSupportingPosForRefSplit, CountsAddUpOverPositions) {
    TestAnalysis a(FromColumns({"AAAAGGGG", "AAAAGGGA", "AAAAGGTT", "CCCCCCCC", "AAAAGGG?"}));
    a.SetVoruraParameters(0.25, 0.25, 1, 1);
    const Evaluation e = EvaluateBoth(a, INGROUP_0123);
    EXPECT_EQ(Counts(e.record), (std::array<unsigned, 9>{4, 4, 1, 3, 0, 3, 1, 0, 2}));
}

TEST(ComputeSupportingPosForRefSplit, FilterOffWithBothLimitsOne) {
    TestAnalysis a(FromColumns({"AAAAGGGA", "AAAACCCA", "AAAAGGGA", "AAAATTTA"}));
    for (const unsigned method : {0u, 1u}) {
        a.SetVoruraParameters(0.25, 0.25, 1, 1, method);
        const Evaluation e = EvaluateBoth(a, INGROUP_0123);
        for (unsigned p = 0; p < 4; ++p) {
            EXPECT_EQ(e.ig[p], AsymPosForSplit);
            EXPECT_EQ(e.og[p], InhomIgForSplit);
        }
    }
}

/**
 * 10 positions support the ingroup 0-3: 10 - k binary ones (AAAA/GGGG) and k at which
 * ingroup taxon 3 shares the outgroup's letter (AAAC/CCCG, inhomogeneous for the ingroup).
 * Taxon 3 matches the outgroup's consensus, and outgroup taxa 4-6, at those k positions.
 */
std::vector<std::string> SimilarityAlignment(unsigned k) {
    std::vector<std::string> columns(10 - k, "AAAAGGGG");
    columns.insert(columns.end(), k, "AAACCCCG");
    return FromColumns(columns);
}

TEST(ComputeSupportingPosForRefSplit, SequenceSimilarityFilter) {
    struct Case {
        unsigned k;
        unsigned method;
        bool igWithdrawn;
        bool ogWithdrawn;
    };
    const Case cases[] = {
        // 3 matches of 10 exceed 0.25 * 10 = 2.5; 2 do not.
        {3, CVorura_Parameters::seqSimilarityMethod_consensus, true, false},
        {2, CVorura_Parameters::seqSimilarityMethod_consensus, false, false},
        // Pairwise: taxon 3 and taxa 4-6 also match at the outgroup's k positions, and the
        // pairwise method takes MaxSimIgToOg for the outgroup positions too.
        {3, CVorura_Parameters::seqSimilarityMethod_pairwise, true, true},
        {2, CVorura_Parameters::seqSimilarityMethod_pairwise, false, false},
    };
    for (const Case& c : cases) {
        TestAnalysis a(SimilarityAlignment(c.k));
        a.SetVoruraParameters(0.25, 0.25, 0.25, 1, c.method);
        const Evaluation e = EvaluateBoth(a, INGROUP_0123);
        for (unsigned p = 0; p < 10; ++p) {
            const bool similar = p >= 10 - c.k;
            EXPECT_EQ(e.ig[p], similar
                                   ? (c.igWithdrawn ? SupStatusRemovedBySeqSim : InhomIgForSplit)
                                   : BiPosForSplit)
                << "k " << c.k << " method " << c.method << " position " << p;
            EXPECT_EQ(e.og[p], similar
                                   ? (c.ogWithdrawn ? SupStatusRemovedBySeqSim : InhomIgForSplit)
                                   : BiPosForSplit)
                << "k " << c.k << " method " << c.method << " position " << p;
        }
        // Withdrawn positions count nowhere; a position withdrawn on both sides leaves the total.
        const unsigned igKept = c.igWithdrawn ? 10 - c.k : 10;
        const unsigned ogKept = c.ogWithdrawn ? 10 - c.k : 10;
        EXPECT_EQ(e.record.Ig_SupNumbers[SupPos_Index], igKept);
        EXPECT_EQ(e.record.Og_SupNumbers[SupPos_Index], ogKept);
        EXPECT_EQ(e.record.SupPosTotal, std::max(igKept, ogKept));
    }
}

TEST(ComputeSupportingPosForRefSplit, SecondLimitOfTheConsensusMethod) {
    // MaxSimOgToIg limits the ingroup taxa against the outgroup consensus on the outgroup's
    // positions: taxon 3 carries the outgroup letter C at 3 of the 10 outgroup positions.
    TestAnalysis a(SimilarityAlignment(3));
    a.SetVoruraParameters(0.25, 0.25, 1, 0.25);
    const Evaluation e = EvaluateBoth(a, INGROUP_0123);
    for (unsigned p = 0; p < 10; ++p) {
        EXPECT_EQ(e.ig[p], p >= 7 ? InhomIgForSplit : BiPosForSplit);
        EXPECT_EQ(e.og[p], p >= 7 ? SupStatusRemovedBySeqSim : BiPosForSplit);
    }
}

/// A random alignment of @p numTaxa rows and @p numPos columns over few letters, with gaps
/// and missing data at the given rates.
std::vector<std::string> RandomAlignment(std::mt19937& rng, unsigned numTaxa, unsigned numPos,
                                         unsigned letters, double gaps, double missing) {
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<std::string> rows(numTaxa, std::string(numPos, 'A'));
    // Columns start from a tree-like pattern of two letters, so that well-supported splits
    // occur, and get noise on top.
    for (unsigned p = 0; p < numPos; ++p) {
        const unsigned cut = 1 + rng() % std::max(1u, numTaxa - 1);
        for (unsigned t = 0; t < numTaxa; ++t) {
            char c = "ACGT"[(t < cut ? 0 : 1)];
            if (u(rng) < 0.2) c = "ACGT"[rng() % letters];
            const double x = u(rng);
            if (x < gaps)
                c = '-';
            else if (x < gaps + missing)
                c = '?';
            rows[t][p] = c;
        }
    }
    return rows;
}

TEST(CSupportKernel, AgreesWithTheReferenceOnRandomAlignments) {
    std::mt19937 rng(20260101);
    std::uniform_real_distribution<double> u(0, 1);
    const double noises[] = {0, 0.1, 0.2, 0.25, 1.0 / 3, 0.5, 0.75, 1};
    const double limits[] = {0, 0.1, 0.25, 0.5, 0.9, 1};
    for (unsigned round = 0; round < 120; ++round) {
        // Mostly small alignments, some with more than one, two and three words of taxa.
        const unsigned numTaxa = round % 20 == 19  ? 60 + rng() % 197
                                 : round % 10 == 9 ? 63 + rng() % 4
                                                   : 3 + rng() % 12;
        const unsigned numPos = 1 + rng() % 40;
        const unsigned gapMode = rng() % 2;
        const std::vector<std::string> rows =
            RandomAlignment(rng, numTaxa, numPos, 2 + rng() % 3, 0.1 * u(rng), 0.15 * u(rng));
        const double threshold = u(rng);
        TestAnalysis a(rows, gapMode ? GapMode::missing : GapMode::newState, threshold);
        a.SetVoruraParameters(noises[rng() % 8], noises[rng() % 8], limits[rng() % 6],
                              limits[rng() % 6], rng() % 2);
        std::vector<Set> splits;
        if (numTaxa <= 10) {
            // Every set of taxa, the empty and the full one included, in both orientations.
            for (unsigned long bits = 0; bits < (1ul << numTaxa); ++bits) splits.emplace_back(bits);
        } else {
            for (unsigned k = 0; k < 40; ++k) {
                Set s;
                for (unsigned t = 0; t < numTaxa; ++t)
                    if (u(rng) < (k % 4 == 0 ? 0.1 : 0.5)) s.set(t);
                splits.push_back(s);
            }
            // The occurring splits, which are the ones that get support.
            const CSplitsMap& map = GetSplits(a.Analysis())->getSplitsMap();
            for (CSplitsMap::index_type e = 0; e < map.size(); ++e)
                splits.push_back(map.GetSplit(e));
        }
        for (const Set& s : splits) {
            EvaluateBoth(a, s);
            if (testing::Test::HasFailure()) {
                ADD_FAILURE() << "round " << round << ", " << numTaxa << " taxa, " << numPos
                              << " positions, gap mode " << gapMode;
                return;
            }
        }
    }
}

/**
 * Columns whose minority letter sets have skewed sizes: mostly one to three taxa, some near
 * half of the taxa, drawn around a few fixed groups so that some splits get much support;
 * the majority letter covers the rest. Missing data at the rate @p missing.
 */
std::vector<std::string> SkewedAlignment(std::mt19937& rng, unsigned numTaxa, unsigned numPos,
                                         double missing) {
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<unsigned> groupStart;
    for (unsigned g = 0; g < 4; ++g) groupStart.push_back(rng() % numTaxa);
    std::vector<std::string> rows(numTaxa, std::string(numPos, 'A'));
    for (unsigned p = 0; p < numPos; ++p) {
        const double x = u(rng);
        const unsigned size = x < 0.6   ? 1 + rng() % 3
                              : x < 0.9 ? 4 + rng() % std::max(1u, numTaxa / 8)
                                        : numTaxa / 3 + rng() % std::max(1u, numTaxa / 6);
        const unsigned start = rng() % 3 == 0 ? groupStart[rng() % 4] : rng() % numTaxa;
        const char minor = "CGT"[rng() % 3];
        for (unsigned k = 0; k < size; ++k) rows[(start + k) % numTaxa][p] = minor;
        for (unsigned t = 0; t < numTaxa; ++t) {
            if (u(rng) < 0.03) rows[t][p] = "ACGT"[rng() % 4];
            if (u(rng) < missing) rows[t][p] = '?';
        }
    }
    return rows;
}

TEST(CSupportKernel, BatchesOfManySplitsOfSkewedSizesAgreeWithTheReference) {
    struct Case {
        unsigned numTaxa, numPos;
        double missing;
        double igNoise, ogNoise, simIgToOg, simOgToIg;
        unsigned method;
    };
    const Case cases[] = {
        {256, 600, 0, 0.25, 0.25, 0.25, 0.25, CVorura_Parameters::seqSimilarityMethod_consensus},
        {200, 400, 0.02, 0.25, 0.25, 0.25, 0.25, CVorura_Parameters::seqSimilarityMethod_consensus},
        {130, 400, 0.01, 0.5, 0.1, 0.1, 0.5, CVorura_Parameters::seqSimilarityMethod_consensus},
        {70, 500, 0.03, 0.1, 0.5, 1, 1, CVorura_Parameters::seqSimilarityMethod_consensus},
        {60, 200, 0.02, 0.25, 0.25, 0.3, 1, CVorura_Parameters::seqSimilarityMethod_pairwise},
        // Much missing data: many positions lack letters for part of a side.
        {120, 300, 0.3, 0.25, 0.25, 0.25, 0.25, CVorura_Parameters::seqSimilarityMethod_consensus},
        // Noise of one half: the letter that sets a status may cover only half of its group,
        // so that the group's consensus must be counted.
        {90, 400, 0.05, 0.5, 0.5, 0.25, 0.1, CVorura_Parameters::seqSimilarityMethod_consensus},
    };
    std::vector<const SupportSimd*> loops{&SupportSimd::Portable()};
    if (SupportSimd::Avx2()) loops.push_back(SupportSimd::Avx2());
    std::mt19937 rng(17);
    bool severalChunks = false;
    for (const Case& c : cases) {
        TestAnalysis a(SkewedAlignment(rng, c.numTaxa, c.numPos, c.missing));
        a.SetVoruraParameters(c.igNoise, c.ogNoise, c.simIgToOg, c.simOgToIg, c.method);
        const SupportParameters par = a.Vorura().CurrentParameters();
        const TaxonSet taxa = a.Analysis().GetTaxonMask();
        const CSplitsMap& map = GetSplits(a.Analysis())->getSplitsMap();
        std::vector<unsigned> entriesOfSize(c.numTaxa + 1, 0);
        for (CSplitsMap::index_type e = 0; e < map.size(); ++e)
            ++entriesOfSize[map.GetSplitSize(e)];
        severalChunks |=
            *std::max_element(entriesOfSize.begin(), entriesOfSize.end()) > SupportIndex::LANES;
        std::vector<Set> splits;
        for (CSplitsMap::index_type e = 0; e < map.size(); ++e) splits.push_back(map.GetSplit(e));
        std::vector<Record> expected(splits.size(), Record(nullptr));
        std::vector<SplitSupPosEnum> ig(c.numPos), og(c.numPos);
        for (std::size_t i = 0; i < splits.size(); ++i)
            ComputeSupportingPos_reference(a.Data(), par, splits[i], splits[i].Complement(taxa),
                                           &expected[i], ig.data(), og.data());
        const SupportIndex index(a.Data());
        // Tiny bounds send splits with many hits through the evaluation on their own and
        // large sides through the filter in blocks.
        std::vector<std::pair<const SupportSimd*, SupportKernelBounds>> kernels;
        for (const SupportSimd* simd : loops) kernels.push_back({simd, {}});
        kernels.push_back({loops.back(), {200, 7}});
        for (const auto& [simd, bounds] : kernels) {
            CSupportKernel kernel(a.Data(), index, *simd, bounds);
            std::vector<Record> records(splits.size(), Record(nullptr));
            std::vector<SupportTask> tasks;
            for (std::size_t i = 0; i < splits.size(); ++i)
                tasks.push_back({&splits[i], &records[i]});
            kernel.EvaluateBatch(par, tasks);

            std::size_t differ = 0;
            for (std::size_t i = 0; i < splits.size(); ++i)
                differ += Counts(records[i]) != Counts(expected[i]);
            EXPECT_EQ(differ, 0u) << simd->name << " loops, " << c.numTaxa << " taxa, "
                                  << splits.size() << " splits";
            // The statuses left by the batch are those of its last split.
            std::vector<SplitSupPosEnum> kig(c.numPos), kog(c.numPos);
            kernel.CopyStatuses(kig.data(), kog.data());
            Record last(nullptr);
            ComputeSupportingPos_reference(a.Data(), par, splits.back(),
                                           splits.back().Complement(taxa), &last, ig.data(),
                                           og.data());
            EXPECT_EQ(kig, ig) << simd->name;
            EXPECT_EQ(kog, og) << simd->name;
        }
    }
    EXPECT_TRUE(severalChunks) << "no size with entries in more than one chunk";
}

} // namespace
} // namespace loxa::engine
