#ifndef LOXA_ENGINE_CORE_CANALYSIS_H
#define LOXA_ENGINE_CORE_CANALYSIS_H

/**
 * @file
 * @brief The analysis object: the recoded alignment, its symbol list and the results of the
 * analyses run on it.
 */

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/analysis_result.h"
#include "engine/core/analysis_types.h"
#include "engine/core/canalysis_parameters.h"
#include "engine/core/cbasefreq.h"
#include "engine/core/csequences.h"
#include "engine/core/ctaxa.h"
#include "engine/core/cvorura_parameters.h"
#include "engine/core/state_set_cells.h"
#include "engine/core/taxon_set.h"
#include "engine/util/message_sink.h"
#include "engine/util/time_and_resource_usage.h"

namespace loxa::engine {

/**
 * @brief The object on which every analysis of the engine runs.
 *
 * It holds the alignment recoded into symbol indices (CSequences), the taxon labels (CTaxa)
 * and the symbol list, and owns the result objects of the analyses, one of each kind
 * (ResultKind), each created on first need: the base frequencies here, the splits and the
 * split support by the stages that compute them (engine/splits/analysis_splits.h,
 * engine/support/analysis_support.h). The interpreter builds it from the current alignment
 * when a command needs data and discards it when the data or the global parameters change;
 * it is never rebuilt in place.
 *
 * Symbol list, with len the number of symbols of the alignment (four for DNA):
 * - indices 0 .. len-1 are the alignment's symbols, in its order (the real characters);
 * - index len is the gap, when a gap symbol is defined and the gap mode is NewState;
 * - the next index is the missing-data symbol, when one is defined.
 * Indices below numDistCharacters are letters. In gap mode Missing the gap has no index and
 * gap cells are stored as missing data. An undefined gap or missing index equals
 * numSymbols; whenever a missing symbol is defined, missingIndex equals numDistCharacters.
 *
 * Messages (progress, warnings, errors) go to the interpreter's message sink (Sink()); result
 * tables go to the stream given to the output functions. Methods whose prerequisite is
 * missing print a message and return instead of throwing.
 */
class CAnalysis {
public:
    /**
     * @brief An analysis of @p NTaxa taxa and @p NPos positions, every cell 0, every label
     * empty, no results.
     *
     * @param char_list the alignment's symbols, zero-terminated.
     * @param GapSym, MisSym the gap and missing symbols; 0 means not defined.
     * @param param_parameters, param_voruraParameters the global and split-support
     * parameters of the analysis, copied.
     * @param param_sink where the analysis reports; it must outlive the analysis.
     * More than MAX_TAXA taxa, or a symbol list that fails CheckSymbolList(), throw an
     * InternalError.
     */
    CAnalysis(unsigned NTaxa, unsigned NPos, DataTypesEnum DType, const char* char_list,
              char GapSym, char MisSym, const CAnalysis_Parameters& param_parameters,
              const CVorura_Parameters& param_voruraParameters, MessageSink& param_sink);
    ~CAnalysis();
    CAnalysis(const CAnalysis&) = delete;
    CAnalysis& operator=(const CAnalysis&) = delete;

    /**
     * @brief Why no analysis can be built on an alignment with @p numBlockSymbols symbols and
     * these gap and missing symbols in gap mode @p gapMode; empty when one can.
     *
     * Gaps cannot be treated as missing without a missing symbol, and the symbol indices
     * (with the gap and missing symbols) must fit below 255.
     */
    static std::string CheckSymbolList(std::size_t numBlockSymbols, char GapSym, char MisSym,
                                       GapMode gapMode);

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
    /// Records the states of cell (@p ti, @p pi), which holds two or more and is stored as
    /// missing data (SetChar() with -2); a row's cells come in rising position order.
    void SetStateSet(unsigned ti, unsigned pi, const StateSetCells::StateSet& set) {
        stateSets.Add(ti, pi, set);
    }
    /// The cells of two or more states, as they were read.
    const StateSetCells& GetStateSets() const { return stateSets; }
    void SetTaxonLabel(unsigned ti, const std::string& label) { tax.SetTaxonLabel(ti, label); }
    const std::string& GetTaxonLabel(unsigned ti) const { return tax.GetTaxonLabel(ti); }
    void SetOriginalPosNumber(unsigned pos, unsigned number) {
        seq.SetOriginalPosNumber(pos, number);
    }
    unsigned GetOriginalPosNumber(unsigned pos) const { return seq.GetOriginalPosNumber(pos); }

    unsigned GetNumTaxa() const { return taxaNum; }
    /// The taxa of the analysis, bits 0 .. GetNumTaxa()-1: the universe of every taxon set of
    /// the analysis. Every set the analysis and its results keep has no bit outside it.
    const TaxonSet& GetTaxonMask() const { return taxonMask; }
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

    /// Whether the data are nucleotides (DNA, RNA, nucleotide): only then do the symbols of
    /// indices 0 to 3 stand for A, C, G and T (U).
    bool IsNucleotideData() const;

    /// The result of kind @p Result::resultKind; null until it has been stored.
    template <class Result> const Result* GetResult() const {
        return static_cast<const Result*>(results[Slot(Result::resultKind)].get());
    }
    template <class Result> Result* GetResult() {
        return static_cast<Result*>(results[Slot(Result::resultKind)].get());
    }
    /// Stores @p result as the result of its kind, replacing (and destroying) an earlier one.
    template <class Result> Result& SetResult(std::unique_ptr<Result> result) {
        Result& stored = *result;
        results[Slot(Result::resultKind)] = std::move(result);
        return stored;
    }
    /// Destroys the result of kind @p kind, if there is one.
    void DiscardResult(ResultKind kind) { results[Slot(kind)].reset(); }

    /// Whether the base frequencies have been counted.
    bool AreBasefreqAnalysed() const { return GetResult<CBasefreq>() != nullptr; }
    /// Counts the base frequencies unless they exist, with its progress messages and timing.
    void AnalyseBasefrequencies();

    /// Where the analysis and its results report.
    MessageSink& Sink() const { return sink; }

    /// Starts the timing of an analysis: @p tru becomes now.
    static void BeginAnalysis(TimeAndResourceUsage& tru);
    /**
     * @brief Prints "Time used for analysis: " and the time since @p tru as HH:MM:SS (the
     * hours may have more digits), without an end of line.
     */
    void EndAnalysis(const TimeAndResourceUsage& tru) const;

    /// The global parameters the analysis was built with.
    const CAnalysis_Parameters& GetParameters() const { return parameters; }
    /// The split-support parameters of the analysis; the split support reads them when it
    /// evaluates a split.
    const CVorura_Parameters& GetVoruraParameters() const { return voruraParameters; }
    /// Replaces the split-support parameters, as the interpreter does when they change.
    void SetVoruraParameters(const CVorura_Parameters& p) { voruraParameters = p; }

    /// The threads the analyses on this object may use; 0: every processor available to the
    /// process. The results do not depend on it.
    unsigned GetNumThreads() const { return numThreads; }
    void SetNumThreads(unsigned n) { numThreads = n; }

private:
    static constexpr std::size_t Slot(ResultKind kind) { return static_cast<std::size_t>(kind); }

    CAnalysis_Parameters parameters;
    CVorura_Parameters voruraParameters;
    unsigned numThreads = 0;
    unsigned taxaNum;
    unsigned posNum;
    TaxonSet taxonMask;
    CSequences seq;
    StateSetCells stateSets;
    CTaxa tax;
    DataTypesEnum dataType;
    chartype gapIndex = 0;
    chartype missingIndex = 0;
    /// numSymbols characters and a terminating zero.
    std::string allSymbols;
    chartype numSymbols = 0;
    chartype numRealCharacters = 0;
    chartype numDistCharacters = 0;
    MessageSink& sink;
    /// The results, owned, by kind; each is null until its analysis runs.
    std::array<std::unique_ptr<CAnalysisResult>, static_cast<std::size_t>(ResultKind::count)>
        results;
};

} // namespace loxa::engine

#endif
