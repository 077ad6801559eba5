// The split-support commands: SetVoruraParameters, ShowVoruraParameters, VoruraDetSupPos,
// VoruraMultiSplitsDetSupPos, PrVoruraSupPos, PrVoruraMultiSplitsSupPos and VoruraReport.

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/command_options.h"
#include "engine/command/cspect.h"
#include "engine/command/option_reader.h"
#include "engine/command/suggestions.h"
#include "engine/core/canalysis.h"
#include "engine/output/split_support_output.h"
#include "engine/splits/analysis_splits.h"
#include "engine/support/analysis_support.h"
#include "engine/util/interrupt_guard.h"
#include "nexus/nxssetreader.h"

namespace loxa::engine {

using nexus::NxsCharactersBlock;
using nexus::NxsString;
using nexus::NxsToken;

namespace {

const char* kErrorSupPosNotDetermined = "command:\nSupporting positions can only be printed after "
                                        "they have been determined with the \"";

} // namespace

bool CSpect::PrepareVorura(const NxsToken& token) {
    if (!RequestAnalysis(token)) return false;
    if (!AreSplitsAnalysed(*analysis)) {
        InitSplits(*analysis);
        ComputeSplits(*analysis);
    }
    InitVorura(*analysis);
    return true;
}

void CSpect::HandleVoruraSetParameters(NxsToken& token) {
    // Every pair is read and checked before anything changes: a refused command keeps the
    // parameters and the split support with its results.
    CVorura_Parameters pending = voruraParameters;
    // Each value read, as its message shows it: the parameter's bit and the values then.
    std::vector<std::pair<unsigned, CVorura_Parameters>> changes;
    bool outOfRange = false;
    for (;;) {
        token.GetNextToken();
        if (!NextOption(token)) break;
        const NxsString name = token.GetToken();
        const std::vector<VoruraParameter>& parameters = VoruraParameters();
        const auto parameter =
            std::find_if(parameters.begin(), parameters.end(), [&token](const VoruraParameter& p) {
                return token.Abbreviation(p.info.name);
            });

        token.GetNextToken();
        if (!token.Equals("="))
            ThrowError(NxsString("Expecting '=' at this position, but found ") + token.GetToken() +
                           " instead",
                       token);
        // Signed numbers and exponents stay one token.
        token.SetLabileFlagBit(NxsToken::plusMinusNoPunctuation);
        token.GetNextToken();
        if (token.Equals(";") || (token.AtEOF() && token.GetTokenLength() == 0))
            ThrowError("Expecting a parameter value at this position, but found ';' instead",
                       token);
        const NxsString value = token.GetToken();
        if (parameter == parameters.end()) {
            std::vector<std::string> names;
            for (const VoruraParameter& p : parameters) names.emplace_back(p.info.name);
            ThrowError(NxsString("Error: Unknown or ambiguous parameter \"") + name +
                           "\" has been encountered while processing the \"SetVoruraParameters\" "
                           "command.\nIt could be that you have forgotten a \";\"to separate two "
                           "successive commands.\n" +
                           SuggestionSentence(name, names, "The parameters are"),
                       token);
        }

        if (!parameter->real) {
            if (value.IsCapAbbreviation("Pairwise"))
                pending.seqSimilarityMethod = CVorura_Parameters::seqSimilarityMethod_pairwise;
            else if (value.IsCapAbbreviation("Consensus"))
                pending.seqSimilarityMethod = CVorura_Parameters::seqSimilarityMethod_consensus;
            else
                ThrowOnUnknownOptionValue(token, "SequenceComparison", value,
                                          parameter->info.values);
        } else {
            double x = 0;
            if (!ReadRealNumber(value, x))
                ThrowError(NxsString("Error: Expecting a positiv real number but found: \"") +
                               value + "\".",
                           token);
            // Written so that NaN fails it too: "nan" and "inf" are refused like 1.5. The
            // other pairs are still read, so that every value out of range is named.
            if (!(x >= 0.0 && x <= 1.0)) {
                NxsString message = "\nError: This vorura parameter must be a floating point "
                                    "number in the range 0..1.\nParameter \"";
                message += name;
                message += " = ";
                if (std::fabs(x) < 1e15)
                    message += x;
                else
                    message += value;
                message += "\" will be skipped.";
                sink.Error(message + "\n");
                outOfRange = true;
                continue;
            }
            pending.*parameter->real = x;
        }
        changes.emplace_back(parameter->flag, pending);
    }
    if (outOfRange) {
        sink.Line("No split-support parameter has been changed.");
        return;
    }

    if (analysis && IsVoruraInitialised(*analysis)) {
        sink.Line("Reseting vorura.");
        PurgeVorura(*analysis);
    }
    voruraParameters = pending;
    // The split support has been discarded; its next evaluation reads the new values.
    if (analysis) analysis->SetVoruraParameters(voruraParameters);
    for (const auto& [flag, values] : changes) {
        std::ostringstream shown;
        values.Show(shown, "Parameter value has been changed: ", flag);
        sink.Message(shown.str());
    }
}

void CSpect::HandleVoruraShowParameters(NxsToken& token) {
    DemandCommandEnd(token, "ShowVoruraParameters");
    std::ostringstream shown;
    shown << "The vorura parameters have the following values:\n";
    voruraParameters.Show(shown, "  ", CVorura_Parameters::flag_all_parameter);
    sink.Message(shown.str());
}

void CSpect::HandleVoruraDetSupportingPos(NxsToken& token) {
    NxsCharactersBlock& block = *RequestCurCharactersblock(token);
    // The ingroup is read before anything is built, so that a refused one changes nothing.
    nexus::NxsUnsignedSet taxa;
    nexus::NxsSetReader reader(token, block.GetNTaxTotal(), taxa, block,
                               nexus::NxsSetReader::taxset, assumptions.get());
    if (!reader.Run()) SkipToSemicolon(token);
    if (!PrepareVorura(token)) return;

    // A taxon's bit is its row in the analysis, which holds the active rows in order.
    std::vector<unsigned> analysisRow(block.GetNTax(), ~0u);
    for (unsigned row = 0, k = 0; row < block.GetNTax(); ++row)
        if (block.IsActiveTaxon(row)) analysisRow[row] = k++;
    TaxonSet ingroup;
    for (const unsigned i : taxa) {
        const unsigned row = block.GetTaxPos(i);
        const char* warning = nullptr;
        if (row == NxsCharactersBlock::kNoPosition || row >= block.GetNTax())
            warning =
                " does not occur in the character block. It will not be added to the ingroup.";
        else if (!block.IsActiveTaxon(row))
            warning = " has been deleted. It will not be added to the ingroup.";
        if (warning) {
            sink.Line("Warning: The taxon with the number " + std::to_string(i + 1) + warning);
            continue;
        }
        ingroup.set(analysisRow[row]);
    }
    Vorura_SingleSplit_DetSupportingPos(*analysis, ingroup);
}

void CSpect::HandleVoruraMultiSplitsDetSupportingPos(NxsToken& token) {
    MultiSplitsOptions options;
    VoruraMultiSplitsDetSupPosOptionTable().ReadAll(token, options, "voruraMultiSplitsDetSupPos");
    // Refused before anything is built or computed, so that the results of the last analysis
    // stay; the analysis, when there is none yet, would hold the active taxa of the alignment.
    if (options.splits == SplitSelection::all) {
        const unsigned numTaxa = analysis ? analysis->GetNumTaxa()
                                          : RequestCurCharactersblock(token)->GetNumActiveTaxa();
        if (numTaxa > MAX_TAXA_ALL_SPLITS)
            ThrowError("Error: splits=all needs at most " + std::to_string(MAX_TAXA_ALL_SPLITS) +
                           " taxa; this alignment has " + std::to_string(numTaxa) +
                           ".\nUse splits=occurring or splits=search, or delete taxa.",
                       token);
    }
    if (!PrepareVorura(token)) return;
    // Ctrl-C stops a running search with what it has found; elsewhere it ends the program.
    std::unique_ptr<CInterruptGuard> interrupts;
    AnalysisControl control;
    control.interruptible = [&interrupts](bool on) {
        if (on)
            interrupts = std::make_unique<CInterruptGuard>();
        else
            interrupts.reset();
    };
    control.stopRequested = [] { return CInterruptGuard::Interrupted(); };
    // The hooks refer to this frame: they are taken away however the analysis ends.
    struct ControlScope {
        CVorura& vorura;
        ~ControlScope() { vorura.SetControl({}); }
    } scope{*GetVorura(*analysis)};
    scope.vorura.SetControl(std::move(control));
    Vorura_MultiSplits_DetSupportingPos(*analysis, options.splits, options.search);
}

void CSpect::HandleVoruraOutputSupportingPos(NxsToken& token) {
    SingleSplitOutputOptions options;
    PrVoruraSupPosOptionTable().ReadAll(token, options, "PrVoruraSupPos");
    if (!analysis || !IsVoruraInitialised(*analysis))
        ThrowError(NxsString("Error while handling the \"PrVoruraSupPos\" ") +
                       kErrorSupPosNotDetermined + "VoruraDetSupPos\" command.",
                   token);
    // Without a result the analysis says so (once, also with a log open); no file is
    // written and nothing is reported as saved.
    if (!GetVorura(*analysis)->AreSupPosDetermined_SingleSplitAnalysis()) {
        OutputVorura_SingleSplitSupPos(sink.Results(), *analysis, options.view);
        return;
    }
    const TableSource source = CurrentTableSource(token);
    WriteOutput(
        options.output, Channel::results, "Split support results of the last single split analysis",
        "(PrVoruraSupPos)",
        [&](std::ostream& os, bool) {
            OutputVorura_SingleSplitSupPos(os, *analysis, options.view, source);
        },
        options.view == SingleSplitView::tsv ? FileEnd::asWritten : FileEnd::emptyLine);
}

void CSpect::HandleVoruraOutputMultiSplitsSupportingPos(NxsToken& token) {
    MultiSplitsOutputOptions options;
    PrVoruraMultiSplitsSupPosOptionTable().ReadAll(token, options, "PrVoruraMultiSplitsSupPos");
    if (!analysis || !IsVoruraInitialised(*analysis))
        ThrowError(NxsString("Error while handling the \"PrVoruraMultiSplitsSupPos\" ") +
                       kErrorSupPosNotDetermined + "VoruraMultiSplitsDetSupPos\" command.",
                   token);
    const parameters_printMultiSplits print = options.Print();
    if (!GetVorura(*analysis)->AreSupPosDetermined_MultiSplitsAnalysis()) {
        OutputVorura_MultiSplitsSupPos(sink.Results(), *analysis, print);
        return;
    }
    const TableSource source = CurrentTableSource(token);
    WriteOutput(
        options.output, Channel::results, "Split support results of the last multi splits analysis",
        "\"PrVoruraMultiSplitsSupPos\"",
        [&](std::ostream& os, bool) {
            OutputVorura_MultiSplitsSupPos(os, *analysis, print, options.format, source);
        },
        FileEndOf(options.format));
}

void CSpect::HandleVoruraReport(NxsToken& token) {
    DemandCommandEnd(token, "VoruraReport");
    if (!analysis || !IsVoruraInitialised(*analysis)) {
        sink.Error("\nError: There are no split-support results to report: run VORURADetsuppos "
                   "or\nVORURAMultiSplitsdetsuppos first.\n");
    }
}

} // namespace loxa::engine
