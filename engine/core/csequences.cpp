/*
 * Holds the recoded alignment and compares or summarises its rows. Both pairwise comparisons share
 * one kernel, with either a second taxon or a given sequence as the partner. ConsensusSequence()
 * collects the rows of a taxon set, turns the threshold into a smallest count, then counts each
 * column and lets ConsensusIndex() decide. Indices from numDistCharacters up neither match nor win
 * a consensus.
 */
#include "engine/core/csequences.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace loxa::engine {

namespace {

/// The match kernel shared by both pairwise comparisons; written without branches so that it
/// vectorises.
unsigned CountSymbolMatches(const chartype* a, const chartype* b, unsigned posNum,
                            unsigned numDistCharacters, const signed char* pos_vec,
                            signed char* match_vec) {
    unsigned matches = 0;
    for (unsigned p = 0; p < posNum; ++p) {
        // Testing a[p] against the limit is enough, since a match needs b[p] to be equal; two
        // missing cells agree but do not count.
        const bool match = (pos_vec[p] != 0) & (a[p] == b[p]) & (a[p] < numDistCharacters);
        match_vec[p] = static_cast<signed char>(match);
        matches += match;
    }
    return matches;
}

} // namespace

chartype CSequences::ConsensusIndex(const unsigned* counts, unsigned numDistCharacters,
                                    unsigned minimum) {
    const auto none = static_cast<chartype>(numDistCharacters);
    if (numDistCharacters == 0) return none;
    unsigned max = 0;
    bool tie = false;
    for (unsigned c = 1; c < numDistCharacters; ++c) {
        // An equal count takes over max and marks a tie, which a higher count clears again: 2, 2,
        // 3 yields index 2, while 3, 1, 3 ends tied and yields none.
        if (counts[c] >= counts[max]) {
            tie = counts[c] == counts[max];
            max = c;
        }
    }
    if (tie || counts[max] == 0 || counts[max] < minimum) return none;
    return static_cast<chartype>(max);
}

unsigned CSequences::ConsensusMinimum(unsigned n, double threshold) {
    // The small subtraction keeps a product that rounding left just above a whole number from
    // being raised to the next one. At threshold 0.5, 10 rows need 5 and 5 rows need 3.
    const double product = n * threshold - 1e-9;
    return product <= 0 ? 0u : static_cast<unsigned>(std::ceil(product));
}

CSequences::CSequences(unsigned Ntaxa, unsigned Npos, DataTypesEnum Dt)
    : taxaNum(Ntaxa), posNum(Npos), datatype(Dt), originalPosNumbers(Npos, 0),
      seqData(std::size_t{Ntaxa} * Npos, 0) {}

unsigned CSequences::PairwiseSequenceSymbolMatches(unsigned taxon1, unsigned taxon2,
                                                   unsigned numDistCharacters,
                                                   const signed char* pos_vec,
                                                   signed char* match_vec) const {
    return CountSymbolMatches(GetSequence(taxon1), GetSequence(taxon2), posNum, numDistCharacters,
                              pos_vec, match_vec);
}

unsigned CSequences::PairwiseSequenceSymbolMatches(unsigned taxon1,
                                                   const std::vector<chartype>& ref_seq,
                                                   unsigned numDistCharacters,
                                                   const signed char* pos_vec,
                                                   signed char* match_vec) const {
    return CountSymbolMatches(GetSequence(taxon1), ref_seq.data(), posNum, numDistCharacters,
                              pos_vec, match_vec);
}

std::vector<const chartype*> CSequences::RowsOfTaxa(const TaxonSet& set) const {
    std::vector<const chartype*> rows;
    rows.reserve(std::min(set.count(), taxaNum));
    set.for_each_set_bit([&](unsigned t) {
        if (t < taxaNum) rows.push_back(GetSequence(t));
    });
    return rows;
}

void CSequences::ConsensusSequence(std::vector<chartype>& conSeq, const TaxonSet& setOfTaxa,
                                   unsigned numDistCharacters, unsigned numSymbols,
                                   double consensusThreshold) const {
    const std::vector<const chartype*> rows = RowsOfTaxa(setOfTaxa);
    // The share is taken of the rows found, including those with a missing cell at a position:
    // with 10 rows at 0.5, four equal letters and six missing cells give no consensus.
    const unsigned minimum =
        ConsensusMinimum(static_cast<unsigned>(rows.size()), consensusThreshold);
    // One slot per possible index, so that no cell can count outside the array. Clearing the
    // slots of the analysis' symbols at each position is enough: the decision reads only the
    // letters among them.
    std::array<unsigned, std::numeric_limits<chartype>::max() + 1> counts{};
    const std::size_t used =
        std::min<std::size_t>(std::max(numSymbols, numDistCharacters), counts.size());
    // The rows are read column by column: at most 256 rows, so the lines being read stay in
    // the cache from one position to the next.
    for (unsigned p = 0; p < posNum; ++p) {
        std::fill_n(counts.begin(), used, 0u);
        for (const chartype* row : rows) ++counts[row[p]];
        // Written by index without resizing, so the caller must supply conSeq with at least posNum
        // elements.
        conSeq[p] = ConsensusIndex(counts.data(), numDistCharacters, minimum);
    }
}

void CSequences::GetSymbolFrequenciesAtPosition(unsigned pos, TaxonSet taxaSet, unsigned numSymbols,
                                                std::vector<unsigned>& frequencies) const {
    // The vector is not resized either: it needs numSymbols elements, and each index in the column
    // must lie below that number to be counted from zero.
    std::fill_n(frequencies.begin(), numSymbols, 0u);
    taxaSet.for_each_set_bit([&](unsigned t) {
        if (t < taxaNum) ++frequencies[GetChar(t, pos)];
    });
}

} // namespace loxa::engine
