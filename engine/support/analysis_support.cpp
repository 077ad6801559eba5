/*
 * Wraps the split support of an analysis with its messages, timing and error reports. InitVorura()
 * builds a CVorura on the existing splits and hands its ownership to the analysis as a result. The
 * two run functions then fetch it again through RunVoruraAnalysis(), so InitVorura() has to come
 * first; otherwise they print an error and compute nothing.
 */
#include "engine/support/analysis_support.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/splits/analysis_splits.h"
#include "engine/util/time_and_resource_usage.h"

namespace loxa::engine {

namespace {

/// Prints @p start, runs @p run on the split support with the time it takes, or says that
/// there is no split support.
void RunVoruraAnalysis(CAnalysis& analysis, const std::string& start,
                       const std::function<void(CVorura&)>& run) {
    analysis.Sink().Message(start);
    // Both branches below reach EndAnalysis(), so the timing is closed even when there was nothing
    // to run.
    TimeAndResourceUsage tru;
    CAnalysis::BeginAnalysis(tru);
    if (CVorura* vorura = GetVorura(analysis))
        run(*vorura);
    else
        analysis.Sink().Error("Internal Error: Vorura data structure not initialised.\n");
    analysis.EndAnalysis(tru);
    analysis.Sink().Message("\n");
}

} // namespace

void InitVorura(CAnalysis& analysis) {
    // A second call keeps the existing object together with its results; PurgeVorura() has to come
    // first to start afresh.
    if (IsVoruraInitialised(analysis)) return;
    CSplits* splits = GetSplits(analysis);
    if (!splits) {
        analysis.Sink().Error("Internal Error: The split support needs the splits, which have "
                              "not been computed.\n");
        return;
    }
    analysis.SetResult(std::make_unique<CVorura>(analysis, *splits));
}

void PurgeVorura(CAnalysis& analysis) {
    analysis.DiscardResult(CVorura::resultKind);
}

void Vorura_SingleSplit_DetSupportingPos(CAnalysis& analysis, const TaxonSet& split) {
    RunVoruraAnalysis(analysis, "Computing support for specified split.\n",
                      [&](CVorura& v) { v.SingleSplit_DetSupPos(split, 0); });
}

void Vorura_MultiSplits_DetSupportingPos(CAnalysis& analysis, SplitSelection selection,
                                         parameters_evolvesearch& es) {
    RunVoruraAnalysis(
        analysis,
        "Computing split support values for multiple splits.\n   Analysis started at " +
            std::string(Current_TimeString()) + ".\n",
        [&](CVorura& v) { v.MultiSplits_DetSupPos(selection, es); });
}

} // namespace loxa::engine
