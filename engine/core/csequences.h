#ifndef LOXA_ENGINE_CORE_CSEQUENCES_H
#define LOXA_ENGINE_CORE_CSEQUENCES_H

/**
 * @file
 * @brief The alignment recoded into symbol indices, with consensus and pairwise comparison.
 */

#include <cstddef>
#include <vector>

#include "engine/core/analysis_types.h"
#include "engine/core/taxon_set.h"

namespace loxa::engine {

/**
 * @brief The recoded alignment: one row of symbol indices per taxon, one column per position.
 *
 * The cells are stored in one contiguous array, row after row, so that a taxon's sequence is a
 * contiguous run of posNum indices. Indices are those of the analysis' symbol list; below
 * numDistCharacters they are letters, at or above it gap (in gap mode Missing) and missing
 * data. Row, position and symbol indices passed in must be in range: the methods do not check
 * them, since they serve the inner loops of the split-support analysis.
 */
class CSequences {
public:
    /// An alignment of @p Ntaxa rows and @p Npos positions, every cell 0.
    CSequences(unsigned Ntaxa, unsigned Npos, DataTypesEnum Dt);

    unsigned GetTaxaNum() const { return taxaNum; }
    unsigned GetPosNum() const { return posNum; }
    DataTypesEnum GetDatatype() const { return datatype; }

    chartype GetChar(unsigned TaxaIndex, unsigned PosIndex) const {
        return seqData[index(TaxaIndex, PosIndex)];
    }
    void SetChar(unsigned TaxaIndex, unsigned PosIndex, chartype Char) {
        seqData[index(TaxaIndex, PosIndex)] = Char;
    }
    /// The posNum symbol indices of row @p TaxaIndex, contiguous.
    const chartype* GetSequence(unsigned TaxaIndex) const {
        // data(), not [0]: a row of no positions (every character excluded) is empty.
        return seqData.data() + index(TaxaIndex, 0);
    }

    /// Stores the 1-based number that position @p pos has in the original matrix.
    void SetOriginalPosNumber(unsigned pos, unsigned number) { originalPosNumbers[pos] = number; }
    /// The 1-based number of position @p pos in the original matrix.
    unsigned GetOriginalPosNumber(unsigned pos) const { return originalPosNumbers[pos]; }

    /**
     * @brief Marks and counts the positions at which two rows hold the same letter.
     *
     * Position p is a match when @p pos_vec[p] is non-zero and both rows hold the same index
     * there, that index being below @p numDistCharacters: missing data never matches, a gap
     * matches a gap only when it is a state of its own. @p match_vec[p] becomes 1 for a match
     * and 0 otherwise, for every position. Both arrays have posNum entries.
     * @return the number of matches.
     */
    unsigned PairwiseSequenceSymbolMatches(unsigned taxon1, unsigned taxon2,
                                           unsigned numDistCharacters, const signed char* pos_vec,
                                           signed char* match_vec) const;
    /// As above, comparing row @p taxon1 with @p ref_seq, a sequence of posNum indices.
    unsigned PairwiseSequenceSymbolMatches(unsigned taxon1, const std::vector<chartype>& ref_seq,
                                           unsigned numDistCharacters, const signed char* pos_vec,
                                           signed char* match_vec) const;

    /**
     * @brief The consensus of the rows in @p setOfTaxa, one index per position.
     *
     * At each position the letter (index below @p numDistCharacters) carried by most taxa of
     * the set is the consensus, when it is carried by at least ceil(n * @p consensusThreshold)
     * of the n taxa of the set (taxa with a gap or missing data count in n) and no other letter
     * is carried equally often. Otherwise the position gets @p numDistCharacters, "no
     * consensus", which is the missing index when a missing symbol is defined. @p conSeq must
     * already hold posNum entries; set bits beyond the last row are ignored.
     * @param numSymbols the number of symbol indices of the analysis; every cell is below it.
     */
    void ConsensusSequence(std::vector<chartype>& conSeq, const TaxonSet& setOfTaxa,
                           unsigned numDistCharacters, unsigned numSymbols,
                           double consensusThreshold) const;

    /**
     * @brief The consensus index of one position from the counts of its symbol indices: the
     * most frequent letter when it is unique and reaches @p minimum, else
     * @p numDistCharacters. A letter that no taxon carries is never the consensus, not even
     * with a threshold of 0.
     */
    static chartype ConsensusIndex(const unsigned* counts, unsigned numDistCharacters,
                                   unsigned minimum);
    /**
     * @brief ceil(@p n * @p threshold), the number of taxa that must carry the consensus.
     *
     * The product of a decimal threshold and a taxon count that is an integer in exact
     * arithmetic may come out a little above it in binary (25 * 0.28 gives
     * 7.000000000000001); the tolerance keeps the minimum at that integer.
     */
    static unsigned ConsensusMinimum(unsigned n, double threshold);

    /**
     * @brief How many taxa of @p taxaSet carry each symbol index at position @p pos.
     *
     * @p frequencies[0 .. numSymbols-1] are set to 0, then the entry of each taxon's index is
     * incremented; @p frequencies must already hold at least @p numSymbols entries.
     */
    void GetSymbolFrequenciesAtPosition(unsigned pos, TaxonSet taxaSet, unsigned numSymbols,
                                        std::vector<unsigned>& frequencies) const;

private:
    std::size_t index(unsigned TaxaIndex, unsigned PosIndex) const {
        return std::size_t{TaxaIndex} * posNum + PosIndex;
    }
    /// The rows of the taxa in @p set, in row order; bits beyond the last row are ignored.
    std::vector<const chartype*> RowsOfTaxa(const TaxonSet& set) const;

    unsigned taxaNum;
    unsigned posNum;
    DataTypesEnum datatype;
    /// The 1-based number of each position in the original matrix.
    std::vector<unsigned> originalPosNumbers;
    /// taxaNum rows of posNum symbol indices, row after row.
    std::vector<chartype> seqData;
};

} // namespace loxa::engine

#endif
