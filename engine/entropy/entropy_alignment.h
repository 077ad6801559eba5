#ifndef LOXA_ENGINE_ENTROPY_ENTROPY_ALIGNMENT_H
#define LOXA_ENGINE_ENTROPY_ENTROPY_ALIGNMENT_H

/**
 * @file
 * @brief The recoded alignment as the tree entropies read it.
 */

#include <vector>

#include "engine/core/analysis_types.h"
#include "engine/core/taxon_set.h"

namespace loxa::engine {

class CAnalysis;

/**
 * @brief A flat view of the recoded alignment and of the symbols that a clade's entropy
 * counts; the cells stay where they are.
 *
 * The entropy of a clade at a position counts how many of its taxa carry each category. For
 * nucleotide data the categories are the indices 0 to 3 (A, C, G and T or U) and the gap,
 * when it is a state of its own; any further symbol of the data set counts in the clade's
 * size but in no category. For every other data type the categories are all real characters
 * and the gap state: the letters of the analysis. Taxa with missing data do not count.
 */
struct EntropyAlignment {
    unsigned numTaxa = 0;
    unsigned numPos = 0;
    /// Every cell is a symbol index below numSymbols.
    unsigned numSymbols = 0;
    /// The numPos cells of each row.
    std::vector<const chartype*> rows;
    /// The symbol indices that are categories, in the order their terms are summed.
    std::vector<unsigned> categories;
    /// The missing index; numSymbols when the data have no missing symbol.
    unsigned missingIndex = 0;
    /// The symbols 0 .. numLetters-1 are the letters of which a four-taxon split of two
    /// pairs may show four different ones.
    unsigned numLetters = 0;

    /**
     * @brief Fills the categories, the missing index and the letters for data with these
     * symbols: real characters 0 .. @p numRealCharacters-1, letters (real characters and the
     * gap state) 0 .. @p numDistCharacters-1, and the gap and missing indices (numSymbols
     * when undefined).
     */
    void SetSymbols(bool nucleotide, unsigned numRealCharacters, unsigned numDistCharacters,
                    unsigned gapIndex, unsigned missing);
};

/// The view of the alignment of @p analysis; valid while the analysis lives.
EntropyAlignment MakeEntropyAlignment(const CAnalysis& analysis);

} // namespace loxa::engine

#endif
