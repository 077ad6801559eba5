// The global parameters (SetGlobalParameters, ShowGlobalParameters) and the sequence
// utilities: DetBasefrequencies, PrBasefrequencies, PrSequence and PrConsensusSequence.

#include <cmath>
#include <initializer_list>
#include <sstream>

#include "engine/command/chandle_out_file.h"
#include "engine/command/cspect.h"
#include "engine/command/options.h"
#include "engine/core/canalysis.h"
#include "engine/output/basefreq_table.h"
#include "engine/output/sequence_output.h"

namespace loxa::engine {

using nexus::NxsString;
using nexus::NxsToken;

namespace {

/// Alignments and consensus sequences are written in blocks of this many positions.
constexpr unsigned POSITIONS_PER_BLOCK = 50;

/// A keyword value of an option and what it stands for.
template <class T> struct KeywordValue {
    const char* keyword;
    T value;
};

/**
 * @brief Reads the options of a Pr... command up to its ";": the output-file options, then
 * "FOrmat" with one of @p formats (tested in order, by the value abbreviation rule).
 *
 * @return the format given last, or @p defaultFormat. An unknown format word raises the
 * unknown-keyword error, any other option the unknown-option error of @p commandName.
 */
template <class T>
T readOutputOptions(NxsToken& token, CHandle_out_file& out, const char* commandName,
                    const char* expecting, std::initializer_list<KeywordValue<T>> formats,
                    T defaultFormat) {
    T format = defaultFormat;
    token.GetNextToken();
    while (NextOption(token)) {
        if (out.isOutFileToken(token)) continue;
        NxsString value;
        if (!IsOption_andIfTrue_GetNextToken(token, "FOrmat", value, expecting))
            ThrowOnUnknownOption(token, commandName);
        const KeywordValue<T>* chosen = nullptr;
        for (const KeywordValue<T>& f : formats) {
            if (value.IsCapAbbreviation(f.keyword)) {
                chosen = &f;
                break;
            }
        }
        if (!chosen) ThrowOnUnknownOptionValue(token, "format", value);
        format = chosen->value;
    }
    return format;
}

/// Whether @p text is read as a number that is not finite: "nan", "inf", or one too large
/// for a double. Such a value is no threshold, however it is spelled.
bool isNonFiniteNumber(const std::string& text) {
    double v = 0;
    return ReadRealNumber(text, v) && !std::isfinite(v);
}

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

void CSpect::PrintGlobalParameters(const char* heading, const char* prefix, unsigned flag) {
    std::ostringstream text;
    text << heading;
    globalParameters.Show(text, prefix, flag);
    sink.Message(text.str());
}

void CSpect::HandleSetGlobalParameters(NxsToken& token) {
    // Whatever follows, the next analysis is built with the parameters then in force.
    PurgeAnalysis();
    token.GetNextToken();
    while (NextOption(token)) {
        NxsString value;
        unsigned changed = 0;
        if (IsOption_andIfTrue_GetNextToken(token, "Gapmode", value, "'NewState' or 'Missing'")) {
            if (value.IsCapAbbreviation("Newstate"))
                globalParameters.gapMode = GapMode::newState;
            else if (value.IsCapAbbreviation("Missing"))
                globalParameters.gapMode = GapMode::missing;
            else
                ThrowError(NxsString("Error: Unknown or ambiguous keyword \"") + value +
                               "\" has been encountered as value of the \"GapMode\" parameter. ",
                           token);
            changed = CAnalysis_Parameters::flag_gapMode;
        } else if (IsOption_andIfTrue_GetNextToken(token, "ConsensusThreshold", value,
                                                   "a real number in the range 0..1",
                                                   NxsToken::plusMinusNoPunctuation)) {
            const auto outOfRange = [&](const NxsString& shown) {
                ThrowError(NxsString("\nError: The global parameter \"consensusThreshold\" must "
                                     "be a real number in the range 0..1, but found "
                                     "\"ConsensusThreshold = ") +
                               shown + "\".",
                           token);
            };
            if (isNonFiniteNumber(value)) outOfRange(value);
            double threshold = 0;
            try {
                threshold = value.ConvertToDouble();
            } catch (const NxsString::NxsX_NotADouble&) {
                ThrowError(
                    NxsString("Error: Expecting a real number in the range 0..1 but found \"") +
                        value + "\".",
                    token);
            }
            if (threshold < 0 || threshold > 1) {
                NxsString shown;
                shown += threshold;
                outOfRange(shown);
            }
            globalParameters.consensusThreshold = threshold;
            changed = CAnalysis_Parameters::flag_consensusThreshold;
        } else {
            NxsString msg("Error: Parameter \"");
            msg += ReadOptionAsWritten(token);
            msg += "\" unknown.\nIt could be that you have forgotten a \";\" to separate two "
                   "successive commands.";
            ThrowError(msg, token);
        }
        PrintGlobalParameters("", "Parameter value has been changed: ", changed);
    }
}

void CSpect::HandleShowGlobalParameters(NxsToken& token) {
    DemandCommandEnd(token, "ShowGlobalParameters");
    PrintGlobalParameters("The global parameters have the following values:\n", "  ",
                          CAnalysis_Parameters::flag_all_parameter);
}

void CSpect::HandleDetermineBasefrequencies(NxsToken& token) {
    DemandCommandEnd(token, "DetBasefrequencies");
    if (!RequestAnalysis(token)) return;
    analysis->AnalyseBasefrequencies();
}

void CSpect::HandleOutputBasefrequencies(NxsToken& token) {
    CHandle_out_file out(*this);
    const BasefreqTable table = readOutputOptions<BasefreqTable>(
        token, out, "PrBasefrequencies",
        "'absFrequencies', 'relFrequencies', 'relFrequenciesOnlyAT', or 'relFrequenciesOnlyCG'",
        {{"AbsFrequencies", BasefreqTable::absolute},
         {"RelFrequencies", BasefreqTable::relative},
         {"RELFREQUENCIESONLYCg", BasefreqTable::relativeCG},
         {"RELFREQUENCIESONLYAt", BasefreqTable::relativeAT}},
        BasefreqTable::relative);
    if (!RequestAnalysis(token)) return;
    if (!analysis->AreBasefreqAnalysed()) analysis->AnalyseBasefrequencies();
    // Refused before a file is opened, so that no empty file is reported as saved.
    if (!CanOutputBasefrequencies(*analysis, table)) return;
    WriteOutput(out, Channel::results, "Basefrequencies", "(PrBasefrequencies)",
                [&](std::ostream& os, bool) { OutputBasefrequencies(os, *analysis, table); });
}

void CSpect::HandleOutputSequences(NxsToken& token) {
    CHandle_out_file out(*this);
    const SequenceFormat format = readOutputOptions<SequenceFormat>(
        token, out, "PrSequences", "'nexus', 'fasta', or 'phylip'",
        {{"Nexus", SequenceFormat::nexus},
         {"Fasta", SequenceFormat::fasta},
         {"Phylip", SequenceFormat::phylip}},
        SequenceFormat::nexus);
    if (!RequestAnalysis(token) || !hasPositions(*analysis)) return;
    WriteOutput(out, Channel::results, "Sequence information", "(PrSequences)",
                [&](std::ostream& os, bool) {
                    OutputAllSequences(os, *analysis, format, POSITIONS_PER_BLOCK);
                });
}

void CSpect::HandleOutputConsensusSequence(NxsToken& token) {
    CHandle_out_file out(*this);
    const SequenceFormat format = readOutputOptions<SequenceFormat>(
        token, out, "PrConsensusSequence", "'nexus' or 'fasta'",
        {{"Nexus", SequenceFormat::nexus}, {"Fasta", SequenceFormat::fasta}},
        SequenceFormat::nexus);
    if (!RequestAnalysis(token) || !hasPositions(*analysis)) return;
    WriteOutput(out, Channel::results, "Consensus sequence", "(PrConsensusSequence)",
                [&](std::ostream& os, bool) {
                    OutputConsensusSequence(os, *analysis, format, POSITIONS_PER_BLOCK);
                });
}

} // namespace loxa::engine
