#ifndef LOXA_ENGINE_SPLITS_ANALYSIS_SPLITS_H
#define LOXA_ENGINE_SPLITS_ANALYSIS_SPLITS_H

/**
 * @file
 * @brief The splits of an analysis object: creating, computing and showing them.
 */

#include <ostream>

#include "engine/core/canalysis.h"
#include "engine/splits/csplits.h"

namespace loxa::engine {

/// The splits of @p analysis; null before InitSplits().
inline const CSplits* GetSplits(const CAnalysis& analysis) {
    return analysis.GetResult<CSplits>();
}
inline CSplits* GetSplits(CAnalysis& analysis) {
    return analysis.GetResult<CSplits>();
}
/// Whether the splits of @p analysis exist (InitSplits() has been called).
inline bool AreSplitsAnalysed(const CAnalysis& analysis) {
    return GetSplits(analysis) != nullptr;
}

/// Creates the split data of @p analysis unless it exists.
void InitSplits(CAnalysis& analysis);
/**
 * @brief Computes the splits of every position and warns about positions without letters,
 * through the analysis' sink; an error message without InitSplits().
 */
void ComputeSplits(CAnalysis& analysis);

/// The splits map as text (CSplits::printSplitsMap_deb) with the analysis' symbol list; an
/// error message without splits.
void printSplitsMap_deb(std::ostream& os, const CAnalysis& analysis);
/// The split data of position @p pos as text (CSplits::printSplitsData_deb); an error
/// message without splits.
void printSplitsData_deb(std::ostream& os, const CAnalysis& analysis, unsigned pos);

} // namespace loxa::engine

#endif
