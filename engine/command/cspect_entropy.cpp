// The tree entropy commands: ComputeTreeEntropies scores every tree of the trees block,
// PrTreeEntropies prints the scores.

#include "engine/command/command_options.h"
#include "engine/command/cspect.h"
#include "engine/core/canalysis.h"
#include "engine/entropy/analysis_entropy.h"

namespace loxa::engine {

using nexus::NxsToken;

void CSpect::HandleMinEntropyCompute(NxsToken& token) {
    TreeEntropyOptions options;
    ComputeTreeEntropiesOptionTable().ReadAll(token, options, "COMPUTETreeEntropies");
    if (!RequestAnalysis(token)) return;
    sink.Message("\nComputing tree entropies ... ");
    if (AnalyseMinEntropy(*analysis, options.rooting)) sink.Line("done.");
}

void CSpect::HandleMinEntropyOutput(NxsToken& token) {
    TreeEntropyOutputOptions options;
    PrTreeEntropiesOptionTable().ReadAll(token, options, "PrTreeEntropies");
    // Without entropies nothing is written, and no file is made and reported as saved.
    if (!analysis || !AreTreeEntropiesAnalysed(*analysis)) {
        sink.Error("Error: Tree entropies have not been computed yet.\n");
        return;
    }
    WriteOutput(options.output, Channel::results, "Tree entropies", "(PrTreeEntropies)",
                [&](std::ostream& os, bool) { OutputTreeEntropies(os, *analysis, options.print); });
}

} // namespace loxa::engine
