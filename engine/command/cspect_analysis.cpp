// The analysis object of the interpreter: building it from the current alignment and
// discarding it when the data change.

#include <cstring>
#include <memory>
#include <vector>

#include "engine/command/constants.h"
#include "engine/command/cspect.h"
#include "engine/core/canalysis.h"
#include "engine/core/taxon_set.h"

namespace loxa::engine {

using nexus::NxsCharactersBlock;
using nexus::NxsString;
using nexus::NxsToken;

void CSpect::PurgeAnalysis() {
    analysis.reset();
}

CAnalysis* CSpect::RequestAnalysis(const NxsToken& token) {
    if (!analysis) analysis = InitAnalysis(RequestCurCharactersblock(token));
    return analysis.get();
}

int CSpect::myGetStateChar(const NxsCharactersBlock* theCharacters, unsigned i, unsigned j) {
    if (theCharacters->GetNumStates(i, j) >= 2) return -2;
    return theCharacters->GetInternalRepresentation(i, j, 0);
}

std::unique_ptr<CAnalysis> CSpect::InitAnalysis(NxsCharactersBlock* theCharacters) {
    const unsigned ntax = theCharacters->GetNTax();
    const unsigned activeTaxa = theCharacters->GetNumActiveTaxa();
    const unsigned nchar = theCharacters->GetNChar();
    const unsigned activeChars = theCharacters->GetNumActiveChar();
    const char* symbols = theCharacters->GetSymbols();
    const char gap = theCharacters->GetGapSymbol();
    const char missing = theCharacters->GetMissingSymbol();
    sink.Line("Initialising analysis object.");

    // Every taxon set of an analysis is a set of MAX_TAXA bits, and a split needs two sides.
    if (activeTaxa > MAX_TAXA || activeTaxa < 2) {
        std::string error = "Error: An analysis needs at least 2 taxa and can hold at most " +
                            std::to_string(MAX_TAXA) +
                            ", but the number of active taxa of the current data set is " +
                            std::to_string(activeTaxa) + ".";
        if (activeTaxa > MAX_TAXA) error += "\nUse the \"delete\" command to leave taxa out.";
        sink.Error(error + " No analysis has been built.\n");
        return nullptr;
    }
    const std::string symbolError =
        CAnalysis::CheckSymbolList(std::strlen(symbols), gap, missing, globalParameters.gapMode);
    if (!symbolError.empty()) {
        sink.Error(symbolError + "\n");
        return nullptr;
    }

    auto built =
        std::make_unique<CAnalysis>(activeTaxa, activeChars, theCharacters->GetDataType(), symbols,
                                    gap, missing, globalParameters, voruraParameters, sink);
    std::vector<unsigned> columns;
    columns.reserve(activeChars);
    for (unsigned j = 0; j < nchar; ++j) {
        if (!theCharacters->IsActiveChar(j)) continue;
        built->SetOriginalPosNumber(static_cast<unsigned>(columns.size()),
                                    theCharacters->GetOrigCharNumber(j));
        columns.push_back(j);
    }
    unsigned row = 0;
    for (unsigned i = 0; i < ntax; ++i) {
        if (!theCharacters->IsActiveTaxon(i)) continue;
        NxsString label = theCharacters->GetTaxonLabel(i);
        label.BlanksToUnderscores();
        built->SetTaxonLabel(row, label);
        for (unsigned pos = 0; pos < columns.size(); ++pos) {
            const int code = myGetStateChar(theCharacters, i, columns[pos]);
            if (built->SetChar(row, pos, code)) continue;
            // Only a symbol index can be analysed: in tokens mode a state may lie beyond the
            // symbol list.
            std::string error = "Error: Taxon \"" + label + "\" has at character " +
                                std::to_string(theCharacters->GetOrigCharNumber(columns[pos]));
            if (code >= 0)
                error += " the state number " + std::to_string(code + 1) +
                         ", but the symbol list of the data set has only " +
                         std::to_string(std::strlen(symbols)) + " symbols.";
            else
                error += " a cell for which the data set defines no symbol.";
            sink.Error(error + " No analysis has been built.\n");
            return nullptr;
        }
        ++row;
    }
    return built;
}

} // namespace loxa::engine
