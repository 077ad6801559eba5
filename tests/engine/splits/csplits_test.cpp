/*
 * Tests CSplits, which turns each alignment column into taxon sets, one per letter, and collects
 * equal sets in a map with their positions and symbols. Alignment codes text rows as symbol
 * indexes, and Compute builds a CSplits and fills it with assembleSplitsMap_doStats. Small
 * hand-made alignments fix the printed text, statistics, warnings and range checks. Random
 * alignments are then compared with Reference, a plain cell-by-cell computation. Most checks run
 * in two gap modes, described by Coding.
 */
#include "engine/splits/csplits.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/internal_error.h"
#include "tests/engine/core/taxon_sets.h"
#include "tests/engine/written.h"

namespace loxa::engine {
namespace {

/// How an analysis codes DNA with gap '-' and missing '?' in one gap mode.
struct Coding {
    const char* name;
    /// The symbol of each index.
    std::string symbols;
    // Indexes below this number are letters and give splits. NewState counts the gap among them,
    // hence 5 and not 4.
    unsigned numDist;
    // A value equal to the number of symbols means that there is no gap index, as 5 does for the
    // five symbols ACGT?.
    unsigned gap;
    unsigned missing;
};
/// Gap mode NewState: A C G T and the gap are letters.
const Coding NEWSTATE{"NewState", "ACGT-?", 5, 4, 5};
/// Gap mode Missing: the gap has no index; gap cells are stored as missing data.
const Coding GAPMISSING{"Missing", "ACGT?", 4, 5, 4};

unsigned indexOf(const Coding& coding, char c) {
    // In mode Missing a gap cell becomes ?, index 4. In NewState the gap keeps its own index 4 and
    // ? has 5.
    if (c == '-' && coding.gap == coding.symbols.size()) c = '?';
    const auto i = coding.symbols.find(c);
    EXPECT_NE(i, std::string::npos) << c;
    return static_cast<unsigned>(i);
}

CSequences Alignment(const std::vector<std::string>& rows, const Coding& coding) {
    // The first row sets the number of positions, so there must be at least one row and all rows
    // must have the same length.
    CSequences seq(static_cast<unsigned>(rows.size()), static_cast<unsigned>(rows[0].size()),
                   DataTypesEnum::dna);
    for (unsigned t = 0; t < rows.size(); ++t)
        for (unsigned p = 0; p < rows[t].size(); ++p)
            seq.SetChar(t, p, static_cast<chartype>(indexOf(coding, rows[t][p])));
    return seq;
}

std::unique_ptr<CSplits> Compute(const CSequences& seq, const Coding& coding) {
    // Construction only fixes the sizes and the symbol coding; the map and the statistics are
    // filled by the call after it.
    auto splits = std::make_unique<CSplits>(seq.GetTaxaNum(), seq.GetPosNum(), coding.numDist,
                                            static_cast<unsigned>(coding.symbols.size()),
                                            coding.gap, coding.missing);
    splits->assembleSplitsMap_doStats(seq);
    return splits;
}

// Eight positions of four taxa, one of each kind:
//   0 AAGG and 1 CCTT (same split twice), 2 AAA? (missing data), 3 ---- (all gaps),
//   4 -?-? (gaps and missing data), 5 ???? (all missing), 6 AAAA (constant), 7 ACG-.
const std::vector<std::string> MIXED = {
    "ACA--?AA",
    "ACA-??AC",
    "GTA--?AG",
    "GT?-??A-",
};

TEST(CSplits, MapOrderPairsAndStatisticsInBothGapModes) {
    struct Case {
        const Coding& coding;
        std::string map;
        std::vector<unsigned> stats;
        std::vector<unsigned> diffLetters;
    };
    // Splits are ordered as binary numbers with the first taxon as the lowest bit: 1000 is 1, 0100
    // is 2, 1100 is 3, 0010 is 4 and 1110 is 7. In mode Missing the split 0001 disappears, because
    // the gap of position 7 is no longer a letter.
    const Case cases[] = {
        {NEWSTATE,
         "The list of characters: A C G T - ? \n"
         "Split: 1000\nPos:   (7,A), \n"
         "Split: 0100\nPos:   (7,C), \n"
         "Split: 1100\nPos:   (0,A), (1,C), \n"
         "Split: 0010\nPos:   (7,G), \n"
         "Split: 1110\nPos:   (2,A), \n"
         "Split: 0001\nPos:   (7,-), \n"
         "Split: 0011\nPos:   (0,G), (1,T), \n"
         "Split: 1111\nPos:   (6,A), \n"
         "\nNumber of different splits found: 8\n",
         // Letter counts 0 .. 5, then all-gap and gap-or-missing positions.
         {1, 2, 2, 0, 1, 0, 1, 1},
         {2, 2, 1, 1, 1, 0, 1, 4}},
        {GAPMISSING,
         "The list of characters: A C G T ? \n"
         "Split: 1000\nPos:   (7,A), \n"
         "Split: 0100\nPos:   (7,C), \n"
         "Split: 1100\nPos:   (0,A), (1,C), \n"
         "Split: 0010\nPos:   (7,G), \n"
         "Split: 1110\nPos:   (2,A), \n"
         "Split: 0011\nPos:   (0,G), (1,T), \n"
         "Split: 1111\nPos:   (6,A), \n"
         "\nNumber of different splits found: 7\n",
         {3, 2, 2, 1, 0},
         {2, 2, 1, 0, 0, 0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coding.name);
        const auto splits = Compute(Alignment(MIXED, c.coding), c.coding);
        const char* symbols = c.coding.symbols.c_str();
        EXPECT_EQ(Written([&](std::ostream& os) { splits->printSplitsMap_deb(os, symbols); }),
                  c.map);
        // In NewState position 5 falls in slot 0, positions 2 and 6 in slot 1, 0 and 1 in slot 2,
        // 7 in slot 4, 3 in the all-gap slot and 4 in the mixture slot. In mode Missing positions
        // 3, 4 and 5 all have no letter, which gives the 3 in slot 0.
        EXPECT_EQ(splits->GetPositionStatistics(), c.stats);
        // The letter count is kept apart from the statistics slot: positions 3 and 4 have one
        // letter in NewState, the gap, though they are counted in the two special slots.
        for (unsigned p = 0; p < MIXED[0].size(); ++p)
            EXPECT_EQ(splits->GetNumDiffLettersAtPos(p), c.diffLetters[p]) << p;
        EXPECT_EQ(splits->getNumSplitsInSplitsMap(), splits->getSplitsMap().size());
    }
}

TEST(CSplits, WarningsForPositionsWithoutLetters) {
    struct Case {
        const Coding& coding;
        std::vector<std::string> rows;
        std::string warnings;
    };
    const std::string missing = ") position(s) with all letters being the missing character.\n\n";
    const std::string gap = ") position(s) with all letters being the gap character.\n\n";
    const std::string mixture = ") position(s) with a mixture of gap or missing characters.\n\n";
    const std::string found = "\n\n   Warning: Found (";
    const Case cases[] = {
        {NEWSTATE,
         {"A?--", "C?--", "G?-?"},
         found + "1" + missing + found + "1" + gap + found + "1" + mixture},
        {GAPMISSING, {"A?--", "C?--", "G?-?"}, found + "3" + missing},
        {NEWSTATE, {"??A", "??C", "??G"}, found + "2" + missing},
        {NEWSTATE, {"-A", "-C", "-G"}, found + "1" + gap},
        {NEWSTATE, {"AC", "CG", "GT"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coding.name + std::string(" ") + c.rows[0]);
        const auto splits = Compute(Alignment(c.rows, c.coding), c.coding);
        EXPECT_EQ(Written([&](std::ostream& os) { splits->warnIfDataStrange(os); }), c.warnings);
    }
    // Without a gap symbol (and so without its slots) only the missing warning exists.
    CSequences seq(2, 1, DataTypesEnum::dna);
    seq.SetChar(0, 0, 4);
    seq.SetChar(1, 0, 4);
    // Gap index 5 equals the number of symbols, so there is no gap, and index 4 is the missing
    // symbol. The statistics then have only the slots for 0 to 4 letters.
    CSplits noGap(2, 1, 4, 5, 5, 4);
    noGap.assembleSplitsMap_doStats(seq);
    EXPECT_EQ(noGap.GetPositionStatistics(), (std::vector<unsigned>{1, 0, 0, 0, 0}));
    EXPECT_EQ(Written([&](std::ostream& os) { noGap.warnIfDataStrange(os); }),
              found + "1" + missing);
}

TEST(CSplits, SplitsDataOfOnePosition) {
    const auto splits = Compute(Alignment(MIXED, NEWSTATE), NEWSTATE);
    struct Case {
        unsigned pos;
        /// One "set total" column per symbol A C G T - ?, then the letter count.
        std::vector<std::string> symbols;
        unsigned letters;
    };
    // The ? column pairs the set of taxa without missing data with the number of taxa that have
    // it. Position 2, AAA?, therefore gives 1110 with total 1, and position 5, all missing, gives
    // 0000 with total 4.
    const Case cases[] = {
        {2, {"1110 3", "0000 0", "0000 0", "0000 0", "0000 0", "1110 1"}, 1},
        // Positions set aside by the statistics still show the gap's taxa.
        {3, {"0000 0", "0000 0", "0000 0", "0000 0", "1111 4", "1111 0"}, 1},
        {4, {"0000 0", "0000 0", "0000 0", "0000 0", "1010 2", "1010 2"}, 1},
        {5, {"0000 0", "0000 0", "0000 0", "0000 0", "0000 0", "0000 4"}, 0},
        {7, {"1000 1", "0100 1", "0010 1", "0000 0", "0001 1", "1111 0"}, 4},
    };
    for (const Case& c : cases) {
        std::string expected =
            "\nPrinting splits data at character position " + std::to_string(c.pos) + ".\n";
        for (unsigned i = 0; i < 6; ++i) {
            // Each entry is four set characters, a blank and the total, so the total starts at
            // index 5.
            expected += std::string(1, "ACGT-?"[i]) + " " + c.symbols[i].substr(0, 4) +
                        "  total: " + c.symbols[i].substr(5);
            expected += i == 5 ? " Bit complement!\n" : "\n";
        }
        // The statistics line covers the whole alignment and is the same for every position.
        expected += "Number of different characters: " + std::to_string(c.letters) +
                    "\nPositions stats: 1 2 2 0 1 0 1 1 \n";
        EXPECT_EQ(
            Written([&](std::ostream& os) { splits->printSplitsData_deb(os, c.pos, "ACGT-?"); }),
            expected);
    }
    // Position 8 is one past the end. The debug print answers with a message, where the getters
    // throw.
    EXPECT_EQ(Written([&](std::ostream& os) { splits->printSplitsData_deb(os, 8, "ACGT-?"); }),
              "\nPrinting splits data at character position 8.\n"
              "Character position has to be in the range [0, .. , 7].\n");
}

TEST(CSplits, MissingSetsAndRangeChecks) {
    const auto splits = Compute(Alignment({"AA", "AC", "?G", "AT"}, NEWSTATE), NEWSTATE);
    // The missing set holds the taxa without missing data, and no bit beyond the taxa.
    EXPECT_EQ(*splits->GetMissingSplit(0), Bits({0, 1, 3}));
    EXPECT_EQ(splits->GetNumMissingAtPos(0), 1u);
    EXPECT_EQ(splits->GetNumMissingAtPos(1), 0u);
    EXPECT_EQ(*splits->GetMissingSplit(1), Set::LowBits(4));
    // A constant column with one '?' gives the set of the other three taxa.
    EXPECT_NE(splits->getSplitsMap().Find(Bits({0, 1, 3})), CSplitsMap::npos);
    // The alignment has two positions, so 2 is the first index out of range.
    EXPECT_THROW(splits->GetNumMissingAtPos(2), InternalError);
    EXPECT_THROW(splits->GetNumDiffLettersAtPos(2), InternalError);

    // With four symbols, index 4 lies outside them and switches off both gap and missing. Callers
    // then get a null set and must check for it.
    CSplits noMissing(2, 1, 4, 4, 4, 4);
    EXPECT_EQ(noMissing.GetMissingSplit(0), nullptr);
    EXPECT_EQ(noMissing.GetNumMissingAtPos(0), 0u);
}

TEST(CSplits, EmptyAlignmentAndBadInput) {
    CSequences none(3, 0, DataTypesEnum::dna);
    const auto splits = Compute(none, NEWSTATE);
    EXPECT_EQ(Written([&](std::ostream& os) { splits->printSplitsMap_deb(os, "ACGT-?"); }),
              "The list of characters: A C G T - ? \nNo splits are stored in the splits map.\n"
              "\nNumber of different splits found: 0\n");
    // With no positions the upper bound is printed as -1, not as a wrapped unsigned number.
    EXPECT_EQ(Written([&](std::ostream& os) { splits->printSplitsData_deb(os, 0, "ACGT-?"); }),
              "\nPrinting splits data at character position 0.\n"
              "Character position has to be in the range [0, .. , -1].\n");

    CSequences bad(3, 2, DataTypesEnum::dna);
    // The six symbols have the indexes 0 to 5, so 6 is the first invalid one.
    bad.SetChar(1, 1, 6);
    CSplits forBad(3, 2, 5, 6, 4, 5);
    EXPECT_THROW(forBad.assembleSplitsMap_doStats(bad), InternalError);
    // Built for three positions, while the alignment has two.
    CSplits mismatch(3, 3, 5, 6, 4, 5);
    EXPECT_THROW(mismatch.assembleSplitsMap_doStats(bad), InternalError);
    // 256 taxa are the most that a split can hold, and the constructor itself refuses one more.
    EXPECT_THROW(CSplits(257, 1, 5, 6, 4, 5), InternalError);
}

/// The splits map and statistics computed cell by cell with ordered containers.
struct Reference {
    // Keys follow the order of Set, and the pairs of position and symbol sort by position first.
    // This is the order in which the map under test must deliver them.
    std::map<Set, std::set<std::pair<unsigned, unsigned>>> map;
    std::vector<unsigned> stats;
    std::vector<unsigned> diffLetters;
    std::vector<Set> missingSets;
    std::vector<unsigned> numMissing;
};

Reference ComputeReference(const CSequences& seq, const Coding& coding) {
    const unsigned numSymbols = static_cast<unsigned>(coding.symbols.size());
    const bool gap = coding.gap != numSymbols;
    Reference r;
    // One slot for each letter count from 0 to numDist, and two more when there is a gap: 8 slots
    // in NewState, 5 in Missing.
    r.stats.assign(coding.numDist + 1 + gap + gap, 0);
    for (unsigned p = 0; p < seq.GetPosNum(); ++p) {
        std::vector<Set> sets(numSymbols);
        std::vector<unsigned> count(numSymbols, 0);
        for (unsigned t = 0; t < seq.GetTaxaNum(); ++t) {
            sets[seq.GetChar(t, p)].set(t);
            ++count[seq.GetChar(t, p)];
        }
        unsigned d = 0;
        for (unsigned c = 0; c < coding.numDist; ++c) d += count[c] != 0;
        r.diffLetters.push_back(d);
        // Stored as the complement within the taxa of the alignment, to match GetMissingSplit.
        r.missingSets.push_back(sets[coding.missing].Complement(Set::LowBits(seq.GetTaxaNum())));
        r.numMissing.push_back(count[coding.missing]);
        const unsigned n = seq.GetTaxaNum();
        // The order of these tests matters. An all-gap column and an all-missing column would both
        // satisfy the mixture test as well, so they have to be sorted out before it.
        if (gap && count[coding.gap] == n)
            ++r.stats[coding.numDist + 1];
        else if (d == 0)
            ++r.stats[0];
        else if (gap && count[coding.gap] + count[coding.missing] == n)
            ++r.stats[coding.numDist + 2];
        else {
            ++r.stats[d];
            // Columns sorted out above add no split. In the others a gap that counts as a letter
            // gives a split of its own, while the missing symbol lies at or above numDist and
            // gives none.
            for (unsigned c = 0; c < coding.numDist; ++c)
                if (count[c]) r.map[sets[c]].emplace(p, c);
        }
    }
    return r;
}

/// Random columns, many of them copies of a few patterns, so that sets repeat.
CSequences RandomAlignment(unsigned taxa, unsigned positions, const Coding& coding,
                           std::mt19937_64& rng) {
    // Repeated characters act as weights: a cell is A in 4 of 12 draws and ? in 1 of 12.
    const std::string cells = "AAAACCGTT--?";
    std::vector<std::string> patterns(6, std::string(taxa, 'A'));
    for (std::string& pattern : patterns)
        for (char& c : pattern) c = "ACGT"[rng() % 4];
    std::vector<std::string> rows(taxa, std::string(positions, 'A'));
    for (unsigned p = 0; p < positions; ++p) {
        const unsigned kind = rng() % 4;
        // Kind 0 draws free cells and kind 1 a gap column. Kind 2 takes each cell from pattern 0
        // or 1, kind 3 from pattern 3 or 4, choosing anew for each taxon.
        for (unsigned t = 0; t < taxa; ++t)
            rows[t][p] = kind == 0   ? cells[rng() % cells.size()]
                         : kind == 1 ? '-'
                                     : patterns[rng() % 2 + (kind - 2) * 3][t];
        // Half of the gap columns get one ?, which turns them into mixtures. About a third of the
        // pattern columns get one cell overwritten, so that near copies occur too.
        if (kind == 1 && rng() % 2) rows[rng() % taxa][p] = '?';
        if (kind >= 2 && rng() % 3 == 0) rows[rng() % taxa][p] = "ACGT-?"[rng() % 6];
    }
    return Alignment(rows, coding);
}

TEST(CSplits, AgreesWithCellByCellComputation) {
    // The fixed seed makes the data repeatable. The generator runs on through all cases, so an
    // added or removed draw changes every alignment after it.
    std::mt19937_64 rng(42);
    // 63, 64 and 65 taxa lie around the edge of a 64-bit word, 130 needs a third word, and 256 is
    // the largest number accepted.
    for (unsigned taxa : {2u, 5u, 63u, 64u, 65u, 130u, 256u}) {
        for (const Coding* coding : {&NEWSTATE, &GAPMISSING}) {
            SCOPED_TRACE(std::to_string(taxa) + " taxa, gap mode " + coding->name);
            const CSequences seq = RandomAlignment(taxa, 700, *coding, rng);
            const auto splits = Compute(seq, *coding);
            const Reference ref = ComputeReference(seq, *coding);
            const CSplitsMap& map = splits->getSplitsMap();

            ASSERT_EQ(map.size(), ref.map.size());
            auto it = ref.map.begin();
            std::size_t pairs = 0;
            map.ForEachInMapOrder([&](CSplitsMap::index_type e) {
                // A failing ASSERT leaves only the lambda, not the test, and skips the step of the
                // reference iterator, so later entries are then compared with the same reference
                // split.
                ASSERT_EQ(map.GetSplit(e), it->first);
                EXPECT_EQ(map.GetSplitSize(e), it->first.count());
                EXPECT_EQ(map.Find(it->first), e);
                const auto positions = map.GetPositions(e);
                const auto symbols = map.GetSymbols(e);
                // Equal sizes are required first, since the loop below moves the reference
                // iterator without checking for its end.
                ASSERT_EQ(positions.size(), it->second.size());
                auto pair = it->second.begin();
                for (std::size_t k = 0; k < positions.size(); ++k, ++pair) {
                    EXPECT_EQ(positions[k], pair->first);
                    EXPECT_EQ(symbols[k], pair->second);
                }
                pairs += positions.size();
                ++it;
            });
            EXPECT_EQ(it, ref.map.end());
            EXPECT_EQ(map.GetNumPairs(), pairs);

            // The size ranges partition the entries, each in map order.
            CSplitsMap::index_type next = 0;
            // Each range is half-open and must start where the one before it ended. A size without
            // splits gives first equal to last, and the end of size 256 must be the size of the
            // map.
            for (unsigned k = 0; k <= 256; ++k) {
                const auto [first, last] = map.GetEntriesWithSizeIn(k, k);
                EXPECT_EQ(first, next);
                for (auto e = first; e < last; ++e) {
                    EXPECT_EQ(map.GetSplitSize(e), k);
                    // The first entry of a range has no predecessor of the same size to compare
                    // with.
                    if (e > first) {
                        EXPECT_LT(map.GetSplit(e - 1), map.GetSplit(e));
                    }
                }
                next = last;
            }
            EXPECT_EQ(next, map.size());
            // For two taxa the range from 2 to taxa - 1 would be reversed, so it is not asked for.
            if (taxa > 2) {
                const auto [first, last] = map.GetEntriesWithSizeIn(2, taxa - 1);
                EXPECT_EQ(first, map.GetEntriesWithSizeIn(0, 1).second);
                EXPECT_EQ(last, map.GetEntriesWithSizeIn(taxa, taxa).first);
            }

            EXPECT_EQ(splits->GetPositionStatistics(), ref.stats);
            for (unsigned p = 0; p < seq.GetPosNum(); ++p) {
                ASSERT_EQ(splits->GetNumDiffLettersAtPos(p), ref.diffLetters[p]);
                ASSERT_EQ(splits->GetNumMissingAtPos(p), ref.numMissing[p]);
                // Comparing the raw words also reveals stray bits beyond the last taxon.
                ASSERT_EQ(splits->GetMissingSplit(p)->words(), ref.missingSets[p].words());
            }
        }
    }
}

} // namespace
} // namespace loxa::engine
