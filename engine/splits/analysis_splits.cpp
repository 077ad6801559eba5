/*
 * Connects the CSplits result with the analysis that holds it. InitSplits() has to run before
 * ComputeSplits(), which fills the object, and the print functions then read from it. Each
 * function looks the result up anew; if it is missing, computing and printing report an error to
 * the analysis' sink and return without throwing.
 */
#include "engine/splits/analysis_splits.h"

#include <memory>
#include <sstream>

namespace loxa::engine {

namespace {

constexpr const char* NO_SPLITS = "Internal Error: The splits have not been computed.\n";

} // namespace

void InitSplits(CAnalysis& analysis) {
    // A repeated call keeps the existing object and whatever has been computed in it.
    if (AreSplitsAnalysed(analysis)) return;
    analysis.SetResult(std::make_unique<CSplits>(
        analysis.GetNumTaxa(), analysis.GetNumPos(), analysis.GetNumDistCharacters(),
        analysis.GetNumSymbols(), analysis.GetGapIndex(), analysis.GetMissingIndex()));
}

void ComputeSplits(CAnalysis& analysis) {
    CSplits* splits = GetSplits(analysis);
    if (!splits) {
        analysis.Sink().Error("Error: Splits cannot be computed. The split data structure has "
                              "to be constructed first\n");
        return;
    }
    splits->assembleSplitsMap_doStats(analysis.GetSequences());
    // The warnings are collected as text for the sink, which gets a message even when there are
    // none.
    std::ostringstream warnings;
    splits->warnIfDataStrange(warnings);
    analysis.Sink().Message(warnings.str());
}

void printSplitsMap_deb(std::ostream& os, const CAnalysis& analysis) {
    if (const CSplits* splits = GetSplits(analysis))
        splits->printSplitsMap_deb(os, analysis.GetAllSymbols());
    else
        analysis.Sink().Error(NO_SPLITS);
}

void printSplitsData_deb(std::ostream& os, const CAnalysis& analysis, unsigned pos) {
    if (const CSplits* splits = GetSplits(analysis))
        splits->printSplitsData_deb(os, pos, analysis.GetAllSymbols());
    else
        analysis.Sink().Error(NO_SPLITS);
}

} // namespace loxa::engine
