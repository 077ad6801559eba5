#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/simulate/newick_tree.h"
#include "bench/simulate/random_source.h"
#include "bench/simulate/simulator.h"
#include "bench/vorura/simulated_analysis.h"
#include "engine/entropy/cminentropy.h"
#include "engine/entropy/ctrees.h"

namespace loxa::bench {
namespace {

using engine::TreeRooting;

/// @p tree as Newick with the subtrees below the nodes @p a and @p b exchanged.
std::string Swapped(const NewickTree& tree, int a, int b, int node = -1) {
    if (node < 0) node = tree.Root();
    if (node == a || node == b) node = node == a ? b : a;
    const NewickTree::Node& n = tree.Nodes()[node];
    if (n.children.empty()) return QuotedLabel(n.label);
    std::string text = "(";
    for (const int c : n.children) text += (text.size() > 1 ? "," : "") + Swapped(tree, a, b, c);
    return text + ")";
}

/// Two inner nodes of @p tree whose children are leaves and whose parents differ: swapping
/// them moves two pairs of taxa to other places of the tree.
std::pair<int, int> TwoCherries(const NewickTree& tree) {
    std::vector<int> cherries;
    for (const int v : tree.Preorder()) {
        const NewickTree::Node& n = tree.Nodes()[v];
        if (n.children.empty() || v == tree.Root()) continue;
        bool leaves = true;
        for (const int c : n.children) leaves = leaves && tree.Nodes()[c].children.empty();
        if (leaves) cherries.push_back(v);
    }
    for (std::size_t i = 1; i < cherries.size(); ++i)
        if (tree.Nodes()[cherries[i]].parent != tree.Nodes()[cherries[0]].parent)
            return {cherries[0], cherries[i]};
    return {-1, -1};
}

// On alignments that evolved along a known tree, the true tree has a lower entropy than
// random trees on the same taxa and than the true tree with two of its subtrees swapped.
TEST(TreeEntropyScience, TheTrueTreeHasTheLowestEntropy) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SimulationOptions options;
        options.taxa = 24;
        options.sites = 2000;
        options.gapRate = 0.02;
        options.missingRate = 0.02;
        options.seed = seed;
        const SimulatedAlignment sim = SimulateAlignment(options);
        SimulatedAnalysis analysis(sim);

        std::vector<int> rows;
        for (unsigned t = 0; t < sim.labels.size(); ++t) rows.push_back(static_cast<int>(t));
        engine::CTrees trees(engine::CTreeTaxa(sim.labels, rows, {}));
        const NewickTree truth = NewickTree::Parse(sim.tree);
        trees.AddTree("true", sim.tree);
        const auto [a, b] = TwoCherries(truth);
        ASSERT_GE(a, 0);
        trees.AddTree("swapped", Swapped(truth, a, b));
        RandomSource rng(seed + 100);
        for (unsigned k = 0; k < 20; ++k)
            trees.AddTree("random", NewickTree::Random(options.taxa, 0.1, rng).ToNewick());

        for (const TreeRooting rooting : {TreeRooting::unrooted, TreeRooting::rooted}) {
            engine::CMinEntropy entropy(engine::MakeEntropyAlignment(analysis.Analysis()), trees);
            // Trees with three subtrees at the root have a clade less than a rooted tree.
            EXPECT_EQ(entropy.ComputeTreeEntropies(rooting).empty(),
                      rooting == TreeRooting::unrooted);
            const std::vector<engine::TreeEntropy>& e = entropy.GetEntropies();
            for (std::size_t i = 1; i < e.size(); ++i)
                EXPECT_LT(e[0].second, e[i].second) << "seed " << seed << ", tree " << i + 1 << " ("
                                                    << trees.GetTree(i).GetName() << ")";
        }
    }
}

} // namespace
} // namespace loxa::bench
