#ifndef LOXA_ENGINE_ANALYSIS_CANALYSIS_H
#define LOXA_ENGINE_ANALYSIS_CANALYSIS_H

/**
 * @file
 * @brief The analysis object: the recoded alignment, its symbol list and the results of the
 * analyses run on it.
 */

#include <fstream>
#include <ostream>
#include <string>

#include "engine/analysis/analysis_types.h"
#include "engine/analysis/canalysis_parameters.h"
#include "engine/analysis/csequences.h"
#include "engine/analysis/csplits.h"
#include "engine/analysis/ctaxa.h"
#include "engine/util/time_and_resource_usage.h"

namespace loxa::engine {

class CBasefreq;
class CVorura;
class CMinEntropy;

/**
 * @brief The object on which every analysis of the engine runs.
 *
 * It holds the alignment recoded into symbol indices (CSequences), the taxon labels (CTaxa)
 * and the symbol list, and owns the result objects of the analyses, each created on first
 * need: splits (CSplits), base frequencies, split support and tree entropies. The
 * interpreter builds it from the current alignment when a command needs data and discards
 * it when the data or the global parameters change; it is never rebuilt in place.
 *
 * Symbol list, with len the number of symbols of the alignment (four for DNA):
 * - indices 0 .. len-1 are the alignment's symbols, in its order (the real characters);
 * - index len is the gap, when a gap symbol is defined and the gap mode is NewState;
 * - the next index is the missing-data symbol, when one is defined.
 * Indices below numDistCharacters are letters. In gap mode Missing the gap has no index and
 * gap cells are stored as missing data. An undefined gap or missing index equals
 * numSymbols; whenever a missing symbol is defined, missingIndex equals numDistCharacters.
 *
 * Messages (progress, warnings, errors) go through PrintMessage() to standard error and to
 * the log while one is open; result tables go to the stream given to the output methods.
 * Methods whose prerequisite is missing print a message and return instead of throwing.
 */
class CAnalysis {
public:
    /**
     * @brief An analysis of @p NTaxa taxa and @p NPos positions, every cell 0, every label
     * empty, no results.
     *
     * @param char_list the alignment's symbols, zero-terminated.
     * @param GapSym, MisSym the gap and missing symbols; 0 means not defined.
     * @param param_logf_open, param_logf the interpreter's log flag and log stream.
     * The symbol list must pass CheckSymbolList(); otherwise the text "Internal error.
     * Invalid symbol list." is thrown.
     */
    CAnalysis(unsigned NTaxa, unsigned NPos, DataTypesEnum DType, const char* char_list,
              char GapSym, char MisSym, bool& param_logf_open, std::ofstream& param_logf);
    ~CAnalysis();
    CAnalysis(const CAnalysis&) = delete;
    CAnalysis& operator=(const CAnalysis&) = delete;

    /**
     * @brief Why no analysis can be built on an alignment with @p numBlockSymbols symbols and
     * these gap and missing symbols under the current gap mode; empty when one can.
     *
     * Gaps cannot be treated as missing without a missing symbol, and the symbol indices
     * (with the gap and missing symbols) must fit below 255.
     */
    static std::string CheckSymbolList(std::size_t numBlockSymbols, char GapSym, char MisSym);

    /**
     * @brief Stores the code @p c of a cell: a symbol's position in the symbol list (c >= 0),
     * -2 for missing data (also a polymorphic or ambiguous cell) or -3 for a gap.
     *
     * -2 is stored as the missing index; -3 as the missing index in gap mode Missing and as
     * the gap index otherwise; any other negative code as the gap index.
     * @return false, storing nothing, when @p c is not below the number of real characters
     * (a state that is not in the symbol list cannot become a symbol index).
     */
    bool SetChar(unsigned ti, unsigned pi, int c);
    void SetTaxonLabel(unsigned ti, const std::string& label) { tax.SetTaxonLabel(ti, label); }
    const std::string& GetTaxonLabel(unsigned ti) const { return tax.GetTaxonLabel(ti); }
    void SetOriginalPosNumber(unsigned pos, unsigned number) {
        seq.SetOriginalPosNumber(pos, number);
    }
    unsigned GetOriginalPosNumber(unsigned pos) const { return seq.GetOriginalPosNumber(pos); }

    unsigned GetNumTaxa() const { return taxaNum; }
    unsigned GetNumPos() const { return posNum; }
    DataTypesEnum GetDataType() const { return dataType; }
    unsigned GetNumSymbols() const { return numSymbols; }
    unsigned GetNumRealCharacters() const { return numRealCharacters; }
    unsigned GetNumDistCharacters() const { return numDistCharacters; }
    unsigned GetGapIndex() const { return gapIndex; }
    unsigned GetMissingIndex() const { return missingIndex; }
    /// The gap character; the terminating zero when the gap has no index.
    char GetGapSymbol() const { return allSymbols[gapIndex]; }
    /// The missing character; the terminating zero when none is defined.
    char GetMissingSymbol() const { return allSymbols[missingIndex]; }
    bool IsGapSymbolDefined() const { return gapIndex != numSymbols; }
    bool IsMissingSymbolDefined() const { return missingIndex != numSymbols; }
    /// The symbol character of every index, zero-terminated after numSymbols characters.
    const char* GetAllSymbols() const { return allSymbols.c_str(); }

    const CSequences& GetSequences() const { return seq; }
    CSequences& GetSequences() { return seq; }
    const CTaxa& GetTaxa() const { return tax; }
    /// The splits; null before InitSplits().
    const CSplits* GetSplits() const { return pspl; }
    CSplits* GetSplits() { return pspl; }

    /// Whether the splits exist (InitSplits() has been called).
    bool AreSplitsAnalysed() const { return pspl != nullptr; }
    bool AreBasefreqAnalysed() const { return pbfr != nullptr; }
    bool IsVoruraInitialised() const { return pyid != nullptr; }
    bool AreTreeEntropiesAnalysed() const { return pmen != nullptr; }

    /// Creates the split data for this alignment unless it exists.
    void InitSplits();
    /**
     * @brief Computes the splits of every position and warns about positions without
     * letters, on standard error and on the log; an error message without InitSplits().
     */
    void ComputeSplits();
    /// The splits map as text (CSplits::printSplitsMap_deb) with this symbol list; an error
    /// message without splits.
    void printSplitsMap_deb(std::ostream& os) const;
    /// The split data of position @p pos as text (CSplits::printSplitsData_deb); an error
    /// message without splits.
    void printSplitsData_deb(std::ostream& os, unsigned pos) const;

    /// Writes @p value to standard error, flushed, and to the log while it is open.
    void PrintMessage(const char* value) const;
    void PrintMessage(const std::string& value) const;
    void PrintMessage(unsigned value) const;

    /// Starts the timing of an analysis: @p tru becomes now.
    static void BeginAnalysis(TimeAndResourceUsage& tru);
    /**
     * @brief Prints "Time used for analysis: " and the time since @p tru as HH:MM:SS (the
     * hours may have more digits), without an end of line.
     */
    void EndAnalysis(const TimeAndResourceUsage& tru) const;

    /// The global parameters, shared by every analysis of the program run.
    static CAnalysis_Parameters parameters;

private:
    unsigned taxaNum;
    unsigned posNum;
    CSequences seq;
    CTaxa tax;
    DataTypesEnum dataType;
    chartype gapIndex = 0;
    chartype missingIndex = 0;
    /// numSymbols characters and a terminating zero.
    std::string allSymbols;
    chartype numSymbols = 0;
    chartype numRealCharacters = 0;
    chartype numDistCharacters = 0;
    bool& logf_open;
    std::ofstream& logf;
    /// Result objects, owned; each is null until its analysis runs.
    CBasefreq* pbfr = nullptr;
    CSplits* pspl = nullptr;
    CVorura* pyid = nullptr;
    CMinEntropy* pmen = nullptr;
};

} // namespace loxa::engine

#endif
