#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bench/simulate/newick_tree.h"
#include "bench/simulate/simulator.h"
#include "bench/vorura/simulated_analysis.h"
#include "engine/support/analysis_support.h"

namespace loxa::bench {
namespace {

using engine::TaxonSet;
using Set = TaxonSet;

/// The bipartitions with at least two taxa on each side that the branches of @p tree make,
/// each as the side without the last leaf; leaves are numbered in text order.
std::set<std::string> TreeSplits(const NewickTree& tree) {
    const std::vector<int> leaves = tree.Leaves();
    const unsigned n = static_cast<unsigned>(leaves.size());
    std::vector<Set> below(tree.Nodes().size());
    for (unsigned i = 0; i < n; ++i) below[leaves[i]].set(i);
    std::vector<int> order = tree.Preorder();
    std::reverse(order.begin(), order.end());
    std::set<std::string> splits;
    for (const int node : order) {
        for (const int child : tree.Nodes()[node].children) below[node] |= below[child];
        Set side = below[node];
        if (side.test(n - 1)) side = side.Complement(Set::LowBits(n));
        if (side.count() >= 2 && side.count() <= n - 2) splits.insert(side.ToString(n));
    }
    return splits;
}

/// The splits with both sides of at least two taxa, best supported first, each as the side
/// without the last taxon.
std::vector<std::string> RankedSplits(engine::CVorura& vorura, unsigned numTaxa) {
    engine::parameters_evolvesearch es;
    vorura.MultiSplits_DetSupPos(engine::SplitSelection::occurring, es);
    engine::parameters_printMultiSplits pr;
    pr.sort_flag = 2;
    vorura.sortMultiSplitsAccordingParameter(pr);
    std::vector<std::string> ranked;
    for (const engine::splitSupportingPositionsRecord* r : vorura.GetMultiSplitsRecords()) {
        Set side = *r->GetRefSplit();
        if (side.count() < 2 || side.count() > numTaxa - 2) continue;
        if (side.test(numTaxa - 1)) side = side.Complement(Set::LowBits(numTaxa));
        ranked.push_back(side.ToString(numTaxa));
    }
    return ranked;
}

// On alignments that evolved along a known tree with enough signal (internal branches twice
// as long as the terminal ones, gaps and missing data), the best-supported splits are the
// splits of that tree.
TEST(SplitSupportScience, BestSupportedSplitsAreTheTreesSplits) {
    // Internal branches twice as long as the terminal ones.
    const std::string newick =
        "((((t1:0.05,t2:0.05):0.1,(t3:0.05,t4:0.05):0.1):0.1,((t5:0.05,(t6:0.05,t7:0.05):0.1):0.1"
        ",t8:0.05):0.1):0.1,(((t9:0.05,t10:0.05):0.1,t11:0.05):0.1,((t12:0.05,t13:0.05):0.1,(t14:0."
        "05,(t15:0.05,t16:0.05):0.1):0.1):0.1):0.1);";
    const std::set<std::string> expected = TreeSplits(NewickTree::Parse(newick));
    ASSERT_EQ(expected.size(), 13u);
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SimulationOptions options;
        options.newick = newick;
        options.sites = 3000;
        options.gapRate = 0.02;
        options.missingRate = 0.02;
        options.seed = seed;
        const SimulatedAlignment sim = SimulateAlignment(options);
        // Without noise a position supports only the split it shows: the 13 best splits are
        // the tree's.
        engine::CVorura_Parameters noNoise;
        noNoise.ingroup_split_noise = 0;
        noNoise.outgroup_split_noise = 0;
        SimulatedAnalysis exact(sim, noNoise);
        const std::vector<std::string> strict =
            RankedSplits(*engine::GetVorura(exact.Analysis()), 16);
        ASSERT_GE(strict.size(), 13u);
        EXPECT_EQ(std::set<std::string>(strict.begin(), strict.begin() + 13), expected)
            << "seed " << seed;

        // With the default noise a split one taxon away from two nested clades collects the
        // support of both and may pass the smaller clade; the best are still the tree's, and
        // all of the tree's come early.
        SimulatedAnalysis noisy(sim);
        const std::vector<std::string> ranked =
            RankedSplits(*engine::GetVorura(noisy.Analysis()), 16);
        ASSERT_GE(ranked.size(), 26u);
        for (unsigned i = 0; i < 6; ++i) EXPECT_TRUE(expected.count(ranked[i])) << ranked[i];
        const std::set<std::string> early(ranked.begin(), ranked.begin() + 26);
        for (const std::string& split : expected)
            EXPECT_TRUE(early.count(split)) << split << ", seed " << seed;
    }
}

} // namespace
} // namespace loxa::bench
