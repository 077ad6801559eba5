#ifndef LOXA_ENGINE_BOOTSTRAP_ANALYSIS_BOOTSTRAP_H
#define LOXA_ENGINE_BOOTSTRAP_ANALYSIS_BOOTSTRAP_H

/**
 * @file
 * @brief The bootstrap of split support: freezing the splits of a multi-split analysis,
 * analysing replicate data sets, and the resampled replicates of the non-parametric
 * bootstrap.
 */

#include <functional>
#include <memory>
#include <vector>

#include "engine/bootstrap/cvorura_bootstrap.h"
#include "engine/bootstrap/replicate_weights.h"
#include "engine/core/canalysis.h"
#include "engine/support/parameters_printmultisplits.h"
#include "engine/util/random_functions.h"

namespace loxa::engine {

/**
 * @brief Freezes the splits of the multi-split analysis of @p analysis that its split support
 * table would show with @p param_pr (nbest, minTaxaInIgOrOg), in the table's order, with room
 * for @p numReps replicates each.
 *
 * The results are sorted by @p param_pr's sort_flag first, and keep that order. Without split
 * support or without multi-split results the analysis says so and there is no container.
 */
std::unique_ptr<CVorura_Bootstrap> Vorura_InitBootstrap(CAnalysis& analysis,
                                                        const parameters_printMultiSplits& param_pr,
                                                        unsigned numReps);

/**
 * @brief Analyses @p replicate, a data set of the container's number of taxa whose k-th taxon
 * stands for the k-th taxon of the original analysis, as one replicate: its splits are
 * computed (with their warnings), every frozen split is evaluated on it with its split-support
 * parameters, on @p numThreads threads (0: every processor available), and the counts recorded.
 */
void Vorura_DoBootstrap(CAnalysis& replicate, CVorura_Bootstrap& container,
                        unsigned numThreads = 0);

/**
 * @brief The replicate of @p original made of the columns @p sources (column indices, in
 * their order), as an analysis object: the same taxa in the same rows, the same symbols and
 * parameters, and the original position numbers of @p original's positions in order.
 */
std::unique_ptr<CAnalysis> MakeResampledReplicate(const CAnalysis& original,
                                                  const std::vector<unsigned>& sources);

/// How the replicates of the non-parametric bootstrap are analysed; the counts are the same.
enum class BootstrapMethod {
    /// Counted from the original columns, weighted by how often each was drawn.
    weighted,
    /// Each replicate built as an alignment and analysed like any data set.
    literal
};

/// How far a bootstrap has come.
struct BootstrapProgress {
    /// The replicates done (in the weighted method, the share of the work done, in
    /// replicates).
    unsigned done = 0;
    /// The replicates of the bootstrap; 0 when they are not known in advance.
    unsigned total = 0;
    /// The share of the work done, 0 to 1.
    double fraction = 0;
};

/// How the non-parametric bootstrap runs; none of it changes the results.
struct BootstrapRunOptions {
    /// 0: every processor available to the process.
    unsigned numThreads = 0;
    BootstrapMethod method = BootstrapMethod::weighted;
    /// Called on the calling thread as the work goes on.
    std::function<void(const BootstrapProgress&)> progress;
    /// The most bytes the replicates' column weights may take at a time; the replicates
    /// are analysed in batches that fit.
    std::size_t weightBudget = std::size_t{256} << 20;
};

/**
 * @brief The non-parametric bootstrap: @p numReplicates replicates resampled from the
 * positions of @p original with @p random, each analysed and recorded in @p container.
 *
 * For each replicate in turn, one column is drawn for each of its positions, uniformly from
 * all positions of @p original (ReplicateWeights::Draw()). The progress line is printed as the
 * work goes on, with one mark per twentieth of the replicates (one per replicate below 20),
 * and each replicate's warnings about positions without letters. The same generator state
 * gives the same records and messages with either method and any number of threads.
 * Replicates of an @p original without positions cannot be drawn: an InternalError (the
 * command refuses such a bootstrap first).
 */
void RunNonParametricBootstrap(CAnalysis& original, CVorura_Bootstrap& container,
                               RandomGenerator& random, unsigned numReplicates,
                               const BootstrapRunOptions& options = {});

} // namespace loxa::engine

#endif
