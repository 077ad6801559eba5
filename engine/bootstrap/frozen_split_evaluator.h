#ifndef LOXA_ENGINE_BOOTSTRAP_FROZEN_SPLIT_EVALUATOR_H
#define LOXA_ENGINE_BOOTSTRAP_FROZEN_SPLIT_EVALUATOR_H

/**
 * @file
 * @brief The split-support kernels of one alignment, one per worker, for evaluating the frozen
 * splits of a bootstrap on it.
 */

#include <memory>
#include <vector>

#include "engine/bootstrap/cvorura_bootstrap.h"
#include "engine/core/canalysis.h"
#include "engine/support/support_kernel.h"
#include "engine/util/cworkerpool.h"

namespace loxa::engine {

/**
 * @brief Evaluates splits on the alignment of one analysis, on several threads.
 *
 * Each worker of the pool has its own kernel on the shared tables of the alignment. The
 * results of an evaluation do not depend on the number of workers.
 */
class CFrozenSplitEvaluator {
public:
    /**
     * @brief The kernels of @p analysis, whose splits must have been computed (an
     * InternalError otherwise), for @p numThreads workers (0: every processor available).
     */
    CFrozenSplitEvaluator(const CAnalysis& analysis, unsigned numThreads);
    ~CFrozenSplitEvaluator();
    CFrozenSplitEvaluator(const CFrozenSplitEvaluator&) = delete;
    CFrozenSplitEvaluator& operator=(const CFrozenSplitEvaluator&) = delete;

    const SupportData& Data() const { return data; }
    unsigned GetNumWorkers() const { return pool.GetNumWorkers(); }
    CSupportKernel& Kernel(unsigned worker) { return *kernels[worker]; }

    /**
     * @brief Calls @p body for the iterations [0, @p count) in chunks of at most @p chunk,
     * spread over the workers; the calling thread is worker 0.
     */
    void ParallelFor(std::size_t count, std::size_t chunk, const CWorkerPool::Body& body);

    /// The counts of every entry of @p container on the alignment, evaluated with @p par.
    std::vector<BootstrapReplicateCounts> Evaluate(const CVorura_Bootstrap& container,
                                                   const SupportParameters& par);

private:
    SupportData data;
    std::unique_ptr<SupportIndex> index;
    std::vector<std::unique_ptr<CSupportKernel>> kernels;
    CWorkerPool pool;
};

} // namespace loxa::engine

#endif
