/*
 * Counts the support of frozen splits on one alignment, spread over a pool of workers. The
 * constructor takes the tables of a finished analysis, builds one index on them and gives each
 * worker its own kernel over it. Evaluate then hands out the splits in chunks, and the counts come
 * back in entry order.
 */
#include "engine/bootstrap/frozen_split_evaluator.h"

#include "engine/splits/analysis_splits.h"
#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

/// Splits handed to a worker at a time.
constexpr std::size_t CHUNK = 16;

SupportData DataOf(const CAnalysis& analysis) {
    const CSplits* splits = GetSplits(analysis);
    if (!splits)
        throw InternalError("Internal error. The splits of a bootstrap data set have not been "
                            "computed.");
    return {&analysis.GetSequences(), splits, analysis.GetNumDistCharacters(),
            analysis.GetNumSymbols(), analysis.GetTaxonMask()};
}

} // namespace

// The index is built from data, which must therefore stay declared before it in the class.
CFrozenSplitEvaluator::CFrozenSplitEvaluator(const CAnalysis& analysis, unsigned numThreads)
    : data(DataOf(analysis)), index(std::make_unique<SupportIndex>(data)),
      pool(CWorkerPool::WorkersFor(numThreads)) {
    for (unsigned w = 0; w < pool.GetNumWorkers(); ++w)
        kernels.push_back(std::make_unique<CSupportKernel>(data, *index));
}

CFrozenSplitEvaluator::~CFrozenSplitEvaluator() = default;

void CFrozenSplitEvaluator::ParallelFor(std::size_t count, std::size_t chunk,
                                        const CWorkerPool::Body& body) {
    pool.ParallelFor(count, chunk, body);
}

std::vector<BootstrapReplicateCounts>
CFrozenSplitEvaluator::Evaluate(const CVorura_Bootstrap& container, const SupportParameters& par) {
    std::vector<BootstrapReplicateCounts> counts(container.GetNumSplits());
    // The workers share counts without a lock: it has its full size beforehand, and each iteration
    // writes only its own slot, using its worker's kernel.
    ParallelFor(counts.size(), CHUNK, [&](std::size_t begin, std::size_t end, unsigned worker) {
        CSupportKernel& kernel = *kernels[worker];
        for (std::size_t i = begin; i < end; ++i) {
            const TaxonSet& split = container.GetRefSplit(static_cast<unsigned>(i));
            splitSupportingPositionsRecord rec(&split);
            kernel.Evaluate(par, split, split.Complement(data.taxonMask), &rec);
            counts[i] = {rec.getTotalSupport(), rec.getIgSupport(), rec.getOgSupport()};
        }
    });
    return counts;
}

} // namespace loxa::engine
