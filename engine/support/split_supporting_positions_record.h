#ifndef LOXA_ENGINE_SUPPORT_SPLIT_SUPPORTING_POSITIONS_RECORD_H
#define LOXA_ENGINE_SUPPORT_SPLIT_SUPPORTING_POSITIONS_RECORD_H

/**
 * @file
 * @brief The support counts of one split.
 */

#include "engine/core/taxon_set.h"

namespace loxa::engine {

/// The status of one position for one side of a split.
enum SplitSupPosEnum : signed char {
    SupStatusRemovedBySeqSim = -1,
    NotSupPosForSplit = 0,
    BiPosForSplit = 1,
    AsymPosForSplit = 2,
    InhomIgForSplit = 3
};

/// Indices of the count arrays of a record.
enum SupPosIndices {
    SupPos_Index = 0,
    BiSplits_Index = 1,
    AsySplits_Index = 2,
    InhomIgSplits_Index = 3
};

/**
 * @brief How many positions support a split's ingroup and outgroup, by class, and where the
 * split came from.
 *
 * The record points to its splits and owns neither: the reference split (its set bits are
 * the ingroup) and the ancestral split, which tells the origin: the split itself ('o',
 * it occurs in the data), another split ('s', found by the search from it) or none ('a',
 * analysed because all splits or a given split were asked for).
 */
class splitSupportingPositionsRecord {
public:
    explicit splitSupportingPositionsRecord(const TaxonSet* refS)
        : refSplit(refS), ancestralSplit(refS) {}
    splitSupportingPositionsRecord(const TaxonSet* refS, const TaxonSet* ancS)
        : refSplit(refS), ancestralSplit(ancS) {}

    /// Zeroes the counts.
    void init();
    /// Zeroes the counts and makes @p refS the reference split.
    void init(const TaxonSet* refS);

    const TaxonSet* GetRefSplit() const { return refSplit; }
    const TaxonSet* getAncestralSplit() const { return ancestralSplit; }
    unsigned getTotalSupport() const { return SupPosTotal; }
    unsigned getIgSupport() const { return Ig_SupNumbers[SupPos_Index]; }
    unsigned getOgSupport() const { return Og_SupNumbers[SupPos_Index]; }
    unsigned getSearchDepth() const { return searchDepth; }
    unsigned getDepthSinceLastStartingPoint() const { return depthSinceLastStartingPoint; }
    unsigned taxaInIg() const { return refSplit->count(); }
    /// 'o', 's' or 'a'.
    char origin() const;

    void setAncestralSplit(const TaxonSet* ancS) { ancestralSplit = ancS; }
    void setSearchDepth(unsigned d) { searchDepth = d; }
    void setDepthSinceLastStartingPoint(unsigned d) { depthSinceLastStartingPoint = d; }

    const TaxonSet* refSplit;
    const TaxonSet* ancestralSplit;
    unsigned SupPosTotal = 0;
    unsigned searchDepth = ~0u;
    unsigned depthSinceLastStartingPoint = ~0u;
    unsigned Ig_SupNumbers[4] = {0, 0, 0, 0};
    unsigned Og_SupNumbers[4] = {0, 0, 0, 0};
};

} // namespace loxa::engine

#endif
