/**
 * @file
 * @brief Time of the tree entropies (the work of ComputeTreeEntropies) for many trees on a
 * simulated DNA alignment held in memory, against the literal computation.
 *
 * The alignment is simulated with the loxa_simulator library along a random tree and recoded
 * into an analysis object. The trees are that tree and random trees on the same taxa, written
 * as Newick with branch lengths. The program times reading and resolving the descriptions,
 * then the entropies of all trees, unrooted and rooted, on all hardware threads and on one
 * thread (medians of the runs). The literal computation (TreeEntropy_reference, every side of
 * every clade counted from its taxa) is run on an evenly spread sample of the trees, its time
 * extrapolated to all, and its sums compared bit for bit with the engine's. Finally the
 * sorted table is written into a string, as the print command would write it to a file.
 *
 *   loxa_entropy_bench [--taxa N] [--sites N] [--trees N] [--scale X] [--gaps X]
 *                      [--missing X] [--seed N] [--runs N] [--threads N] [--reference N]
 */

#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_tools.h"
#include "bench/simulate/newick_tree.h"
#include "bench/simulate/random_source.h"
#include "bench/simulate/simulator.h"
#include "bench/vorura/simulated_analysis.h"
#include "engine/entropy/cminentropy.h"
#include "engine/entropy/ctrees.h"
#include "engine/entropy/entropy_reference.h"
#include "engine/util/cworkerpool.h"

namespace {

using namespace loxa::bench;
using loxa::engine::CMinEntropy;
using loxa::engine::CTrees;
using loxa::engine::TreeRooting;

struct Options {
    SimulationOptions sim;
    unsigned trees = 1000;
    unsigned runs = 3;
    unsigned threads = 0;
    /// Trees the literal computation scores, evenly spread.
    unsigned reference = 10;
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    o.sim.taxa = 128;
    o.sim.sites = 10000;
    o.sim.scale = 0.5;
    o.sim.gapRate = 0.02;
    o.sim.missingRate = 0.01;
    ReadOptions(argc, argv, [&o](const std::string& opt, const char* v) {
        if (ReadSimulationOption(opt, v, o.sim)) return true;
        if (opt == "--trees")
            o.trees = std::max(1u, Value<unsigned>(opt, v));
        else if (opt == "--runs")
            o.runs = std::max(1u, Value<unsigned>(opt, v));
        else if (opt == "--threads")
            o.threads = Value<unsigned>(opt, v);
        else if (opt == "--reference")
            o.reference = Value<unsigned>(opt, v);
        else
            return false;
        return true;
    });
    return o;
}

/// The trees of the benchmark: the true tree, then random trees on its taxa.
std::unique_ptr<CTrees> MakeTrees(const SimulatedAlignment& sim,
                                  const std::vector<std::string>& descriptions) {
    std::vector<int> rows;
    for (unsigned t = 0; t < sim.labels.size(); ++t) rows.push_back(static_cast<int>(t));
    auto trees = std::make_unique<CTrees>(loxa::engine::CTreeTaxa(sim.labels, rows, {}));
    trees->ReserveTreeSpace(static_cast<unsigned>(descriptions.size()));
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        trees->AddTree("tree" + std::to_string(i + 1), descriptions[i]);
    return trees;
}

/// The median time of @p runs computations of @p entropy read as @p rooting.
double TimeEntropies(CMinEntropy& entropy, TreeRooting rooting, unsigned runs) {
    std::vector<double> times;
    for (unsigned r = 0; r < runs; ++r) {
        const Clock::time_point start = Clock::now();
        entropy.ComputeTreeEntropies(rooting);
        times.push_back(Seconds(start));
    }
    return Median(times);
}

int Run(const Options& o) {
    std::cout << std::unitbuf << std::fixed << std::setprecision(3);
    const SimulatedAlignment sim = SimulateAlignment(o.sim);
    SimulatedAnalysis simulated(sim);
    std::vector<std::string> descriptions{sim.tree};
    RandomSource rng(o.sim.seed + 1);
    while (descriptions.size() < o.trees)
        descriptions.push_back(NewickTree::Random(o.sim.taxa, 0.1, rng).ToNewick());
    std::cout << "taxa " << o.sim.taxa << ", sites " << o.sim.sites << ", trees " << o.trees
              << ", scale " << o.sim.scale << ", seed " << o.sim.seed << "\n";

    std::vector<double> buildTimes;
    for (unsigned r = 0; r < o.runs; ++r) {
        const auto fresh = MakeTrees(sim, descriptions);
        const Clock::time_point start = Clock::now();
        fresh->BuildTrees();
        buildTimes.push_back(Seconds(start));
    }
    std::cout << "reading and resolving the trees, median of " << o.runs << ": "
              << Median(buildTimes) << " s\n";

    const unsigned threads = loxa::engine::CWorkerPool::WorkersFor(o.threads);
    const auto trees = MakeTrees(sim, descriptions);
    trees->BuildTrees();
    const auto alignment = loxa::engine::MakeEntropyAlignment(simulated.Analysis());
    CMinEntropy all(alignment, *trees, threads);
    CMinEntropy one(alignment, *trees, 1);
    for (const TreeRooting rooting : {TreeRooting::unrooted, TreeRooting::rooted}) {
        const double tAll = TimeEntropies(all, rooting, o.runs);
        const double tOne = threads == 1 ? tAll : TimeEntropies(one, rooting, o.runs);
        const char* name = rooting == TreeRooting::unrooted ? "unrooted" : "rooted";
        std::cout << name << " entropies, median of " << o.runs << ": " << tAll << " s on "
                  << threads << " threads, " << tOne << " s on 1 thread\n";

        const unsigned sample = std::min(o.reference, o.trees);
        if (sample == 0) continue;
        std::size_t differ = 0;
        const Clock::time_point start = Clock::now();
        for (unsigned k = 0; k < sample; ++k) {
            const unsigned i = k * o.trees / sample;
            const loxa::engine::CTree& tree = trees->GetTree(i);
            const double literal = loxa::engine::TreeEntropy_reference(
                alignment, tree, loxa::engine::PlanScoring(tree, rooting));
            differ += literal != all.GetEntropies()[i].second;
        }
        const double tRef = Seconds(start) * o.trees / sample;
        std::cout << "  literal computation, " << sample << " of " << o.trees
                  << " trees, extrapolated to all: " << tRef << " s on 1 thread; speed-up "
                  << std::setprecision(1) << tRef / tOne << " on 1 thread, " << tRef / tAll
                  << " on " << threads << " threads" << std::setprecision(3) << "\n"
                  << "  sums that differ from the literal ones: " << differ << "\n";
        if (differ) return 1;
    }

    const Clock::time_point start = Clock::now();
    std::ostringstream table;
    all.PrintTreeEntropies(table, true, ~0u, true);
    const double tPrint = Seconds(start);
    const std::string text = table.str();
    const std::size_t first = text.find("\n1 ") + 1;
    std::cout << "sorted table to a string: " << tPrint << " s, " << text.size()
              << " bytes; lowest: " << text.substr(first, text.find('\n', first) - first) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return loxa::bench::BenchMain("loxa_entropy_bench", argc, argv, ParseOptions, Run);
}
