#ifndef LOXA_ENGINE_SPLITS_CSPLITS_H
#define LOXA_ENGINE_SPLITS_CSPLITS_H

/**
 * @file
 * @brief The splits of an alignment: the taxon set of every letter at every position, merged
 * into the splits map, and the position statistics.
 */

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/core/analysis_result.h"
#include "engine/core/csequences.h"
#include "engine/core/taxon_set.h"
#include "engine/splits/csplitsmap.h"

namespace loxa::engine {

/**
 * @brief Turns the recoded alignment into splits.
 *
 * At every position the taxa that carry one letter (a symbol index below numDistCharacters)
 * form a taxon set. assembleSplitsMap_doStats() gathers the distinct sets of all positions
 * into the splits map (CSplitsMap), counts the different letters of each position, keeps the
 * taxa without missing data at each position, and counts positions by their number of
 * letters; warnIfDataStrange() then reports positions without any letter.
 *
 * Positions are classified in this order: every taxon has a gap (only when the gap has an
 * index of its own): an all-gap position; no letter at all: an all-missing position (slot 0
 * of the histogram); every taxon has a gap or missing data (only when both have an index): a
 * gap-or-missing position. These three kinds add no split. Every other position with d
 * letters counts in histogram slot d and adds the set of each of its letters to the map.
 *
 * The computation reads the alignment column by column (in blocks of columns, so that rows
 * are read in cache-line runs) and builds the few sets of each column only for the moment;
 * what it keeps per position is one byte of letter count and, when a missing symbol is
 * defined, the number of the position's missing set in a table of distinct missing sets.
 */
class CSplits : public CAnalysisResult {
public:
    static constexpr ResultKind resultKind = ResultKind::splits;

    /**
     * @brief The split data of an alignment of @p param_taxaNum taxa (at most 256) and
     * @p param_posNum positions; every set empty, every position without missing data.
     *
     * @param param_numDistCharacters indices below it are letters.
     * @param param_numSymbols the number of symbol indices; every cell is below it.
     * @param param_gapSymbol_storageIndex the gap's index, @p param_numSymbols when the gap
     * has no index of its own.
     * @param param_missingSymbol_storageIndex the missing symbol's index, @p param_numSymbols
     * when none is defined.
     * More than 256 taxa, more than 255 symbols or indices beyond @p param_numSymbols throw
     * an InternalError.
     */
    CSplits(unsigned param_taxaNum, unsigned param_posNum, unsigned param_numDistCharacters,
            unsigned param_numSymbols, unsigned param_gapSymbol_storageIndex,
            unsigned param_missingSymbol_storageIndex);

    /**
     * @brief Builds the splits map, the letter counts and the position statistics from
     * @p seq, replacing any earlier result.
     *
     * @p seq must have the dimensions given at construction and every cell below
     * numSymbols; otherwise an InternalError is thrown.
     */
    void assembleSplitsMap_doStats(const CSequences& seq);

    /// Writes a warning for each kind of position without letters that occurs.
    void warnIfDataStrange(std::ostream& os) const;

    const CSplitsMap& getSplitsMap() const { return splitsMap; }
    /// The number of entries of the splits map.
    unsigned getNumSplitsInSplitsMap() const { return splitsMap.size(); }

    /**
     * @brief The taxa that do not have missing data at @p pos (@p pos below the number of
     * positions); every taxon when no taxon has. Null when no missing symbol is defined.
     */
    const TaxonSet* GetMissingSplit(unsigned pos) const {
        return IsMissingIndexed() ? &missingSets[missingSetOfPos[pos]] : nullptr;
    }
    /// The number of taxa with missing data at @p pos; throws an InternalError out of range.
    unsigned GetNumMissingAtPos(unsigned pos) const;
    /// The number of different letters at @p pos; throws an InternalError out of range.
    unsigned GetNumDiffLettersAtPos(unsigned pos) const;

    /**
     * @brief The position statistics: slots 0 .. numDistCharacters count the positions by
     * their number of letters (slot 0: all-missing positions); then the all-gap slot when the
     * gap has an index, then the gap-or-missing slot when the gap and the missing symbol both
     * have one.
     */
    const std::vector<unsigned>& GetPositionStatistics() const { return positionStatistics_ul; }

    /**
     * @brief The splits map as text: the symbol list, each entry's set and its (position,
     * symbol) pairs in map order, and the number of entries. @p allSymbols holds the symbol
     * character of each index.
     */
    void printSplitsMap_deb(std::ostream& os, const char* allSymbols) const;
    /**
     * @brief The taxon set and taxon count of every symbol at @p charpos (the missing
     * symbol's set being the taxa without missing data), the letter count and the position
     * statistics; a range message for a position out of range.
     */
    void printSplitsData_deb(std::ostream& os, unsigned charpos, const char* allSymbols) const;

    /// Bytes held by the split data.
    std::size_t MemoryUsage() const;

private:
    bool IsGapIndexed() const { return gapSymbol_storageIndex != numSymbols; }
    bool IsMissingIndexed() const { return missingSymbol_storageIndex != numSymbols; }

    /// A letter set of a column, waiting to be numbered in the table of distinct sets.
    struct LetterSet;
    /**
     * @brief Classifies position @p pos, records its letter count and missing set, and
     * appends its letter sets to @p letters when it adds splits.
     * @param sets the raw taxon set of each symbol at the position, WORDS words each.
     * @return the number of letter sets appended.
     */
    unsigned AddColumn(unsigned pos, const std::uint64_t* sets, std::vector<LetterSet>& letters);

    unsigned taxaNum;
    unsigned posNum;
    unsigned numDistCharacters;
    unsigned numSymbols;
    unsigned gapSymbol_storageIndex;
    unsigned missingSymbol_storageIndex;
    /// The all-gap and gap-or-missing slots of positionStatistics_ul; none when they do not exist.
    unsigned oGapSplits_storageIndex;
    unsigned oGapMisSplits_storageIndex;

    /// The number of different letters of each position.
    std::vector<std::uint8_t> diffLetters;
    /// Per position, the number of its set in missingSets (when a missing symbol is defined).
    std::vector<std::uint32_t> missingSetOfPos;
    /// Distinct sets of taxa without missing data; number 0 is FullSplit.
    CTaxonSetTable missingSets;
    /// The number of taxa with missing data of each set of missingSets.
    std::vector<std::uint16_t> missingCounts;

    /// The set of every letter that does not occur at a position.
    TaxonSet ZeroSplit;
    /// Every taxon: the missing set of a position without missing data.
    TaxonSet FullSplit;
    std::vector<unsigned> positionStatistics_ul;
    CSplitsMap splitsMap;
};

} // namespace loxa::engine

#endif
