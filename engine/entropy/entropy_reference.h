#ifndef LOXA_ENGINE_ENTROPY_ENTROPY_REFERENCE_H
#define LOXA_ENGINE_ENTROPY_ENTROPY_REFERENCE_H

/**
 * @file
 * @brief The literal computation of a tree's entropy, the yardstick of the fast kernel in
 * the tests and the benchmark.
 */

#include "engine/core/taxon_set.h"

namespace loxa::engine {

class CTree;
struct EntropyAlignment;
struct ScoringPlan;

/**
 * @brief The entropy of the taxa @p side summed over the positions, each counted from the
 * taxa's cells and every logarithm taken afresh.
 *
 * With @p special, the positions at which the side shows four different letters are added
 * to @p exceptionalPosCount. Slow; kept only to check CEntropyKernel against it.
 */
double EntropyOfSplit_reference(const EntropyAlignment& alignment, const TaxonSet& side,
                                bool special, unsigned& exceptionalPosCount);

/// The entropy of @p tree (built) under @p plan, every side by EntropyOfSplit_reference().
double TreeEntropy_reference(const EntropyAlignment& alignment, const CTree& tree,
                             const ScoringPlan& plan);

} // namespace loxa::engine

#endif
