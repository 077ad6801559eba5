/*
 * Maps the codes of alignment cells to symbol indices and owns the results computed from them. The
 * constructor fixes the index layout, and SetChar() then places each code in it. Cells have to be
 * stored before AnalyseBasefrequencies(), because the counts are taken once and later SetChar()
 * calls do not update them.
 */
#include "engine/core/canalysis.h"

#include <cstring>

#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

/// Symbol indices are chartype values, and numSymbols itself marks an undefined index.
constexpr std::size_t MAX_SYMBOLS = 255;

/// The taxon mask of @p n taxa.
TaxonSet maskOf(unsigned n) {
    // Runs in the constructor's initialiser list, where taxonMask comes before seq, so too many
    // taxa throw before the alignment is allocated.
    if (n > MAX_TAXA) throw InternalError("Internal error. An analysis holds at most 256 taxa.");
    return TaxonSet::LowBits(n);
}

} // namespace

std::string CAnalysis::CheckSymbolList(std::size_t numBlockSymbols, char GapSym, char MisSym,
                                       GapMode gapMode) {
    const bool gapsAreMissing = gapMode == GapMode::missing;
    if (GapSym && !MisSym && gapsAreMissing)
        return "I cannot treat gaps as missing, if no missing symbol is specified. "
               "Initialisation aborded.";
    // Each condition adds 0 or 1: the 4 DNA symbols with a gap state and a missing symbol make 6,
    // while 254 symbols with both make 256 and are refused.
    const std::size_t total = numBlockSymbols + (GapSym && !gapsAreMissing) + (MisSym != 0);
    if (total > MAX_SYMBOLS)
        return "Error: The data set has " + std::to_string(numBlockSymbols) +
               " symbols; together with the gap and missing symbols an analysis can hold at "
               "most " +
               std::to_string(MAX_SYMBOLS) + ". No analysis has been built.";
    return {};
}

CAnalysis::CAnalysis(unsigned NTaxa, unsigned NPos, DataTypesEnum DType, const char* char_list,
                     char GapSym, char MisSym, const CAnalysis_Parameters& param_parameters,
                     const CVorura_Parameters& param_voruraParameters, MessageSink& param_sink)
    : parameters(param_parameters), voruraParameters(param_voruraParameters), taxaNum(NTaxa),
      posNum(NPos), taxonMask(maskOf(NTaxa)), seq(NTaxa, NPos, DType), stateSets(NTaxa), tax(NTaxa),
      dataType(DType), allSymbols(char_list), sink(param_sink) {
    // This has to precede the casts to chartype below: a longer list would wrap around in an
    // unsigned char.
    if (!CheckSymbolList(allSymbols.size(), GapSym, MisSym, parameters.gapMode).empty())
        throw InternalError("Internal error. Invalid symbol list.");
    const bool gapsAreMissing = parameters.gapMode == GapMode::missing;
    numRealCharacters = numDistCharacters = numSymbols = static_cast<chartype>(allSymbols.size());
    // For "ACGT" with both symbols defined, NewState gives gap 4, missing 5 and numSymbols 6;
    // Missing gives missing 4, numSymbols 5 and an undefined gap of 5.
    if (GapSym && !gapsAreMissing) {
        gapIndex = numSymbols++;
        ++numDistCharacters;
        allSymbols += GapSym;
    }
    if (MisSym) {
        missingIndex = numSymbols++;
        allSymbols += MisSym;
    }
    // Undefined indices are set last because they must equal the final numSymbols, where
    // allSymbols yields its terminating zero.
    if (!GapSym || gapsAreMissing) gapIndex = numSymbols;
    if (!MisSym) missingIndex = numSymbols;
}

CAnalysis::~CAnalysis() {
    // A result may read results of earlier kinds.
    for (std::size_t k = results.size(); k-- > 0;) results[k].reset();
}

bool CAnalysis::SetChar(unsigned ti, unsigned pi, int c) {
    unsigned index;
    if (c >= 0) {
        // Compared with the real characters, not with numSymbols: for DNA, code 4 is refused even
        // where index 4 is the gap.
        if (static_cast<unsigned>(c) >= numRealCharacters) return false;
        index = static_cast<unsigned>(c);
    } else if (c == -2 || (c == -3 && parameters.gapMode == GapMode::missing)) {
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
    // When the counts already exist only the counting is skipped; the messages and the time are
    // still printed.
    if (!AreBasefreqAnalysed())
        SetResult(std::make_unique<CBasefreq>(seq, numSymbols, numRealCharacters));
    EndAnalysis(tru);
    sink.Message("\n");
}

} // namespace loxa::engine
