#ifndef LOXA_ENGINE_CORE_TAXON_SET_H
#define LOXA_ENGINE_CORE_TAXON_SET_H

/**
 * @file
 * @brief The taxon set of an analysis and the most taxa an analysis can hold.
 */

#include "engine/core/mybitset.h"

namespace loxa::engine {

/// The most taxa an analysis can hold: the width of a taxon set.
inline constexpr unsigned MAX_TAXA = 256;

/// A set of taxa of an analysis: bit i is the taxon in row i. Splits, ingroups, outgroups
/// and the taxa that share a symbol are all taxon sets.
using TaxonSet = mybitset<MAX_TAXA>;

/// Orders pointers to taxon sets by operator< of the sets they point to.
struct lessThan_pBitset {
    bool operator()(const TaxonSet* a, const TaxonSet* b) const { return *a < *b; }
};

} // namespace loxa::engine

#endif
