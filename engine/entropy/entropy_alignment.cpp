/*
 * Gathers from an analysis the row pointers, the sizes and the symbols that the entropy
 * computation counts.
 */
#include "engine/entropy/entropy_alignment.h"

#include "engine/core/canalysis.h"

namespace loxa::engine {

void EntropyAlignment::SetSymbols(bool nucleotide, unsigned numRealCharacters,
                                  unsigned numDistCharacters, unsigned gapIndex, unsigned missing) {
    categories.clear();
    missingIndex = missing;
    // Nucleotide data keep the sum over A, C, G, T and the gap that the measure was made for.
    if (nucleotide && numRealCharacters >= 4) {
        categories = {0, 1, 2, 3};
        // An undefined gap index equals numSymbols and so adds no category.
        if (gapIndex < numSymbols) categories.push_back(gapIndex);
        numLetters = 4;
        return;
    }
    for (unsigned c = 0; c < numDistCharacters; ++c) categories.push_back(c);
    // The gap state is a category but no letter: 20 real characters and a gap state give 21
    // categories and 20 letters.
    numLetters = numRealCharacters;
}

EntropyAlignment MakeEntropyAlignment(const CAnalysis& analysis) {
    EntropyAlignment a;
    const CSequences& seq = analysis.GetSequences();
    a.numTaxa = analysis.GetNumTaxa();
    a.numPos = analysis.GetNumPos();
    a.numSymbols = analysis.GetNumSymbols();
    for (unsigned t = 0; t < a.numTaxa; ++t) a.rows.push_back(seq.GetSequence(t));
    // Must follow the assignment of numSymbols, which SetSymbols compares with the gap index.
    a.SetSymbols(analysis.IsNucleotideData(), analysis.GetNumRealCharacters(),
                 analysis.GetNumDistCharacters(), analysis.GetGapIndex(),
                 analysis.GetMissingIndex());
    return a;
}

} // namespace loxa::engine
