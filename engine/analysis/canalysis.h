#ifndef LOXA_ENGINE_ANALYSIS_CANALYSIS_H
#define LOXA_ENGINE_ANALYSIS_CANALYSIS_H

/**
 * @file
 * @brief The analysis object: the recoded alignment, its symbol list and the results of the
 * analyses run on it.
 */

#include <cstddef>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/analysis/analysis_types.h"
#include "engine/analysis/canalysis_parameters.h"
#include "engine/analysis/csequences.h"
#include "engine/analysis/csplits.h"
#include "engine/analysis/ctaxa.h"
#include "engine/analysis/mybitset.h"
#include "engine/analysis/parameters_evolvesearch.h"
#include "engine/analysis/parameters_printmultisplits.h"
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
    /// Creates the split support unless it exists; the splits must exist.
    void InitVorura();
    /// Discards the split support and its results; the splits stay.
    void PurgeVorura();
    /// The split support; null before InitVorura().
    CVorura* GetVorura() { return pyid; }
    /**
     * @brief The support of one split (CVorura::SingleSplit_DetSupPos), with the progress
     * message and the time used.
     */
    void Vorura_SingleSplit_DetSupportingPos(const mybitset<256>& split, unsigned flag);
    /**
     * @brief The multi-split analysis (CVorura::MultiSplits_DetSupPos) of @p flag with the
     * search options @p es, with the start time and the time used.
     */
    void Vorura_MultiSplits_DetSupportingPos(unsigned flag, parameters_evolvesearch& es);
    /// Writes nothing.
    void VoruraReport() const;
    /// The last single-split analysis in the view @p flag, or the message why there is none.
    void OutputVorura_SingleSplitSupPos(std::ostream& os, unsigned flag) const;
    /// The split support table of the last multi-split analysis, or the message why there is
    /// none; the table is sorted as @p param_pr asks and keeps that order.
    void OutputVorura_MultiSplitsSupPos(std::ostream& os,
                                        const parameters_printMultiSplits& param_pr);

    /// The splits map as text (CSplits::printSplitsMap_deb) with this symbol list; an error
    /// message without splits.
    void printSplitsMap_deb(std::ostream& os) const;
    /// The split data of position @p pos as text (CSplits::printSplitsData_deb); an error
    /// message without splits.
    void printSplitsData_deb(std::ostream& os, unsigned pos) const;

    /// Formats of OutputAllSequences() and OutputConsensusSequence().
    static constexpr unsigned format_nexus = 0;
    static constexpr unsigned format_fasta = 1;
    static constexpr unsigned format_phylip = 2;

    /// Forms of the base-frequency table, OutputBasefrequencies().
    static constexpr unsigned basefreq_abs = 1;
    static constexpr unsigned basefreq_rel = 2;
    static constexpr unsigned basefreq_relAT = 4;
    static constexpr unsigned basefreq_relCG = 8;

    /// Whether the data are nucleotides (DNA, RNA, nucleotide): only then do the symbols of
    /// indices 0 to 3 stand for A, C, G and T (U).
    bool IsNucleotideData() const;

    /// Counts the base frequencies unless they exist, with its progress messages and timing.
    void AnalyseBasefrequencies();

    /**
     * @brief Writes the base-frequency table: a header line and one line per taxon, in a
     * first column as wide as the longest label and a blank, then columns of 10 characters.
     *
     * @p flag basefreq_abs: the count of each real character, their total, and the count of
     * the gap and missing symbols; basefreq_relAT and basefreq_relCG: the relative frequency
     * of index 0 plus index 3, respectively index 1 plus index 2 (A+T and C+G); any other
     * value the relative frequency of each real character, followed, when bit value 2 is set
     * and the data are nucleotides, by both sums. Relative values have six decimals. Without
     * base frequencies, or for sums of data that are not nucleotides, a message is printed
     * (CanOutputBasefrequencies()) and nothing is written.
     */
    void OutputBasefrequencies(std::ostream& os, unsigned flag) const;
    /// Whether OutputBasefrequencies() can write the table of @p flag; prints why not.
    bool CanOutputBasefrequencies(unsigned flag) const;

    /**
     * @brief Writes "#NEXUS" and the start of a DATA block of @p ntax taxa and the positions
     * of this analysis, up to its FORMAT command.
     *
     * The block defines its own taxa, so that the file is read without a TAXA block. FORMAT
     * gives the data type (data that are not of a type with a symbol list of its own are
     * written as STANDARD), RESPECTCASE when two symbols differ only in case, SYMBOLS when
     * the real characters are not those of the data type, INTERLEAVE, and the missing and
     * gap symbols: @p missingSymb and @p gapSymb when they are not 0, otherwise those of the
     * analysis when they are defined.
     */
    void Output_nexusCharBlockHeader(std::ostream& os, unsigned ntax, char missingSymb,
                                     char gapSymb) const;
    /**
     * @brief Writes the alignment as NEXUS (format_nexus), FASTA (format_fasta) or PHYLIP
     * (format_phylip), every cell as its symbol.
     *
     * NEXUS and PHYLIP are interleaved in blocks of @p num_interleave positions (0: one
     * block), the symbols in column 31, labels cut to 28 characters; the NEXUS blocks are
     * headed by their position numbers as comments and NEXUS labels are quoted where needed
     * (the label column then widens when a quoted label is longer). PHYLIP gives the labels
     * in the first block only; FASTA writes one record per taxon, its sequence on one line.
     * FASTA and PHYLIP labels are one word. Labels are kept distinct (UniqueLabels()). Any
     * other format writes "Internal error in CAnalysis::OutputAllSequences." to standard
     * error.
     */
    void OutputAllSequences(std::ostream& os, unsigned flag_format, unsigned num_interleave) const;
    /// Writes the FASTA record of taxon @p ti: ">" and its label (as OutputAllSequences()
    /// writes it), then its sequence on one line.
    void OutputSequence_fasta(std::ostream& os, unsigned ti) const;
    /**
     * @brief Writes the consensus of all taxa, with the global consensus threshold, as a
     * NEXUS DATA block of one taxon, 'Consensus sequence' (format_nexus, in blocks of
     * @p num_interleave positions), or as a FASTA record "> Consensus sequence"
     * (format_fasta).
     *
     * A position without consensus is written as the missing symbol, or '?' when none is
     * defined. Any other format writes "Internal error in
     * CAnalysis::OutputConsensusSequence." to standard error.
     */
    void OutputConsensusSequence(std::ostream& os, unsigned flag_format,
                                 unsigned num_interleave) const;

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
    /// Prints @p start, runs @p analysis on the split support with the time it takes, or
    /// says that there is no split support.
    void RunVoruraAnalysis(const std::string& start, const std::function<void(CVorura&)>& analysis);
    /// Whether results of the split support can be printed: without split support, or
    /// without the results (@p determined false) the message why not, @p missing, is printed.
    bool VoruraResultsExist(bool determined, const char* missing) const;
    /// The taxon labels as a format writes them: cut to @p maxLength characters (0: not
    /// cut), made distinct, then quoted where NEXUS needs it or else made one word.
    CTaxa WrittenLabels(std::size_t maxLength, bool nexusQuoted) const;
    /// The symbols of every position of row @p ti.
    std::string RowSymbols(unsigned ti) const;
    /// The positions from @p first, at most @p count of them (all for 0), in order.
    std::vector<unsigned> PositionBlock(unsigned first, unsigned count) const;
    /// Writes an interleaved NEXUS matrix: "Matrix", then per block of @p num_interleave
    /// positions an empty line, the position numbers and @p writeRows, then ";" and "END;".
    void
    OutputNexusMatrix(std::ostream& os, unsigned num_interleave, unsigned columnWidth,
                      const std::function<void(const std::vector<unsigned>&)>& writeRows) const;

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
