#include "engine/splits/analysis_splits.h"

#include <iostream>
#include <memory>

namespace loxa::engine {

namespace {

constexpr const char* NO_SPLITS = "Internal Error: The splits have not been computed.\n";

} // namespace

void InitSplits(CAnalysis& analysis) {
    if (AreSplitsAnalysed(analysis)) return;
    analysis.SetResult(std::make_unique<CSplits>(
        analysis.GetNumTaxa(), analysis.GetNumPos(), analysis.GetNumDistCharacters(),
        analysis.GetNumSymbols(), analysis.GetGapIndex(), analysis.GetMissingIndex()));
}

void ComputeSplits(CAnalysis& analysis) {
    CSplits* splits = GetSplits(analysis);
    if (!splits) {
        analysis.PrintMessage("Error: Splits cannot be computed. The split data structure has "
                              "to be constructed first\n");
        return;
    }
    splits->assembleSplitsMap_doStats(analysis.GetSequences());
    splits->warnIfDataStrange(std::cerr);
    if (analysis.IsLogOpen()) splits->warnIfDataStrange(analysis.Log());
}

void printSplitsMap_deb(std::ostream& os, const CAnalysis& analysis) {
    if (const CSplits* splits = GetSplits(analysis))
        splits->printSplitsMap_deb(os, analysis.GetAllSymbols());
    else
        analysis.PrintMessage(NO_SPLITS);
}

void printSplitsData_deb(std::ostream& os, const CAnalysis& analysis, unsigned pos) {
    if (const CSplits* splits = GetSplits(analysis))
        splits->printSplitsData_deb(os, pos, analysis.GetAllSymbols());
    else
        analysis.PrintMessage(NO_SPLITS);
}

} // namespace loxa::engine
