// The analysis object of the interpreter: building it from the current alignment and
// discarding it when the data change.

#include <bitset>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command/constants.h"
#include "engine/command/cspect.h"
#include "engine/core/canalysis.h"
#include "engine/core/taxon_set.h"
#include "engine/entropy/analysis_entropy.h"

namespace loxa::engine {

using nexus::NxsCharactersBlock;
using nexus::NxsString;
using nexus::NxsToken;

// Builds the interpreter's analysis object from the active part of a characters block and drops it
// again. RequestAnalysis builds on demand through InitAnalysis and keeps the result in the member
// analysis, and PurgeAnalysis empties that member so that the next request builds anew.
// InitAnalysis also serves bootstrap replicates, whose objects go to the caller and leave the
// stored one alone. Two numberings meet here: the block counts every taxon and character, while
// the analysis counts only the active ones.
void CSpect::PurgeAnalysis() {
    analysis.reset();
    // Counts the calls, including those that found no analysis to discard.
    ++analysisPurges;
}

TableSource CSpect::CurrentTableSource(const NxsToken& token) {
    const NxsCharactersBlock* block = RequestCurCharactersblock(token);
    TableSource source{alignmentFile, {}, {}};
    // The excluded characters as ranges of their original numbers.
    for (unsigned j = 0; j < block->GetNChar();) {
        if (block->IsActiveChar(j)) {
            ++j;
            continue;
        }
        // Excluded columns whose original numbers are 3, 4, 5 and 9 give the text "3-5 9".
        const unsigned first = block->GetOrigCharNumber(j);
        unsigned last = first;
        // The increment comes first, so j always moves on and ends at the first column outside the
        // range; the outer loop has no increment of its own. A jump in the original numbers, say
        // from 5 to 8 in neighbouring columns, starts a new range.
        while (++j < block->GetNChar() && !block->IsActiveChar(j) &&
               block->GetOrigCharNumber(j) == last + 1)
            ++last;
        if (!source.excludedCharacters.empty()) source.excludedCharacters += ' ';
        source.excludedCharacters += std::to_string(first);
        if (last > first) source.excludedCharacters += "-" + std::to_string(last);
    }
    for (unsigned i = 0; i < block->GetNTax(); ++i) {
        if (block->IsActiveTaxon(i)) continue;
        // Works on a local copy. The list is separated by blanks, so a blank inside a label would
        // make one taxon look like two.
        NxsString label = block->GetTaxonLabel(i);
        if (!source.deletedTaxa.empty()) source.deletedTaxa += ' ';
        source.deletedTaxa += label.BlanksToUnderscores();
    }
    return source;
}

// Returns null when the build fails; the member then stays empty and the next request tries again.
// The object remains owned by the interpreter, so the pointer is void after PurgeAnalysis.
CAnalysis* CSpect::RequestAnalysis(const NxsToken& token) {
    if (!analysis) analysis = InitAnalysis(RequestCurCharactersblock(token));
    return analysis.get();
}

int CSpect::myGetStateChar(const NxsCharactersBlock* theCharacters, unsigned i, unsigned j) {
    // Must be tested first: reading state 0 of a cell with several states would return one of them
    // as if it were certain.
    if (theCharacters->GetNumStates(i, j) >= 2) return -2;
    return theCharacters->GetInternalRepresentation(i, j, 0);
}

namespace {

/// The states of cell (@p i, @p j), which has two or more, as symbols; false when one of them
/// has no symbol (a state of tokens mode beyond the symbol list).
bool StateSetOf(const NxsCharactersBlock& block, unsigned i, unsigned j,
                StateSetCells::StateSet& set) {
    const std::string_view symbols = block.GetSymbols();
    // Collecting in a bit set drops duplicates and puts the symbols in list order: with the
    // symbols ACGT, the states 3 and 0 give "AT".
    std::bitset<NxsCharactersBlock::kMaxSymbols> has;
    for (unsigned k = 0; k < block.GetNumStates(i, j); ++k) {
        const auto s = static_cast<std::size_t>(block.GetInternalRepresentation(i, j, k));
        // A negative code becomes a huge number in the cast and is refused here too. The set is
        // still untouched at this point.
        if (s >= symbols.size()) return false;
        has.set(s);
    }
    // The caller reuses one set for many cells, so the symbols of the previous cell must go.
    set.symbols.clear();
    for (std::size_t s = 0; s < symbols.size(); ++s)
        if (has[s]) set.symbols += symbols[s];
    set.polymorphic = block.IsPolymorphic(i, j);
    return true;
}

} // namespace

// Returns null after printing an error, otherwise an object the caller owns. With replicate rows
// the taxa may be placed in another order, and no trees are copied.
std::unique_ptr<CAnalysis> CSpect::InitAnalysis(NxsCharactersBlock* theCharacters,
                                                const ReplicateRows* replicate) {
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
    // An empty string means that the symbol list was accepted; the gap mode takes part in the
    // decision.
    const std::string symbolError =
        CAnalysis::CheckSymbolList(std::strlen(symbols), gap, missing, globalParameters.gapMode);
    if (!symbolError.empty()) {
        sink.Error(symbolError + "\n");
        return nullptr;
    }

    auto built =
        std::make_unique<CAnalysis>(activeTaxa, activeChars, theCharacters->GetDataType(), symbols,
                                    gap, missing, globalParameters, voruraParameters, sink);
    built->SetNumThreads(numThreads);
    // Maps a position of the analysis to its column in the block. With column 1 of five excluded
    // it holds 0, 2, 3, 4, so position 1 reads column 2.
    std::vector<unsigned> columns;
    columns.reserve(activeChars);
    for (unsigned j = 0; j < nchar; ++j) {
        if (!theCharacters->IsActiveChar(j)) continue;
        // The size before the push is the position this column is about to get, so the two
        // statements must keep their order.
        built->SetOriginalPosNumber(static_cast<unsigned>(columns.size()),
                                    theCharacters->GetOrigCharNumber(j));
        columns.push_back(j);
    }
    // The row of each taxon of the taxa block, for the leaves of the trees.
    std::vector<int> rowOfTaxon(taxa->GetNumTaxonLabels(), CTreeTaxa::WITHOUT_SEQUENCE);
    // An empty order, or one of another length than the active taxa, leaves the rows in block
    // order, so the order is never read past its end.
    const bool reorder = replicate && replicate->order.size() == activeTaxa;
    StateSetCells::StateSet set;
    for (unsigned i = 0, k = 0; i < ntax; ++i) {
        if (!theCharacters->IsActiveTaxon(i)) {
            if (i < rowOfTaxon.size()) rowOfTaxon[i] = CTreeTaxa::DELETED;
            continue;
        }
        // The order counts from 1 and k counts active taxa only. With the order 3 1 2 the first
        // active taxon goes to row 2, the second to row 0 and the third to row 1.
        const unsigned row = reorder ? replicate->order[k] - 1 : k;
        ++k;
        if (i < rowOfTaxon.size()) rowOfTaxon[i] = static_cast<int>(row);
        NxsString label = theCharacters->GetTaxonLabel(i);
        label.BlanksToUnderscores();
        built->SetTaxonLabel(row, label);
        for (unsigned pos = 0; pos < columns.size(); ++pos) {
            const int code = myGetStateChar(theCharacters, i, columns[pos]);
            if (built->SetChar(row, pos, code)) {
                // The analysis counts the cell as missing; its writers need its states.
                if (code == -2 && theCharacters->GetNumStates(i, columns[pos]) >= 2 &&
                    StateSetOf(*theCharacters, i, columns[pos], set))
                    built->SetStateSet(row, pos, set);
                continue;
            }
            // Only a symbol index can be analysed: in tokens mode a state may lie beyond the
            // symbol list.
            std::string error = "Error: Taxon \"" + label + "\" has at character " +
                                std::to_string(theCharacters->GetOrigCharNumber(columns[pos]));
            // A code from 0 up is a symbol index and is shown counted from 1: code 12 is reported
            // as state number 13.
            if (code >= 0)
                error += " the state number " + std::to_string(code + 1) +
                         ", but the symbol list of the data set has only " +
                         std::to_string(std::strlen(symbols)) + " symbols.";
            else
                error += " a cell for which the data set defines no symbol.";
            sink.Error(error + " No analysis has been built.\n");
            return nullptr;
        }
    }
    // Replicates skip this step, and so do trees that the user did not supply. The row table is
    // moved away here and must not be read afterwards.
    if (!replicate && !trees->IsEmpty() && trees->IsUserSupplied()) {
        SetTrees(*built, CopyTrees(std::move(rowOfTaxon)));
        sink.Results() << "Trees copied!!!\n";
    }
    return built;
}

std::unique_ptr<CTrees> CSpect::CopyTrees(std::vector<int> rowOfTaxon) const {
    // Taken in the order of the taxa block, the same index by which rowOfTaxon is filled, so label
    // i and row i belong to the same taxon.
    std::vector<std::string> labels;
    for (unsigned i = 0; i < taxa->GetNumTaxonLabels(); ++i)
        labels.push_back(taxa->GetTaxonLabel(i));
    const nexus::NxsStringMap& table = trees->GetTranslateTable();
    auto copied = std::make_unique<CTrees>(
        CTreeTaxa(std::move(labels), std::move(rowOfTaxon),
                  std::map<std::string, std::string>(table.begin(), table.end())));
    copied->ReserveTreeSpace(trees->GetNumTrees());
    for (unsigned i = 0; i < trees->GetNumTrees(); ++i) {
        // Written back as the taxon labels are: STATE_1000 stays STATE_1000.
        NxsString name = trees->GetTreeName(i);
        name.BlanksToUnderscores();
        copied->AddTree(name, trees->GetTreeDescription(i));
    }
    return copied;
}

} // namespace loxa::engine
