#ifndef LOXA_ENGINE_SUPPORT_SUPPORT_TYPES_H
#define LOXA_ENGINE_SUPPORT_SUPPORT_TYPES_H

/**
 * @file
 * @brief What every evaluation of a split reads: the data, the parameters and the thresholds
 * they give, and the rule by which a qualifying letter sets a position's status.
 */

#include "engine/core/csequences.h"
#include "engine/core/cvorura_parameters.h"
#include "engine/core/taxon_set.h"
#include "engine/splits/csplits.h"
#include "engine/support/split_supporting_positions_record.h"

namespace loxa::engine {

/// What the evaluation of a split reads: the alignment, its splits and its symbol counts.
struct SupportData {
    const CSequences* seq;
    const CSplits* splits;
    /// Indices below it are letters.
    unsigned numDistCharacters;
    /// Every cell of the alignment is below it.
    unsigned numSymbols;
    /// The taxa of the alignment: every split and complement evaluated lies within it.
    TaxonSet taxonMask;
};

/// The parameters an evaluation runs with.
struct SupportParameters {
    CVorura_Parameters vorura;
    /// The global consensus threshold, used by the consensus filter.
    double consensusThreshold;

    /// Whether the sequence-similarity filter runs.
    bool FilterOn() const {
        return vorura.max_sim_ing_to_outg < 1 || vorura.max_sim_outg_to_ing < 1;
    }
};

/**
 * @brief How many taxa a letter must or may cover on each side of a split.
 *
 * The constants 0.9999999999 and 1e-10 absorb the rounding of the products, so that a share
 * that is an integer in exact arithmetic gives that integer.
 */
struct SupportThresholds {
    unsigned NumTaxaInIg;
    unsigned NumTaxaInOg;
    /// Ingroup side: the letter covers at least Ig_minSimiInIg ingroup taxa and at most
    /// Ig_maxSimiInOg outgroup taxa, which also bounds the outgroup taxa with missing data.
    unsigned Ig_minSimiInIg;
    unsigned Ig_maxSimiInOg;
    /// Outgroup side: the letter covers at least Og_minSimiInIg outgroup taxa and at most
    /// Og_maxSimiInOg ingroup taxa, which also bounds the ingroup taxa with missing data.
    unsigned Og_minSimiInIg;
    unsigned Og_maxSimiInOg;

    static SupportThresholds For(unsigned numTaxaInIg, unsigned numTaxaInOg,
                                 const CVorura_Parameters& par);
};

/**
 * @brief The status that a qualifying letter gives a position on one side.
 *
 * A letter that covers the whole side makes the position binary or asymmetric, overwriting
 * an earlier status (at most one letter of a position covers a whole side); a letter that
 * covers the side only in part makes it inhomogeneous unless it already has a status. The
 * final statuses therefore do not depend on the order in which letters are met.
 */
inline void ApplyQualifyingLetter(SplitSupPosEnum& status, bool coversSide, bool binary) {
    if (coversSide)
        status = binary ? BiPosForSplit : AsymPosForSplit;
    else if (status == NotSupPosForSplit)
        status = InhomIgForSplit;
}

} // namespace loxa::engine

#endif
