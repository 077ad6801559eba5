/*
 * Runs the tree entropy computation on an analysis object and prints the outcome. The trees and
 * the entropy object are stored as results of the analysis, which is how a later run or a print
 * finds them. Printing without computed entropies only reports an error.
 */
#include "engine/entropy/analysis_entropy.h"

#include "engine/entropy/entropy_alignment.h"
#include "engine/util/progress.h"
#include "engine/util/time_and_resource_usage.h"

namespace loxa::engine {

bool AnalyseMinEntropy(CAnalysis& analysis, TreeRooting rooting) {
    MessageSink& sink = analysis.Sink();
    sink.Message("\nComputing the Shannon entropy of the given trees.\n");
    TimeAndResourceUsage tru;
    CAnalysis::BeginAnalysis(tru);
    // GetTrees() is dereferenced when the entropy object is made, so a tree list must exist by
    // then, if only an empty one.
    if (!GetTrees(analysis)) SetTrees(analysis, std::make_unique<CTrees>());
    CMinEntropy* entropy = analysis.GetResult<CMinEntropy>();
    if (!entropy)
        entropy = &analysis.SetResult(std::make_unique<CMinEntropy>(
            MakeEntropyAlignment(analysis), *GetTrees(analysis), analysis.GetNumThreads()));
    bool computed = true;
    // A TreeError skips the warnings but still reaches EndAnalysis(), so the timing is closed on
    // both paths.
    try {
        Progress progress = sink.StartProgress("Computing tree entropies", 0);
        std::vector<std::string> warnings = entropy->ComputeTreeEntropies(rooting, &progress);
        progress.Finish();
        for (const std::string& warning : warnings) sink.Line(warning);
    } catch (const TreeError& e) {
        sink.Error(std::string("Error: ") + e.what() + ". No tree entropies have been computed.\n");
        computed = false;
    }
    analysis.EndAnalysis(tru);
    sink.Message("\n");
    return computed;
}

void OutputTreeEntropies(std::ostream& os, CAnalysis& analysis, const TreeEntropyPrint& print) {
    CMinEntropy* entropy = analysis.GetResult<CMinEntropy>();
    if (!entropy || !entropy->AreComputed()) {
        analysis.Sink().Error("Error: Tree entropies have not been computed yet.\n");
        return;
    }
    entropy->PrintTreeEntropies(os, print.sorted, print.num, print.names);
    os << '\n';
}

} // namespace loxa::engine
