#ifndef LOXA_NEXUS_NXSCHARACTERSBLOCK_H
#define LOXA_NEXUS_NXSCHARACTERSBLOCK_H

/**
 * @file
 * @brief The CHARACTERS block: the alignment the engine analyses.
 */

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "nexus/nxsblock.h"
#include "nexus/nxsdefs.h"
#include "nexus/nxsdiscretematrix.h"
#include "nexus/nxsreader.h"
#include "nexus/nxsstring.h"
#include "nexus/nxstaxablock.h"

namespace loxa::nexus {

class NxsAssumptionsBlock;
class NxsDataBlock;
class NxsFormatReader;

/**
 * @brief Reads DIMENSIONS, FORMAT, TAXLABELS, CHARLABELS, CHARSTATELABELS, STATELABELS and
 * MATRIX, and keeps the matrix with its symbols, labels, exclusions and deletions.
 *
 * Rows of the matrix are the block's taxa in the order of the taxa block; columns are the
 * stored characters (storage columns), which are the original characters less the
 * eliminated ones. Indices are 0-based; every number shown to the user is 1-based.
 *
 * Excluding characters and deleting taxa only clear activity flags; the cells never
 * change. A matrix counts as read (HasMatrix()) once its MATRIX command has ended: a block
 * that failed earlier, or inside the matrix, holds no usable alignment.
 */
class NxsCharactersBlock : public NxsBlock {
    friend class NxsDataBlock;

public:
    /// The data type of the cells, also under the block's name (NxsCharactersBlock::dna).
    using DataTypesEnum = nexus::DataTypesEnum;
    using enum nexus::DataTypesEnum;

    /// Most symbols a symbol list holds.
    static constexpr unsigned kMaxSymbols = 76;
    /// Position-table value of a character or taxon without storage.
    static constexpr unsigned kNoPosition = UINT_MAX;

    /// Bound to the engine's taxa and assumptions blocks (neither owned).
    NxsCharactersBlock(NxsTaxaBlock* tb, NxsAssumptionsBlock* ab);

    /// 1-based position of @p label among the character labels (exact), 0 when absent.
    unsigned CharLabelToNumber(NxsString label) override;
    /// 1-based number of the taxon labelled @p label in the taxa block, 0 when absent.
    unsigned TaxonLabelToNumber(NxsString label) override;
    void Report(std::ostream& out) override;
    void Reset() override;
    void Read(NxsToken& token) override;
    /// The copy shares the cells of the matrix, which do not change once read.
    std::unique_ptr<NxsBlock> SaveContents() const override { return CopyContents(*this); }
    void RestoreContents(NxsBlock& saved) override { MoveContents(*this, saved); }
    /**
     * @brief Reads a foreign alignment whose first word @p token holds: the taxa block is
     * emptied and filled with the file's labels, the matrix with its sequences.
     *
     * The format comes from @p options: a Clustal file (also for an undefined format), whose
     * dimensions are asked on the console, or a FASTA or PHYLIP file (NxsAlignmentText),
     * whose dimensions are those of the file. The data type comes from @p options as well
     * (DNA when undefined); the missing symbol is X for proteins and N otherwise, the gap
     * symbol -. Errors are raised as in a NEXUS matrix.
     */
    void ImportRead(NxsToken& token, NxsReader::ImportOptionsStruct options) override;
    /// The console of the import questions (standard input and output unless set here).
    void SetImportConsole(std::istream& in, std::ostream& out) {
        importIn = &in;
        importOut = &out;
    }

    /// The largest GetObsNumStates() over all stored characters, at least 2.
    virtual unsigned GetMaxObsNumStates() const;
    /// Number of distinct states found in storage column @p j over all rows.
    virtual unsigned GetObsNumStates(unsigned j) const;
    /**
     * @brief Writes one line per taxon that has a row: @p marginText, the label padded to
     * the longest taxon label plus five, then every stored cell in order; with
     * @p use_matchchar a cell equal to the first taxon's is written as the match symbol.
     */
    virtual void DebugShowMatrix(std::ostream& out, bool use_matchchar,
                                 const char* marginText) const;

    unsigned GetNTax() const { return ntax; }
    unsigned GetNTaxTotal() const { return ntaxTotal; }
    unsigned GetNChar() const { return nchar; }
    unsigned GetNCharTotal() const { return ncharTotal; }
    DataTypesEnum GetDataType() const { return datatype; }
    /// The symbol list; state k is symbol k.
    const char* GetSymbols() const { return symbols.c_str(); }
    char GetMissingSymbol() const { return missing; }
    /// 0 when no gap symbol is defined.
    char GetGapSymbol() const { return gap; }
    /// 0 when no match symbol is defined.
    char GetMatchcharSymbol() const { return matchchar; }
    bool IsRespectCase() const { return respectingCase; }
    bool IsTokens() const { return tokens; }
    bool IsInterleave() const { return interleaving; }
    bool IsTranspose() const { return transposing; }
    bool IsLabels() const { return labels; }
    bool IsFormerlyDataBlock() const { return formerly_datablock; }
    /// The label of taxon @p i of the taxa block (row i is taxon i).
    NxsString GetTaxonLabel(unsigned i) const { return taxa->GetTaxonLabel(i); }
    /// The label of storage column @p j; empty when it has none.
    NxsString GetCharLabel(unsigned j) const;
    /// The state labels of storage column @p j (empty when none).
    NxsStringVector GetStateLabels(unsigned j) const;

    /// Whether @p ch is a state symbol (compared without case unless RESPECTCASE).
    bool IsInSymbols(char ch) const { return PositionInSymbols(ch) >= 0; }
    /// 0-based position of @p ch in the symbol list, or -1.
    int PositionInSymbols(char ch) const;

    /// Whether a MATRIX command has been read to its end.
    bool HasMatrix() const { return matrixComplete; }

    /// @name Exclusion and deletion
    /// The Apply operations take 0-based original indices, pass over those without a
    /// storage column or row, and return how many entries changed.
    /// @{
    unsigned ApplyExset(const NxsUnsignedSet& exset);
    unsigned ApplyIncludeset(const NxsUnsignedSet& inset);
    unsigned ApplyDelset(const NxsUnsignedSet& delset);
    unsigned ApplyRestoreset(const NxsUnsignedSet& restoreset);
    void ExcludeCharacter(unsigned j) { activeChar[j] = false; }
    void IncludeCharacter(unsigned j) { activeChar[j] = true; }
    void DeleteTaxon(unsigned i) { activeTaxon[i] = false; }
    void RestoreTaxon(unsigned i) { activeTaxon[i] = true; }
    bool IsActiveChar(unsigned j) const { return activeChar[j]; }
    bool IsActiveTaxon(unsigned i) const { return activeTaxon[i]; }
    unsigned GetNumActiveChar() const;
    unsigned GetNumActiveTaxa() const;
    /// @}

    /// Whether original character @p i is eliminated.
    bool IsEliminated(unsigned i) const {
        return std::binary_search(eliminated.begin(), eliminated.end(), i);
    }
    /// Storage column of original character @p i, or kNoPosition.
    unsigned GetCharPos(unsigned i) const;
    /// The stored characters before original character @p i.
    unsigned StoredBefore(unsigned i) const {
        return i - static_cast<unsigned>(std::lower_bound(eliminated.begin(), eliminated.end(), i) -
                                         eliminated.begin());
    }
    /// Matrix row of taxon @p i of the taxa block, or kNoPosition.
    unsigned GetTaxPos(unsigned i) const { return i < taxaWithRow ? i : kNoPosition; }
    /// Original index of storage column @p j.
    unsigned GetOrigCharIndex(unsigned j) const;
    unsigned GetOrigCharNumber(unsigned j) const { return GetOrigCharIndex(j) + 1; }

    /// @name Cells of row i, storage column j
    /// @{
    unsigned GetNumStates(unsigned i, unsigned j) const { return matrix->GetNumStates(i, j); }
    bool IsGapState(unsigned i, unsigned j) const { return matrix->IsGap(i, j); }
    bool IsMissingState(unsigned i, unsigned j) const { return matrix->IsMissing(i, j); }
    bool IsPolymorphic(unsigned i, unsigned j) const { return matrix->IsPolymorphic(i, j); }
    /// -3 for a gap, -2 for missing data, otherwise the k-th state.
    int GetInternalRepresentation(unsigned i, unsigned j, unsigned k = 0) const {
        if (matrix->IsGap(i, j)) return -3;
        if (matrix->IsMissing(i, j)) return -2;
        return static_cast<int>(matrix->GetState(i, j, k));
    }
    /// The symbol of the k-th state; the gap or missing symbol for such a cell; 0 for a state
    /// without a symbol (tokens mode).
    char GetState(unsigned i, unsigned j, unsigned k = 0) const;
    /// @}

protected:
    virtual void HandleFormat(NxsToken& token);
    virtual void HandleMatrix(NxsToken& token);
    /// Reads one cell into row @p i, storage column @p j; false at the end of a line of an
    /// interleaved matrix.
    virtual bool HandleNextState(NxsToken& token, unsigned i, unsigned j);
    virtual void HandleStdMatrix(NxsToken& token);
    /// The state number of the token among the state labels of storage column @p j.
    virtual unsigned HandleTokenState(NxsToken& token, unsigned j);
    virtual void HandleTransposedMatrix(NxsToken& token);
    /**
     * @brief Reads the interleaved blocks of a Clustal alignment as an interleaved matrix with
     * labels: blank lines, lines of conservation marks and the residue counts at the ends of
     * the lines are passed over, and a label runs up to the next white space.
     */
    void HandleImportMatrix(NxsToken& token);

    void HandleDimensions(NxsToken& token);
    void HandleTaxlabels(NxsToken& token);
    void HandleCharlabels(NxsToken& token);
    void HandleCharstatelabels(NxsToken& token);
    void HandleStatelabels(NxsToken& token);
    /// Reads the set of characters that are read but not stored.
    void HandleEliminate(NxsToken& token);
    void HandleEndblock(NxsToken& token);

    /// @name FORMAT subcommands
    /// @{
    void ReadDatatype(NxsFormatReader& format);
    void ReadRespectcase(NxsFormatReader& format);
    void ReadSymbols(NxsFormatReader& format);
    void ReadEquates(NxsFormatReader& format);
    /// @}

    /// The default symbols and equates of the data type.
    void ResetSymbols();
    /// Fixes the map from original characters to storage columns, which passes over the
    /// eliminated ones when @p check_eliminated (and is the identity otherwise); no ELIMINATE
    /// may follow. The map is worked out from the sorted eliminated characters, so that its
    /// cost follows what ELIMINATE lists, not NCHAR.
    void BuildCharPosArray(bool check_eliminated);
    /// Takes over every content of @p other, which is reset.
    void Consume(NxsCharactersBlock& other);

    NxsTaxaBlock* taxa;
    NxsAssumptionsBlock* assumptionsBlock;
    unsigned ntax = 0;
    unsigned ntaxTotal = 0;
    unsigned nchar = 0;
    unsigned ncharTotal = 0;
    bool newtaxa = false;
    bool newchar = true;
    bool formerly_datablock = false;
    bool respectingCase = false;
    bool transposing = false;
    bool interleaving = false;
    bool tokens = false;
    bool labels = true;
    char missing = '?';
    char gap = '\0';
    char matchchar = '\0';
    std::string symbols;
    NxsStringMap equates;
    /// Shared only with copies of the contents (SaveContents()); a new matrix is read into a
    /// new object.
    std::shared_ptr<NxsDiscreteMatrix> matrix;
    /// The map from original characters to storage columns is fixed (BuildCharPosArray()).
    bool charPosBuilt = false;
    /// Rows go to the taxa of the taxa block in order: taxon i has row i when i is below this.
    unsigned taxaWithRow = 0;
    /// 0-based original indices of the eliminated characters, ascending.
    std::vector<unsigned> eliminated;
    /// One flag per storage column and per row, made once the matrix has been read.
    std::vector<bool> activeChar;
    std::vector<bool> activeTaxon;
    /// Character labels by storage column; only the labels given are held, so that a label
    /// numbered near NCHAR costs no more than one near 1.
    std::map<unsigned, NxsString> charLabels;
    /// Storage columns below this that have no label were passed over in CHARSTATELABELS and
    /// are labelled with one blank.
    unsigned charLabelsEnd = 0;
    /// STATELABELS without character labels: character n is labelled "Character n".
    bool numberedCharLabels = false;
    NxsStringVectorMap charStates;
    DataTypesEnum datatype = standard;
    bool matrixComplete = false;

private:
    /// Where the cells read next go: consecutive cells are consecutive characters of one
    /// taxon, or (transposed) consecutive taxa of one character.
    struct CellRun {
        unsigned taxon;
        unsigned character;
        bool alongTaxa;
        /// An eliminated character: its cells are read and checked, not stored.
        bool drop;
    };

    /// Makes this block the assumptions block's current characters block.
    void NotifyAssumptionsBlock();
    /// Gives storage column @p j the label @p label.
    void SetCharLabel(unsigned j, const NxsString& label);
    bool HasCharLabels() const { return !charLabels.empty() || numberedCharLabels; }
    /// The storage columns given a character or state label, ascending.
    std::vector<unsigned> LabelledColumns() const;
    /**
     * @brief Replaces the matrix by a new one of ntax rows and nchar columns, everything
     * active, builds the cell lookup and lets @p read fill it; a matrix that does not fit
     * into memory is refused with an error.
     */
    void ReadNewMatrix(NxsToken& token, const std::function<void()>& read);

    /// @name Import of foreign alignments
    /// @{
    /// The state of a freshly imported alignment of @p format, taxa block emptied, whose cells
    /// are read as letters.
    void SetUpImport(sourceFormatEnum format);
    /**
     * @brief Gives the letters read by an import their meaning: in the data type @p given, or
     * without one in the data type the letters decide (nucleotide codes only: DNA, or RNA
     * with U and no T; otherwise protein), which a notice through the reader names. A letter
     * the data type has no code for is refused with an error that names it, its taxon and
     * its position.
     */
    void SettleImportDataType(const NxsToken& token, std::optional<DataTypesEnum> given);
    /// ImportCellText() of the first cell, in row order, whose code is marked in @p codes
    /// (one must be); the cells still hold letters of the reading alphabet.
    NxsString FirstCellWith(const std::array<bool, 256>& codes) const;
    /// "letter " (or "character ") + @p c + " (taxon <label>, position <n>)".
    NxsString ImportCellText(char c, unsigned row, unsigned column) const;
    /// Writes @p prompt to the import console and reads a whole number greater than 0;
    /// anything else refuses the import with an error that names @p what.
    unsigned AskImportCount(const NxsToken& token, const char* prompt, const char* what);
    void ImportClustal(NxsToken& token);
    /// Fills the taxa block and the matrix from labels and sequence rows of equal length.
    void StoreImportedRows(NxsToken& token, const NxsStringVector& rowLabels,
                           const std::vector<std::string>& rows);
    /// Reads the next Clustal label, passing over blank lines and lines of conservation marks.
    void FetchClustalLabel(NxsToken& token);
    /// Consumes the digits, blanks and tabs that follow a Clustal label or word of cells.
    void SkipClustalFiller(NxsToken& token);
    /// Raises an error unless only blank lines and conservation marks follow the last cell.
    void DemandClustalEnd(NxsToken& token);
    /// @}

    /// Adds @p label to the taxa block; a label in @p newLabels already is refused.
    void SaveNewTaxonLabel(const NxsString& label, std::unordered_set<std::string>& newLabels,
                           const NxsToken& token);

    /// Reads a row label; a ";" in its place is refused when @p semicolonEnds, with the number
    /// of characters read so far.
    NxsString ReadMatrixLabel(NxsToken& token, bool semicolonEnds, unsigned charactersRead);
    void ReadRowLabel(NxsToken& token, unsigned i, unsigned first,
                      std::unordered_set<std::string>& newLabels);
    void ReadCharacterLabel(NxsToken& token, unsigned c, unsigned first,
                            std::unordered_set<std::string>& newLabels);
    /// Reads the cells of row @p i for original characters [@p first, @p last); returns how
    /// many were read before the line ended.
    unsigned ReadRowCells(NxsToken& token, unsigned i, unsigned first, unsigned last);
    /// Reads up to @p count cells; fewer only when a line of an interleaved matrix ends.
    /// Line ends before the first cell are passed over when @p skipLeadingLineEnds.
    unsigned ReadCells(NxsToken& token, CellRun run, unsigned count, bool skipLeadingLineEnds);
    /// Reads the next cell token; false at a line end of an interleaved matrix.
    bool FetchCellToken(NxsToken& token, bool skipLeadingLineEnds);
    /**
     * @brief Decodes up to @p count cells of @p text from position @p from into @p run,
     * advancing both; stops early only at the end of the text. Returns the cells decoded.
     */
    unsigned DecodeCells(const std::string& text, std::size_t& from, CellRun& run, unsigned count);
    /// Decodes the cell at @p p of a word whose lookup entry @p entry is not a plain code;
    /// returns the position after it.
    std::size_t DecodeSpecialCell(const std::string& text, std::size_t p, int entry,
                                  const CellRun& run);
    void ReadTokenCell(NxsToken& token, const CellRun& run);
    /// The next token of a matrix, taken from the rest of the current word if cells did not
    /// use all of it.
    void NextMatrixToken(NxsToken& token);
    /// Fills the lookup tables from the symbols, equates, special symbols and case rule.
    void BuildCellLookup();
    /// The matrix reading of a cell symbol without equates.
    int BaseCellEntry(unsigned char c) const;
    /**
     * @brief Parses a state set ("{AG}", "(A C)", "{A~T}", or an equate value) into @p d.
     * On failure returns false with @p badSymbol the offending character, or -1 for an
     * invalid range.
     */
    bool ParseStateSet(const std::string& text, NxsDiscreteDatum& d, int& badSymbol) const;
    /// The value of the equate for @p c (exact key first, then the other case).
    const NxsString* FindEquate(unsigned char c) const;
    [[noreturn]] void ThrowBadSymbol(char c, const CellRun& run, std::size_t at);
    /// Raises @p msg at the place just after character @p at of the current word.
    [[noreturn]] void ThrowCellError(const NxsString& msg, std::size_t at);
    /// Writes the cell of row @p i, storage column @p j as the report shows it.
    void WriteCell(std::ostream& out, unsigned i, unsigned j) const;

    /// Symbol → state, with the case rule applied; -1 for no symbol.
    std::array<std::int16_t, 256> symbolLookup{};
    /// Character → matrix code, or one of the negative actions of the matrix reader.
    std::array<std::int16_t, 256> cellLookup{};
    /// Cells left in the current word token (a word like ACGT holds several cells).
    bool pendingCells = false;
    std::size_t pendingFrom = 0;
    /// Where the current word began, for the place of an error in one of its cells.
    file_pos wordPos = 0;
    long wordLine = 0;
    long wordCol = 0;
    /// Where the import questions are answered and asked (see SetImportConsole()).
    std::istream* importIn;
    std::ostream* importOut;
};

} // namespace loxa::nexus

#endif
