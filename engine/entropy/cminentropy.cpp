/*
 * Scores every tree against the alignment and prints the entropies. ComputeTreeEntropies builds
 * the trees, plans the sides of each and gathers warnings; ScoreTrees then cuts the work into
 * tasks, each a range of one tree's sides, and gives every worker a kernel of its own. Tasks of
 * one tree write to separate ranges of a shared sums vector, from which the tree's total is formed
 * last. A sorted print reorders the stored entropies.
 */
#include "engine/entropy/cminentropy.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <ios>

#include "engine/entropy/ctrees.h"
#include "engine/util/cworkerpool.h"
#include "engine/util/progress.h"

namespace loxa::engine {

namespace {

/// Trees warned about one by one; the rest are counted in one line.
constexpr unsigned MAX_TREE_WARNINGS = 5;
/// The fewest sides a thread scores of a tree whose sides are shared out.
constexpr std::size_t MIN_SHARE = 16;

/// Why @p plan scores @p tree on less than a fully resolved tree of all taxa; empty when it
/// does not.
std::string Shortfall(const CTree& tree, unsigned treeNum, const ScoringPlan& plan,
                      unsigned numTaxa) {
    const unsigned named = tree.GetTaxa().count();
    const bool fewerClades = plan.numClades < plan.fullClades;
    // Both tests are needed: a tree can be fully resolved among the taxa it names and still leave
    // out some of the analysis.
    if (!fewerClades && named == numTaxa) return {};
    std::string w =
        "Warning: Tree " + std::to_string(treeNum + 1) + " (\"" + tree.GetName() + "\")";
    if (named < numTaxa)
        w += " names " + std::to_string(named) + " of the " + std::to_string(numTaxa) +
             " taxa of the analysis; its clades are taken among the taxa it names.";
    if (fewerClades) {
        // A new subject is needed only when the sentence about unnamed taxa came first; otherwise
        // this continues the opening words.
        w += named < numTaxa ? " It" : "";
        w += " has only " + std::to_string(plan.numClades) + " of the " +
             std::to_string(plan.fullClades) + " clades of a fully resolved " +
             (plan.unrooted ? "unrooted" : "rooted") + " tree of " + std::to_string(named) +
             " taxa; it is scored on the clades it has.";
        if (!plan.unrooted && tree.GetNumRootSubtrees() >= 3)
            w += " Its root has " + std::to_string(tree.GetNumRootSubtrees()) +
                 " subtrees: unrooted trees are scored with TreesAre=Unrooted.";
    }
    return w;
}

} // namespace

// The terms take numTaxa from the member, as the parameter has been moved from by then; this
// relies on alignment being declared before terms.
CMinEntropy::CMinEntropy(EntropyAlignment param_alignment, CTrees& param_trees, unsigned numThreads)
    : alignment(std::move(param_alignment)), trees(param_trees), terms(alignment.numTaxa),
      numWorkers(CWorkerPool::WorkersFor(numThreads)) {}

// Defined here because deleting the pool needs the complete CWorkerPool, which the header only
// declares.
CMinEntropy::~CMinEntropy() = default;

std::vector<std::string> CMinEntropy::ComputeTreeEntropies(TreeRooting rooting,
                                                           Progress* progress) {
    // Reset before anything that can throw, so that a failure leaves no entropies and
    // AreComputed() false.
    entropies.clear();
    computed = false;
    trees.BuildTrees();

    std::vector<ScoringPlan> plans;
    std::vector<std::string> warnings;
    unsigned unwarned = 0;
    for (unsigned i = 0; i < trees.GetNumTrees(); ++i) {
        plans.push_back(PlanScoring(trees.GetTree(i), rooting));
        std::string w = Shortfall(trees.GetTree(i), i, plans.back(), alignment.numTaxa);
        if (w.empty()) continue;
        if (warnings.size() < MAX_TREE_WARNINGS)
            warnings.push_back(std::move(w));
        else
            ++unwarned;
    }
    // With 8 such trees, the first 5 have lines of their own and this line counts the other 3.
    if (unwarned) {
        const bool one = unwarned == 1;
        warnings.push_back("Warning: " + std::to_string(unwarned) +
                           (one ? " further tree" : " further trees") +
                           " with fewer clades than a fully resolved tree or without every "
                           "taxon of the analysis " +
                           (one ? "is scored on what it has." : "are scored on what they have."));
    }
    ScoreTrees(plans, progress);
    computed = true;
    return warnings;
}

void CMinEntropy::ScoreTrees(const std::vector<ScoringPlan>& plans, Progress* progress) {
    const std::size_t numTrees = plans.size();
    // With fewer trees than threads the sides of a tree are shared out; each share counts
    // the whole tree again, which pays while it holds enough sides.
    std::size_t shares = numTrees ? std::max<std::size_t>(1, numWorkers / numTrees) : 1;
    // One share count serves all trees, so that a task number splits into tree and share by
    // division. With 12 workers and 4 trees it starts at 3; a plan of 40 sides lowers it to 40 /
    // 16 = 2.
    for (const ScoringPlan& plan : plans)
        shares = std::min(shares, std::max<std::size_t>(1, plan.sides.size() / MIN_SHARE));
    const std::size_t tasks = numTrees * shares;
    std::vector<std::vector<double>> sums(numTrees);
    // Sized before the tasks start, since several of them may write to the same vector and it must
    // not grow under them.
    for (std::size_t i = 0; i < numTrees; ++i) sums[i].resize(plans[i].sides.size());
    std::vector<unsigned> fours(tasks);
    // No more workers than tasks; without trees there are 0 tasks and the lower bound still gives
    // 1, which takes the path without a pool.
    const auto workers = static_cast<unsigned>(std::clamp<std::size_t>(tasks, 1, numWorkers));
    while (kernels.size() < workers) kernels.emplace_back(alignment, terms);
    // Every task scores every position once: the work is counted in positions scored.
    std::atomic<std::uint64_t> scored{0};
    std::function<void(unsigned)> positionsDone;
    if (progress) {
        progress->SetTotal(std::uint64_t{tasks} * alignment.numPos);
        positionsDone = [&](unsigned len) { progress->Update(scored += len); };
    }
    const auto score = [&](std::size_t begin, std::size_t end, unsigned worker) {
        for (std::size_t task = begin; task < end; ++task) {
            // Tasks are numbered tree by tree: with 2 shares, task 5 is share 1 of tree 2.
            const std::size_t i = task / shares;
            const std::size_t share = task % shares;
            const std::size_t numSides = plans[i].sides.size();
            // Neighbouring shares meet without gap or overlap: 41 sides in 2 shares give [0, 20)
            // and [20, 41).
            fours[task] = kernels[worker].SumSides(
                trees.GetTree(static_cast<unsigned>(i)).GetTopology(), plans[i],
                share * numSides / shares, (share + 1) * numSides / shares, sums[i], positionsDone);
        }
    };
    if (workers == 1) {
        score(0, tasks, 0);
    } else {
        // The pool is kept for later computations and replaced only when the number of workers
        // differs.
        if (!pool || pool->GetNumWorkers() != workers)
            pool = std::make_unique<CWorkerPool>(workers);
        pool->ParallelFor(tasks, 1, score);
    }
    entropies.resize(numTrees);
    for (std::size_t i = 0; i < numTrees; ++i) {
        unsigned treeFours = 0;
        // Each task has its own counter, so the shares of a tree are added up here.
        for (std::size_t share = 0; share < shares; ++share) treeFours += fours[i * shares + share];
        entropies[i] = {static_cast<unsigned>(i),
                        CEntropyKernel::Total(plans[i], sums[i], treeFours)};
    }
}

void CMinEntropy::PrintTreeEntropies(std::ostream& os, bool sorted, unsigned prNum,
                                     bool withNames) {
    // The stream belongs to the caller, so its format is put back at the end. With floatfield
    // cleared, the precision means significant digits.
    const std::ios_base::fmtflags flags = os.flags();
    const std::streamsize precision = os.precision(6);
    os.unsetf(std::ios_base::floatfield);
    os << " Correction " << CORRECTION1 << " " << CORRECTION2 << '\n'
       << " Correction for four splits positions: " << CORRECTION_SPECIALFOURSPLITSPOSITIONS
       << '\n';
    if (sorted) std::stable_sort(entropies.begin(), entropies.end(), less_treenumEntropyPair);
    const std::size_t n = std::min<std::size_t>(prNum, entropies.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The first number is the place in the present order, the second the tree's own number
        // counted from 1.
        os << i + 1 << " Tree: " << entropies[i].first + 1 << "  " << entropies[i].second;
        if (withNames) os << "  " << trees.GetTree(entropies[i].first).GetName();
        os << '\n';
    }
    os.precision(precision);
    os.flags(flags);
}

} // namespace loxa::engine
