// The split-support commands: SetVoruraParameters, ShowVoruraParameters, VoruraDetSupPos,
// VoruraMultiSplitsDetSupPos, PrVoruraSupPos, PrVoruraMultiSplitsSupPos and VoruraReport.

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/analysis/canalysis.h"
#include "engine/analysis/cvorura.h"
#include "engine/command/chandle_out_file.h"
#include "engine/command/cspect.h"
#include "engine/command/options.h"
#include "engine/util/interrupt_guard.h"
#include "nexus/nxssetreader.h"

namespace loxa::engine {

using nexus::NxsCharactersBlock;
using nexus::NxsString;
using nexus::NxsToken;

namespace {

/// The split-support parameters by the keywords that name them.
const struct {
    const char* keyword;
    unsigned number;
} kVoruraParameters[] = {
    {"MAXInGroupNoise", CVorura_Parameters::flag_ingroup_split_noise},
    {"MAXOutGroupNoise", CVorura_Parameters::flag_outgroup_split_noise},
    {"MAXSIMIgtoog", CVorura_Parameters::flag_max_sim_ing_to_outg},
    {"MAXSIMOgtoig", CVorura_Parameters::flag_max_sim_outg_to_ing},
    {"SEQuenceComparison", CVorura_Parameters::flag_seqSimilarityMethod},
};

const char* kErrorSupPosNotDetermined = "command:\nSupporting positions can only be printed after "
                                        "they have been determined with the \"";

} // namespace

void CSpect::PrintText(const std::string& text) {
    message = text;
    PrintMessage(false);
}

bool CSpect::PrepareVorura(const NxsToken& token) {
    if (!RequestAnalysis(token)) return false;
    if (!analysis->AreSplitsAnalysed()) {
        analysis->InitSplits();
        analysis->ComputeSplits();
    }
    if (!analysis->IsVoruraInitialised()) analysis->InitVorura();
    return true;
}

void CSpect::HandleVoruraSetParameters(NxsToken& token) {
    if (analysis && analysis->IsVoruraInitialised()) {
        message = "Reseting vorura.";
        PrintMessage(true);
        analysis->PurgeVorura();
    }
    for (;;) {
        token.GetNextToken();
        if (!NextOption(token)) return;
        const NxsString name = token.GetToken();
        unsigned number = 0;
        for (const auto& p : kVoruraParameters)
            if (number == 0 && token.Abbreviation(p.keyword)) number = p.number;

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
        if (number == 0)
            ThrowError(NxsString("Error: Unknown or ambiguous parameter \"") + name +
                           "\" has been encountered while processing the \"SetVoruraParameters\" "
                           "command.\nIt could be that you have forgotten a \";\"to separate two "
                           "successive commands.",
                       token);

        if (number == CVorura_Parameters::flag_seqSimilarityMethod) {
            if (value.Abbreviates("Pairwise"))
                CVorura::parameters.Set(number,
                                        unsigned{CVorura_Parameters::seqSimilarityMethod_pairwise});
            else if (value.Abbreviates("Consensus"))
                CVorura::parameters.Set(
                    number, unsigned{CVorura_Parameters::seqSimilarityMethod_consensus});
            else
                ThrowOnUnknownOptionValue(token, "SequenceComparison", value);
        } else {
            double x = 0;
            if (!ReadRealNumber(value, x))
                ThrowError(NxsString("Error: Expecting a positiv real number but found: \"") +
                               value + "\".",
                           token);
            // Written so that NaN fails it too: "nan" and "inf" are skipped like 1.5.
            if (!(x >= 0.0 && x <= 1.0)) {
                message = "\nError: This vorura parameter must be a floating point number in the "
                          "range 0..1.\nParameter \"";
                message += name;
                message += " = ";
                if (std::fabs(x) < 1e15)
                    message += x;
                else
                    message += value;
                message += "\" will be skipped.";
                PrintMessage(true);
                continue;
            }
            CVorura::parameters.Set(number, x);
        }
        std::ostringstream shown;
        CVorura::parameters.Show(shown, "Parameter value has been changed: ", number);
        PrintText(shown.str());
    }
}

void CSpect::HandleVoruraShowParameters(NxsToken& token) {
    DemandCommandEnd(token, "ShowVoruraParameters");
    std::ostringstream shown;
    shown << "The vorura parameters have the following values:\n";
    CVorura::parameters.Show(shown, "  ", CVorura_Parameters::flag_all_parameter);
    PrintText(shown.str());
}

void CSpect::HandleVoruraDetSupportingPos(NxsToken& token) {
    NxsCharactersBlock& block = *RequestCurCharactersblock(token);
    if (!PrepareVorura(token)) {
        SkipToSemicolon(token);
        return;
    }
    nexus::NxsUnsignedSet taxa;
    nexus::NxsSetReader reader(token, block.GetNTaxTotal(), taxa, block,
                               nexus::NxsSetReader::taxset, assumptions);
    if (!reader.Run()) SkipToSemicolon(token);

    // A taxon's bit is its row in the analysis, which holds the active rows in order.
    std::vector<unsigned> analysisRow(block.GetNTax(), ~0u);
    for (unsigned row = 0, k = 0; row < block.GetNTax(); ++row)
        if (block.IsActiveTaxon(row)) analysisRow[row] = k++;
    mybitset<256> ingroup;
    for (const unsigned i : taxa) {
        const unsigned row = block.GetTaxPos(i);
        const char* warning = nullptr;
        if (row == NxsCharactersBlock::kNoPosition || row >= block.GetNTax())
            warning =
                " does not occur in the character block. It will not be added to the ingroup.";
        else if (!block.IsActiveTaxon(row))
            warning = " has been deleted. It will not be added to the ingroup.";
        if (warning) {
            message = "Warning: The taxon with the number ";
            message += i + 1;
            message += warning;
            PrintMessage(true);
            continue;
        }
        ingroup.set(analysisRow[row]);
    }
    analysis->Vorura_SingleSplit_DetSupportingPos(ingroup, 0);
}

void CSpect::HandleVoruraMultiSplitsDetSupportingPos(NxsToken& token) {
    unsigned flag = 1;
    unsigned number = 0;
    parameters_evolvesearch search;
    NxsString value;
    token.GetNextToken();
    while (NextOption(token)) {
        if (IsOption_andIfTrue_GetNextToken(token, "SPlits", value,
                                            "'occurring', 'all', or 'search'")) {
            if (value.IsCapAbbreviation("Occurring"))
                flag = 1;
            else if (value.IsCapAbbreviation("All"))
                flag = 0;
            else if (value.IsCapAbbreviation("Search"))
                flag = 3;
            else
                ThrowOnUnknownOptionValue(token, "Splits", value);
        } else if (IsOption_Unsigned_andIfTrue_GetNextToken(token, "SEARCHDepth", number,
                                                            "a positive integer")) {
            search.setSearchDepth(number);
        } else if (IsOption_Unsigned_andIfTrue_GetNextToken(token, "SUpportthreshold", number,
                                                            "a positive integer")) {
            search.setSupportThreshold(number);
        } else if (IsOption_Unsigned_andIfTrue_GetNextToken(token, "SEARCHNum", number,
                                                            "a positive integer")) {
            search.setSearchNum(number);
        } else if (IsOption_Unsigned_andIfTrue_GetNextToken(token, "SEARCHLimit", number,
                                                            "a positive integer")) {
            search.setSearchLimit(number);
        } else {
            ThrowOnUnknownOption(token, "voruraMultiSplitsDetSupPos");
        }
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
    } scope{*analysis->GetVorura()};
    scope.vorura.SetControl(std::move(control));
    analysis->Vorura_MultiSplits_DetSupportingPos(flag, search);
}

void CSpect::HandleVoruraOutputSupportingPos(NxsToken& token) {
    CHandle_out_file out(*this);
    unsigned flag = 0;
    NxsString value;
    token.GetNextToken();
    while (NextOption(token)) {
        if (out.isOutFileToken(token)) continue;
        if (IsOption_andIfTrue_GetNextToken(token, "FOrmat", value,
                                            "'asSummary', 'asSeq', or 'asSeqInterleave'")) {
            if (value.IsCapAbbreviation("ASSUmmary"))
                flag = 0;
            else if (value.IsCapAbbreviation("ASSEq"))
                flag = 3;
            else if (value.IsCapAbbreviation("ASSEQInterleave"))
                flag = 1;
            else
                ThrowOnUnknownOptionValue(token, "format", value);
            continue;
        }
        ThrowOnUnknownOption(token, "PrVoruraSupPos");
    }
    if (!analysis || !analysis->IsVoruraInitialised())
        ThrowError(NxsString("Error while handling the \"PrVoruraSupPos\" ") +
                       kErrorSupPosNotDetermined + "VoruraDetSupPos\" command.",
                   token);
    // Without a result the analysis says so (once, also with a log open); no file is
    // written and nothing is reported as saved.
    if (!analysis->GetVorura()->AreSupPosDetermined_SingleSplitAnalysis()) {
        analysis->OutputVorura_SingleSplitSupPos(std::cout, flag);
        return;
    }
    WriteOutput(out, std::cout, "Split support results of the last single split analysis",
                "(PrVoruraSupPos)", [&](std::ostream& os, bool) {
                    analysis->OutputVorura_SingleSplitSupPos(os, flag);
                });
}

void CSpect::HandleVoruraOutputMultiSplitsSupportingPos(NxsToken& token) {
    CHandle_out_file out(*this);
    parameters_printMultiSplits print;
    NxsString value;
    // Each of these options, set to no, takes its part out of the output.
    const struct {
        const char* name;
        unsigned bit;
    } parts[] = {
        {"PRINTSPectrumTable", print_supPosData_list},
        {"PRINTTAXaList", print_splits_taxa_list},
        {"PRINTTABleTitle", print_table_title},
        {"PRINTParameterValues", print_parameter_values},
        {"PRINTBinarySplitNumber", print_bitset},
    };
    token.GetNextToken();
    while (NextOption(token)) {
        if (out.isOutFileToken(token)) continue;
        if (IsOption_Unsigned_andIfTrue_GetNextToken(token, "nBest", print.nbest,
                                                     "a non negative integer"))
            continue;
        if (IsOption_Unsigned_andIfTrue_GetNextToken(
                token, "MinTaxaInIgOrOg", print.minTaxaInIgOrOg, "a non negative integer"))
            continue;
        bool matched = false;
        for (const auto& part : parts) {
            bool yes = true;
            if (!IsOption_YesNo_andIfTrue_GetNextToken(token, part.name, yes)) continue;
            if (!yes) print.output_flag &= ~part.bit;
            matched = true;
            break;
        }
        if (!matched) ThrowOnUnknownOption(token, "PrVoruraMultiSplitsSupPos");
    }
    if (!analysis || !analysis->IsVoruraInitialised())
        ThrowError(NxsString("Error while handling the \"PrVoruraMultiSplitsSupPos\" ") +
                       kErrorSupPosNotDetermined + "VoruraMultiSplitsDetSupPos\" command.",
                   token);
    if (!analysis->GetVorura()->AreSupPosDetermined_MultiSplitsAnalysis()) {
        analysis->OutputVorura_MultiSplitsSupPos(std::cout, print);
        return;
    }
    WriteOutput(out, std::cout, "Split support results of the last multi splits analysis",
                "\"PrVoruraMultiSplitsSupPos\"", [&](std::ostream& os, bool) {
                    analysis->OutputVorura_MultiSplitsSupPos(os, print);
                });
}

void CSpect::HandleVoruraReport(NxsToken& token) {
    DemandCommandEnd(token, "VoruraReport");
    if (!analysis || !analysis->IsVoruraInitialised()) {
        message = "\nError: No vorura object exists. Command to report from this object will be "
                  "ignored.";
        PrintMessage(true);
        return;
    }
    analysis->VoruraReport();
}

} // namespace loxa::engine
