#ifndef LOXA_ENGINE_SUPPORT_ANALYSIS_SUPPORT_H
#define LOXA_ENGINE_SUPPORT_ANALYSIS_SUPPORT_H

/**
 * @file
 * @brief The split support of an analysis object: creating it and running its analyses with
 * their progress messages and timing.
 */

#include "engine/core/canalysis.h"
#include "engine/core/taxon_set.h"
#include "engine/support/cvorura.h"
#include "engine/support/parameters_evolvesearch.h"

namespace loxa::engine {

/// The split support of @p analysis; null before InitVorura().
inline const CVorura* GetVorura(const CAnalysis& analysis) {
    return analysis.GetResult<CVorura>();
}
inline CVorura* GetVorura(CAnalysis& analysis) {
    return analysis.GetResult<CVorura>();
}
/// Whether the split support of @p analysis exists.
inline bool IsVoruraInitialised(const CAnalysis& analysis) {
    return GetVorura(analysis) != nullptr;
}

/// Creates the split support of @p analysis unless it exists; the splits must exist.
void InitVorura(CAnalysis& analysis);
/// Discards the split support and its results; the splits stay.
void PurgeVorura(CAnalysis& analysis);

/**
 * @brief The support of one split (CVorura::SingleSplit_DetSupPos), with the progress
 * message and the time used.
 */
void Vorura_SingleSplit_DetSupportingPos(CAnalysis& analysis, const TaxonSet& split);
/**
 * @brief The multi-split analysis (CVorura::MultiSplits_DetSupPos) of @p selection with the
 * search options @p es, with the start time and the time used.
 */
void Vorura_MultiSplits_DetSupportingPos(CAnalysis& analysis, SplitSelection selection,
                                         parameters_evolvesearch& es);

} // namespace loxa::engine

#endif
