// The global parameters (SetGlobalParameters, ShowGlobalParameters) and the sequence
// utilities: DetBasefrequencies, PrBasefrequencies, PrSequence and PrConsensusSequence.

#include <sstream>
#include <utility>
#include <vector>

#include "engine/command/command_options.h"
#include "engine/command/cspect.h"
#include "engine/command/option_reader.h"
#include "engine/command/suggestions.h"
#include "engine/core/canalysis.h"
#include "engine/output/basefreq_table.h"
#include "engine/output/sequence_output.h"

namespace loxa::engine {

using nexus::NxsString;
using nexus::NxsToken;

namespace {

/// Alignments and consensus sequences are written in blocks of this many positions.
constexpr unsigned POSITIONS_PER_BLOCK = 50;

/**
 * @brief Whether @p analysis has positions to write: none of the sequence formats can hold
 * sequences of length 0 (NEXUS demands NCHAR > 0). Prints why not.
 */
bool hasPositions(const CAnalysis& analysis) {
    if (analysis.GetNumPos() > 0) return true;
    analysis.Sink().Error("Error: Every character of the current data set is excluded, so there "
                          "is no sequence to write.\n");
    return false;
}

} // namespace

void CSpect::PrintGlobalParameters(const CAnalysis_Parameters& values, const char* heading,
                                   const char* prefix, unsigned flag) {
    std::ostringstream text;
    text << heading;
    values.Show(text, prefix, flag);
    sink.Message(text.str());
}

void CSpect::HandleSetGlobalParameters(NxsToken& token) {
    // Every value is read and checked before anything changes: a refused command keeps the
    // parameters and the analysis with its results.
    CAnalysis_Parameters pending = globalParameters;
    // Each value read, as its message shows it: the parameter's bit and the values then.
    std::vector<std::pair<unsigned, CAnalysis_Parameters>> changes;
    token.GetNextToken();
    while (NextOption(token)) {
        const auto* option = SetGlobalParametersOptionTable().Read(token, pending);
        if (!option) {
            const NxsString name = token.GetToken();
            NxsString msg("Error: Parameter \"");
            msg += ReadOptionAsWritten(token);
            msg += "\" unknown.\nIt could be that you have forgotten a \";\" to separate two "
                   "successive commands.\n" +
                   SuggestionSentence(name, SetGlobalParametersOptionTable().Names(),
                                      "The parameters are");
            ThrowError(msg, token);
        }
        changes.emplace_back(option->id, pending);
    }
    // Whatever it changes, the next analysis is built with the parameters then in force.
    PurgeAnalysis();
    globalParameters = pending;
    for (const auto& [flag, values] : changes)
        PrintGlobalParameters(values, "", "Parameter value has been changed: ", flag);
}

void CSpect::HandleShowGlobalParameters(NxsToken& token) {
    DemandCommandEnd(token, "ShowGlobalParameters");
    PrintGlobalParameters(globalParameters, "The global parameters have the following values:\n",
                          "  ", CAnalysis_Parameters::flag_all_parameter);
}

void CSpect::HandleDetermineBasefrequencies(NxsToken& token) {
    DemandCommandEnd(token, "DetBasefrequencies");
    if (!RequestAnalysis(token)) return;
    analysis->AnalyseBasefrequencies();
}

void CSpect::HandleOutputBasefrequencies(NxsToken& token) {
    BasefreqOutputOptions options;
    PrBasefrequenciesOptionTable().ReadAll(token, options, "PrBasefrequencies");
    if (!RequestAnalysis(token)) return;
    if (!analysis->AreBasefreqAnalysed()) analysis->AnalyseBasefrequencies();
    // Refused before a file is opened, so that no empty file is reported as saved.
    if (!CanOutputBasefrequencies(*analysis, options.table)) return;
    WriteOutput(
        options.output, Channel::results, "Basefrequencies", "(PrBasefrequencies)",
        [&](std::ostream& os, bool) { OutputBasefrequencies(os, *analysis, options.table); });
}

void CSpect::HandleOutputSequences(NxsToken& token) {
    SequenceOutputOptions options;
    PrSequenceOptionTable().ReadAll(token, options, "PrSequences");
    if (!RequestAnalysis(token) || !hasPositions(*analysis)) return;
    unsigned unnamed = 0;
    WriteOutput(options.output, Channel::results, "Sequence information", "(PrSequences)",
                [&](std::ostream& os, bool) {
                    unnamed =
                        OutputAllSequences(os, *analysis, options.format, POSITIONS_PER_BLOCK);
                });
    if (unnamed > 0)
        sink.Line("Warning: " + std::to_string(unnamed) +
                  (unnamed == 1 ? " cell holds" : " cells hold") +
                  " several states that no single letter names (a polymorphism of standard "
                  "data, or a set that no ambiguity code stands for); written as missing data. "
                  "Write the sequences as NEXUS to keep them.");
}

void CSpect::HandleOutputConsensusSequence(NxsToken& token) {
    SequenceOutputOptions options;
    PrConsensusSequenceOptionTable().ReadAll(token, options, "PrConsensusSequence");
    if (!RequestAnalysis(token) || !hasPositions(*analysis)) return;
    WriteOutput(options.output, Channel::results, "Consensus sequence", "(PrConsensusSequence)",
                [&](std::ostream& os, bool) {
                    OutputConsensusSequence(os, *analysis, options.format, POSITIONS_PER_BLOCK);
                });
}

} // namespace loxa::engine
