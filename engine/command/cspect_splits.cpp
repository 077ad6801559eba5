// The split commands: CompSplits computes the splits of the current alignment, PrSplits
// shows the splits map or the split data of one position.

#include <sstream>

#include "engine/command/cspect.h"
#include "engine/command/option_reader.h"
#include "engine/core/canalysis.h"
#include "engine/splits/analysis_splits.h"

namespace loxa::engine {

using nexus::NxsString;
using nexus::NxsToken;

void CSpect::HandleComputeSplits(NxsToken& token) {
    DemandCommandEnd(token, "CompSplits");
    if (!RequestAnalysis(token)) return;
    if (AreSplitsAnalysed(*analysis)) {
        sink.Line("Splits have already been computed for the current data.");
        return;
    }
    InitSplits(*analysis);
    ComputeSplits(*analysis);
}

void CSpect::HandleShowSplits(NxsToken& token) {
    if (!analysis || !AreSplitsAnalysed(*analysis))
        ThrowError("Error: There are no splits to show yet: run COMPSplits first (the analyses "
                   "VORURADetsuppos and\nVORURAMultiSplitsdetsuppos compute them too). Reading "
                   "or changing the data discards them.",
                   token);

    token.GetNextToken();
    std::ostringstream out;
    if (!NextOption(token)) {
        printSplitsMap_deb(out, *analysis);
    } else {
        const NxsString value = token.GetToken();
        unsigned pos = 0;
        if (!ReadWholeNumber(value, pos))
            ThrowError(NxsString("Error: Expecting the number of a position (a non negative "
                                 "integer) in the \"ShowSplits\" command, but found \"") +
                           value + "\" instead.",
                       token);
        DemandCommandEnd(token, "ShowSplits");
        printSplitsData_deb(out, *analysis, pos);
        // The view says itself that the position is out of range; it is an error all the same.
        if (pos >= analysis->GetNumPos()) {
            sink.Error(out.str());
            return;
        }
    }
    sink.Message(out.str());
}

} // namespace loxa::engine
