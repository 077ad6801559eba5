#ifndef LOXA_ENGINE_ENTROPY_ENTROPY_TYPES_H
#define LOXA_ENGINE_ENTROPY_ENTROPY_TYPES_H

/**
 * @file
 * @brief The taxon sets of the tree entropies and their counts.
 */

#include <bit>

#include "engine/analysis/analysis_types.h"
#include "engine/analysis/mybitset.h"

namespace loxa::engine {

using TaxonSet = mybitset<256>;

/// The number of taxa in @p set, all bits counted: the sets of a tree hold only its rows.
inline unsigned TaxonCount(const TaxonSet& set) {
    unsigned n = 0;
    for (const TaxonSet::word_type w : set.words()) n += static_cast<unsigned>(std::popcount(w));
    return n;
}

/// Whether @p a and @p b hold the same taxa, all bits compared.
inline bool SameTaxa(const TaxonSet& a, const TaxonSet& b) {
    return a.words() == b.words();
}

} // namespace loxa::engine

#endif
