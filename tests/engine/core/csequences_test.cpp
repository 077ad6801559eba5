#include "engine/core/csequences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/core/taxon_sets.h"

namespace loxa::engine {
namespace {

/// Gap mode NewState: A C G T and the gap are letters, '?' is missing.
constexpr const char* NEWSTATE_SYMBOLS = "ACGT-?";
constexpr unsigned NEWSTATE_DIST = 5;
/// Gap mode Missing: gaps are recorded as missing data.
constexpr const char* MISSING_SYMBOLS = "ACGT?";
constexpr unsigned MISSING_DIST = 4;

/// An alignment whose rows are written with the characters of @p symbols.
CSequences Alignment(const std::vector<std::string>& rows, const std::string& symbols) {
    CSequences seq(static_cast<unsigned>(rows.size()), static_cast<unsigned>(rows[0].size()),
                   DataTypesEnum::dna);
    for (unsigned t = 0; t < rows.size(); ++t)
        for (unsigned p = 0; p < rows[t].size(); ++p)
            seq.SetChar(t, p, static_cast<chartype>(symbols.find(rows[t][p])));
    return seq;
}

/// The consensus written with @p symbols, a position without consensus as '*'.
std::string Consensus(const CSequences& seq, const Set& taxa, const std::string& symbols,
                      unsigned numDist, double threshold) {
    std::vector<chartype> con(seq.GetPosNum(), 99);
    seq.ConsensusSequence(con, taxa, numDist, static_cast<unsigned>(symbols.size()), threshold);
    std::string text;
    for (chartype c : con) text += c == numDist ? '*' : symbols.at(c);
    return text;
}

TEST(CSequences, ConstructionAndCells) {
    CSequences seq(3, 4, DataTypesEnum::protein);
    EXPECT_EQ(seq.GetTaxaNum(), 3u);
    EXPECT_EQ(seq.GetPosNum(), 4u);
    EXPECT_EQ(seq.GetDatatype(), DataTypesEnum::protein);
    for (unsigned t = 0; t < 3; ++t)
        for (unsigned p = 0; p < 4; ++p) EXPECT_EQ(seq.GetChar(t, p), 0);
    seq.SetChar(2, 3, 7);
    seq.SetChar(1, 0, 5);
    EXPECT_EQ(seq.GetChar(2, 3), 7);
    EXPECT_EQ(seq.GetChar(1, 0), 5);
    EXPECT_EQ(seq.GetSequence(2)[3], 7);
    EXPECT_EQ(seq.GetSequence(1)[0], 5);
    seq.SetOriginalPosNumber(0, 1);
    seq.SetOriginalPosNumber(3, 9);
    EXPECT_EQ(seq.GetOriginalPosNumber(0), 1u);
    EXPECT_EQ(seq.GetOriginalPosNumber(3), 9u);
}

TEST(CSequences, PairwiseMatchesCountOnlyLettersInTheMask) {
    const struct {
        const char* a;
        const char* b;
        const char* mask;
        const char* symbols;
        unsigned numDist;
        const char* matches;
    } cases[] = {
        {"ACGTA", "ACGTC", "11111", NEWSTATE_SYMBOLS, NEWSTATE_DIST, "11110"},
        {"ACGTA", "ACGTA", "10101", NEWSTATE_SYMBOLS, NEWSTATE_DIST, "10101"},
        // Missing data never matches; a gap matches a gap only as a state of its own.
        {"A?-?-", "A?-A-", "11111", NEWSTATE_SYMBOLS, NEWSTATE_DIST, "10101"},
        {"A?-?-", "A?-A-", "11111", MISSING_SYMBOLS, MISSING_DIST, "10000"},
        {"TTTT", "TTTT", "0000", NEWSTATE_SYMBOLS, NEWSTATE_DIST, "0000"},
    };
    for (const auto& c : cases) {
        // In gap mode Missing the analysis stores gaps as the missing index.
        std::string a = c.a, b = c.b;
        if (c.numDist == MISSING_DIST)
            for (std::string* row : {&a, &b})
                for (char& x : *row)
                    if (x == '-') x = '?';
        const CSequences seq = Alignment({a, b}, c.symbols);
        const std::size_t n = a.size();
        std::vector<signed char> mask(n), match(n, 7), matchRef(n, 7);
        for (std::size_t p = 0; p < n; ++p) mask[p] = static_cast<signed char>(c.mask[p] - '0');
        std::vector<chartype> ref(n);
        for (unsigned p = 0; p < n; ++p) ref[p] = seq.GetChar(1, p);

        const unsigned count =
            seq.PairwiseSequenceSymbolMatches(0, 1, c.numDist, mask.data(), match.data());
        const unsigned countRef =
            seq.PairwiseSequenceSymbolMatches(0, ref, c.numDist, mask.data(), matchRef.data());
        std::string text;
        for (signed char m : match) text += static_cast<char>('0' + m);
        EXPECT_EQ(text, c.matches) << c.a << " " << c.b << " " << c.mask;
        EXPECT_EQ(count, static_cast<unsigned>(std::count(text.begin(), text.end(), '1')));
        EXPECT_EQ(countRef, count);
        EXPECT_EQ(matchRef, match);
    }
}

TEST(CSequences, ConsensusMajorityTiesAndThreshold) {
    // Columns: A2 G2 (tie) | A3 G1 | A2 G1 ?1 | G3 A1 | A2 C1 G1 | C2 A1 T1 | -3 A1 | ????
    const CSequences seq =
        Alignment({"AAAGACA?", "AAAGAC-?", "GAGGCA-?", "GG?AGT-?"}, NEWSTATE_SYMBOLS);
    const Set all = Bits({0, 1, 2, 3});
    EXPECT_EQ(Consensus(seq, all, NEWSTATE_SYMBOLS, NEWSTATE_DIST, 0.5), "*AAGAC-*");
    // A minimum of 3 of 4 taxa: the missing taxon still counts in the total.
    EXPECT_EQ(Consensus(seq, all, NEWSTATE_SYMBOLS, NEWSTATE_DIST, 0.75), "*A*G**-*");
    EXPECT_EQ(Consensus(seq, all, NEWSTATE_SYMBOLS, NEWSTATE_DIST, 1.0), "********");
    // A threshold of 0 still needs a unique most frequent letter carried by some taxon.
    EXPECT_EQ(Consensus(seq, all, NEWSTATE_SYMBOLS, NEWSTATE_DIST, 0.0), "*AAGAC-*");
    // Only the taxa of the set count.
    EXPECT_EQ(Consensus(seq, Bits({0, 1}), NEWSTATE_SYMBOLS, NEWSTATE_DIST, 0.5), "AAAGAC**");
    EXPECT_EQ(Consensus(seq, Bits({3}), NEWSTATE_SYMBOLS, NEWSTATE_DIST, 0.5), "GG*AGT-*");
    EXPECT_EQ(Consensus(seq, Set(), NEWSTATE_SYMBOLS, NEWSTATE_DIST, 0.5), "********");
}

TEST(CSequences, ConsensusWithGapsAsMissingAndOneLetter) {
    const CSequences seq = Alignment({"A??", "A?A", "?AA", "??A"}, MISSING_SYMBOLS);
    const Set all = Bits({0, 1, 2, 3});
    EXPECT_EQ(Consensus(seq, all, MISSING_SYMBOLS, MISSING_DIST, 0.5), "A*A");
    EXPECT_EQ(Consensus(seq, all, MISSING_SYMBOLS, MISSING_DIST, 0.75), "**A");
    // One distinct letter: index 0 is the consensus once it reaches the minimum, but a
    // column of missing data has none even with a threshold of 0.
    const CSequences one = Alignment({"A??", "A?A", "??A", "??A"}, "A?");
    EXPECT_EQ(Consensus(one, all, "A?", 1, 0.5), "A*A");
    EXPECT_EQ(Consensus(one, all, "A?", 1, 0.75), "**A");
    EXPECT_EQ(Consensus(one, all, "A?", 1, 0.0), "A*A");
}

TEST(CSequences, ConsensusIgnoresSetBitsBeyondTheRows) {
    // A set of all 256 bits names rows that do not exist.
    const CSequences seq = Alignment({"AC", "AG", "TG"}, NEWSTATE_SYMBOLS);
    EXPECT_EQ(Consensus(seq, Set::LowBits(256), NEWSTATE_SYMBOLS, NEWSTATE_DIST, 0.5), "AG");
}

TEST(CSequences, ConsensusMinimumIsNotRaisedByRounding) {
    // 25 * 0.28 is 7 but comes out as 7.000000000000001 in binary: 7 of 25 reach the minimum.
    std::vector<std::string> rows(25, "?");
    for (unsigned t = 0; t < 7; ++t) rows[t] = "C";
    const CSequences seq = Alignment(rows, NEWSTATE_SYMBOLS);
    const Set all = Set::LowBits(25);
    EXPECT_EQ(Consensus(seq, all, NEWSTATE_SYMBOLS, NEWSTATE_DIST, 0.28), "C");
    EXPECT_EQ(Consensus(seq, all, NEWSTATE_SYMBOLS, NEWSTATE_DIST, 0.29), "*");
}

TEST(CSequences, SymbolFrequenciesAtPosition) {
    const CSequences seq = Alignment({"A-", "A?", "G-", "??", "AT"}, NEWSTATE_SYMBOLS);
    std::vector<unsigned> freq(8, 42);
    seq.GetSymbolFrequenciesAtPosition(0, Bits({0, 1, 2, 3, 4}), 6, freq);
    EXPECT_EQ(freq, (std::vector<unsigned>{3, 0, 1, 0, 0, 1, 42, 42}));
    seq.GetSymbolFrequenciesAtPosition(1, Bits({0, 2, 3, 200}), 6, freq);
    EXPECT_EQ(freq, (std::vector<unsigned>{0, 0, 0, 0, 2, 1, 42, 42}));
    seq.GetSymbolFrequenciesAtPosition(1, Set(), 6, freq);
    EXPECT_EQ(freq, (std::vector<unsigned>{0, 0, 0, 0, 0, 0, 42, 42}));
}

} // namespace
} // namespace loxa::engine
