#include "engine/core/canalysis.h"

#include <cstring>

namespace loxa::engine {

CAnalysis_Parameters CAnalysis::parameters;

namespace {

/// Symbol indices are chartype values, and numSymbols itself marks an undefined index.
constexpr std::size_t MAX_SYMBOLS = 255;

bool gapsAreMissing() {
    return CAnalysis::parameters.Get_u(CAnalysis_Parameters::flag_gapMode) ==
           CAnalysis_Parameters::gapMode_missing;
}

} // namespace

std::string CAnalysis::CheckSymbolList(std::size_t numBlockSymbols, char GapSym, char MisSym) {
    if (GapSym && !MisSym && gapsAreMissing())
        return "I cannot treat gaps as missing, if no missing symbol is specified. "
               "Initialisation aborded.";
    const std::size_t total = numBlockSymbols + (GapSym && !gapsAreMissing()) + (MisSym != 0);
    if (total > MAX_SYMBOLS)
        return "Error: The data set has " + std::to_string(numBlockSymbols) +
               " symbols; together with the gap and missing symbols an analysis can hold at "
               "most " +
               std::to_string(MAX_SYMBOLS) + ". No analysis has been built.";
    return {};
}

CAnalysis::CAnalysis(unsigned NTaxa, unsigned NPos, DataTypesEnum DType, const char* char_list,
                     char GapSym, char MisSym, MessageSink& param_sink)
    : taxaNum(NTaxa), posNum(NPos), taxonMask(TaxonSet::LowBits(NTaxa)), seq(NTaxa, NPos, DType),
      tax(NTaxa), dataType(DType), allSymbols(char_list), sink(param_sink) {
    if (!CheckSymbolList(allSymbols.size(), GapSym, MisSym).empty())
        throw "Internal error. Invalid symbol list.";
    numRealCharacters = numDistCharacters = numSymbols = static_cast<chartype>(allSymbols.size());
    if (GapSym && !gapsAreMissing()) {
        gapIndex = numSymbols++;
        ++numDistCharacters;
        allSymbols += GapSym;
    }
    if (MisSym) {
        missingIndex = numSymbols++;
        allSymbols += MisSym;
    }
    if (!GapSym || gapsAreMissing()) gapIndex = numSymbols;
    if (!MisSym) missingIndex = numSymbols;
}

CAnalysis::~CAnalysis() {
    // A result may read results of earlier kinds.
    for (std::size_t k = results.size(); k-- > 0;) results[k].reset();
}

bool CAnalysis::SetChar(unsigned ti, unsigned pi, int c) {
    unsigned index;
    if (c >= 0) {
        if (static_cast<unsigned>(c) >= numRealCharacters) return false;
        index = static_cast<unsigned>(c);
    } else if (c == -2 || (c == -3 && gapsAreMissing())) {
        index = missingIndex;
    } else {
        index = gapIndex;
    }
    // Without a missing (or gap) symbol such a cell has no index either.
    if (index >= numSymbols) return false;
    seq.SetChar(ti, pi, static_cast<chartype>(index));
    return true;
}

void CAnalysis::BeginAnalysis(TimeAndResourceUsage& tru) {
    tru.reset();
}

void CAnalysis::EndAnalysis(const TimeAndResourceUsage& tru) const {
    const TimeAndResourceUsage now;
    sink.Message("Time used for analysis: " + getTimeDiff_asString(tru, now));
}

bool CAnalysis::IsNucleotideData() const {
    return dataType == DataTypesEnum::dna || dataType == DataTypesEnum::rna ||
           dataType == DataTypesEnum::nucleotide;
}

void CAnalysis::AnalyseBasefrequencies() {
    sink.Message("\nComputing base frequencies for current character block.\n");
    TimeAndResourceUsage tru;
    BeginAnalysis(tru);
    if (!AreBasefreqAnalysed())
        SetResult(std::make_unique<CBasefreq>(seq, numSymbols, numRealCharacters));
    EndAnalysis(tru);
    sink.Message("\n");
}

} // namespace loxa::engine
