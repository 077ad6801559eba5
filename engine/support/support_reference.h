#ifndef LOXA_ENGINE_SUPPORT_SUPPORT_REFERENCE_H
#define LOXA_ENGINE_SUPPORT_SUPPORT_REFERENCE_H

/**
 * @file
 * @brief The literal evaluation of one split, the yardstick of the fast kernel in the tests
 * and the benchmark.
 */

#include "engine/support/support_kernel.h"

namespace loxa::engine {

/**
 * @brief Evaluates one split step by step: every status reset, every splits map entry in map
 * order, the sequence-similarity filter over whole sequences, every position counted.
 *
 * Slow (each call reads the whole splits map and every position) and kept only to check
 * CSupportKernel against it. Fills both status arrays (one entry per position) and adds the
 * counts to @p psupPosRec.
 */
void ComputeSupportingPos_reference(const SupportData& data, const SupportParameters& par,
                                    const TaxonSet& refSplit, const TaxonSet& refSplit_inv,
                                    splitSupportingPositionsRecord* psupPosRec,
                                    SplitSupPosEnum* DoesPosSupSplit_Ig,
                                    SplitSupPosEnum* DoesPosSupSplit_Og);

} // namespace loxa::engine

#endif
