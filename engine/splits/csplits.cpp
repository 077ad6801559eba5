/*
 * Scans an alignment in blocks of columns, turns each column into one taxon bit set per symbol,
 * classifies the column and numbers its letter sets in a table of distinct sets. The scan emits a
 * set number and a symbol per pair and a pair count per position; the splits map is built from
 * these three streams at the end. Missing data goes to a separate table whose number 0 is the full
 * taxon set, with missingCounts running parallel to it. Until assembleSplitsMap_doStats() has run,
 * the query and print methods see an empty map and zero counts.
 */
#include "engine/splits/csplits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

using Set = TaxonSet;
constexpr unsigned WORDS = Set::WORDS;
/// Columns whose sets are built together: with six symbols their sets take 24 KB, and
/// each row is read in runs of two cache lines.
constexpr unsigned BLOCK = 128;
constexpr unsigned CACHE_LINE = 64;
/// How many sets ahead the hash slots are requested.
constexpr std::size_t PREFETCH_AHEAD = 8;

// Copies the words out, since the block buffer they come from is overwritten by the next block of
// columns.
Set setOfWords(const std::uint64_t* words) {
    std::array<std::uint64_t, WORDS> w;
    std::copy_n(words, WORDS, w.begin());
    return Set(w);
}

unsigned popcount(const std::uint64_t* words) {
    unsigned n = 0;
    for (unsigned i = 0; i < WORDS; ++i) n += std::popcount(words[i]);
    return n;
}

/**
 * Builds the raw taxon set of every symbol at positions @p first .. @p first + @p n - 1: word
 * w of the set of symbol s at position first + j is sets[(j * numSymbols + s) * WORDS + w].
 * Returns false when a cell is not below @p numSymbols.
 */
bool buildColumnSets(const CSequences& seq, unsigned first, unsigned n, unsigned numSymbols,
                     std::uint64_t* sets) {
    // Bits are only ever OR-ed in below, so whatever the previous block left must be cleared
    // first.
    std::fill_n(sets, std::size_t{n} * numSymbols * WORDS, 0);
    for (unsigned t = 0; t < seq.GetTaxaNum(); ++t) {
        const chartype* row = seq.GetSequence(t) + first;
        // The rows lie posNum bytes apart, too many streams for the hardware prefetcher:
        // ask for the row's next block while this one is worked on.
        if (first + BLOCK < seq.GetPosNum()) {
            // The enclosing test keeps this unsigned subtraction from wrapping. With 300 positions
            // and first = 128, 44 cells remain after this block, so one cache line is requested.
            const unsigned ahead = std::min(BLOCK, seq.GetPosNum() - first - BLOCK);
            for (unsigned k = 0; k < ahead; k += CACHE_LINE) __builtin_prefetch(row + BLOCK + k);
        }
        // Must precede the loop below, which uses each cell as an index: a larger value would set
        // a bit in another column's set or beyond the buffer.
        if (*std::max_element(row, row + n) >= numSymbols) return false;
        const std::uint64_t bit = std::uint64_t{1} << (t % 64);
        // Selects the word within a set; the loop then steps by whole sets. With four words per
        // set and six symbols, taxon 70 carrying symbol 3 in column 2 sets bit 6 of word (2 * 6 +
        // 3) * 4 + 1 = 61.
        std::uint64_t* base = sets + t / 64;
        for (unsigned j = 0; j < n; ++j) base[(j * numSymbols + row[j]) * WORDS] |= bit;
    }
    return true;
}

} // namespace

// The hash is computed once and serves both the prefetch and the later look-up.
struct CSplits::LetterSet {
    Set set;
    std::uint32_t hash;
    chartype symbol;
};

CSplits::CSplits(unsigned param_taxaNum, unsigned param_posNum, unsigned param_numDistCharacters,
                 unsigned param_numSymbols, unsigned param_gapSymbol_storageIndex,
                 unsigned param_missingSymbol_storageIndex)
    : taxaNum(param_taxaNum), posNum(param_posNum), numDistCharacters(param_numDistCharacters),
      numSymbols(param_numSymbols), gapSymbol_storageIndex(param_gapSymbol_storageIndex),
      missingSymbol_storageIndex(param_missingSymbol_storageIndex), diffLetters(posNum, 0) {
    // An index equal to numSymbols passes because it means "no index of its own". The limit of 255
    // symbols lets a position's letter count fit in one byte.
    if (taxaNum > Set::size() || numSymbols > 255 || numDistCharacters > numSymbols ||
        gapSymbol_storageIndex > numSymbols || missingSymbol_storageIndex > numSymbols)
        throw InternalError("Internal error. Too many taxa or symbols for the split data.");
    FullSplit = Set::LowBits(taxaNum);
    // Interned first so that it gets number 0, which AddColumn() assigns to positions without
    // missing data.
    missingSets.Intern(FullSplit);
    missingCounts.push_back(0);
    if (IsMissingIndexed()) missingSetOfPos.assign(posNum, 0);

    // With four letters and both special symbols indexed, slots 0 to 4 count letters, 5 is all-gap
    // and 6 is gap-or-missing. An absent slot is ~0u, so every access must be guarded by the same
    // conditions as here.
    unsigned slots = numDistCharacters + 1;
    oGapSplits_storageIndex = IsGapIndexed() ? slots++ : ~0u;
    oGapMisSplits_storageIndex = IsGapIndexed() && IsMissingIndexed() ? slots++ : ~0u;
    positionStatistics_ul.assign(slots, 0);
}

void CSplits::assembleSplitsMap_doStats(const CSequences& seq) {
    if (seq.GetTaxaNum() != taxaNum || seq.GetPosNum() != posNum)
        throw InternalError("Internal error. The alignment does not match the split data.");
    std::fill(positionStatistics_ul.begin(), positionStatistics_ul.end(), 0);
    missingSets = CTaxonSetTable();
    missingSets.Intern(FullSplit);
    missingCounts.assign(1, 0);

    CTaxonSetTable letterSets;
    CChunkedVector<CSplitsMap::index_type> pairSet;
    CChunkedVector<chartype> pairSym;
    std::vector<std::uint8_t> pairsAtPos(posNum, 0);
    std::vector<std::uint64_t> block(std::size_t{BLOCK} * numSymbols * WORDS);
    std::vector<LetterSet> letters;
    for (unsigned first = 0; first < posNum; first += BLOCK) {
        const unsigned n = std::min(BLOCK, posNum - first);
        if (!buildColumnSets(seq, first, n, numSymbols, block.data()))
            throw InternalError("Internal error. A cell of the alignment is not a symbol index.");
        letters.clear();
        // Columns are added in increasing position, and AddColumn() appends by increasing symbol,
        // which is the pair order the CSplitsMap constructor requires.
        for (unsigned j = 0; j < n; ++j)
            pairsAtPos[first + j] = static_cast<std::uint8_t>(
                AddColumn(first + j, block.data() + std::size_t{j} * numSymbols * WORDS, letters));
        // With millions of distinct sets nearly every look-up misses the cache: the slots
        // of the sets a few places ahead are requested while the current one is looked up.
        for (std::size_t i = 0; i < letters.size(); ++i) {
            if (i + PREFETCH_AHEAD < letters.size())
                letterSets.Prefetch(letters[i + PREFETCH_AHEAD].hash);
            // Equal sets get the same number, which is how positions sharing a split are merged.
            // Both sequences must grow together, as element k of each describes the same pair.
            pairSet.push_back(letterSets.Intern(letters[i].set, letters[i].hash));
            pairSym.push_back(letters[i].symbol);
        }
    }
    // From here on the missing sets are read only by number; another run interns into a fresh
    // table.
    missingSets.ReleaseIndex();
    splitsMap =
        CSplitsMap(std::move(letterSets), std::move(pairSet), std::move(pairSym), pairsAtPos);
}

unsigned CSplits::AddColumn(unsigned pos, const std::uint64_t* sets,
                            std::vector<LetterSet>& letters) {
    // Left uninitialised: only the first numSymbols elements are filled, so a special symbol's
    // count may be read only after checking that it is indexed.
    std::array<unsigned, 256> count;
    unsigned d = 0;
    for (unsigned s = 0; s < numSymbols; ++s) {
        count[s] = popcount(sets + s * WORDS);
        if (s < numDistCharacters && count[s] != 0) ++d;
    }
    // Stored before the early returns, because printSplitsData_deb() also needs the count of
    // positions that add no split.
    diffLetters[pos] = static_cast<std::uint8_t>(d);

    unsigned numMissing = 0;
    if (IsMissingIndexed()) {
        numMissing = count[missingSymbol_storageIndex];
        missingSetOfPos[pos] = 0;
        if (numMissing != 0) {
            const auto id = missingSets.Intern(
                setOfWords(sets + missingSymbol_storageIndex * WORDS).Complement(FullSplit));
            // A number equal to the size of missingCounts marks a new set, so exactly one count is
            // added per distinct set. With five taxa and only taxon 1 missing, the set holds the
            // other four and the count is 1.
            if (id == missingCounts.size())
                missingCounts.push_back(static_cast<std::uint16_t>(numMissing));
            missingSetOfPos[pos] = id;
        }
    }

    // Tested before d == 0, otherwise an all-gap column whose gap is not a letter would be counted
    // as all-missing.
    if (IsGapIndexed() && count[gapSymbol_storageIndex] == taxaNum) {
        ++positionStatistics_ul[oGapSplits_storageIndex];
        return 0;
    }
    if (d == 0) {
        ++positionStatistics_ul[0];
        return 0;
    }
    // An all-missing column would also satisfy this sum, so this test has to follow the one for d
    // == 0.
    if (IsGapIndexed() && IsMissingIndexed() &&
        count[gapSymbol_storageIndex] + numMissing == taxaNum) {
        ++positionStatistics_ul[oGapMisSplits_storageIndex];
        return 0;
    }
    ++positionStatistics_ul[d];
    // Appends exactly d sets, skipping absent letters, so the returned value matches the pairs
    // stored for this position.
    for (unsigned c = 0; c < numDistCharacters; ++c) {
        if (count[c] == 0) continue;
        const Set set = setOfWords(sets + c * WORDS);
        letters.push_back({set, CTaxonSetTable::Hash(set), static_cast<chartype>(c)});
    }
    return d;
}

void CSplits::warnIfDataStrange(std::ostream& os) const {
    // The texts begin with the closing parenthesis of the one opened here; a zero count prints
    // nothing.
    const auto warn = [&os](unsigned n, const char* text) {
        if (n != 0) os << "\n\n   Warning: Found (" << n << text << std::endl;
    };
    warn(positionStatistics_ul[0], ") position(s) with all letters being the missing character.\n");
    if (IsGapIndexed())
        warn(positionStatistics_ul[oGapSplits_storageIndex],
             ") position(s) with all letters being the gap character.\n");
    if (IsGapIndexed() && IsMissingIndexed())
        warn(positionStatistics_ul[oGapMisSplits_storageIndex],
             ") position(s) with a mixture of gap or missing characters.\n");
}

unsigned CSplits::GetNumMissingAtPos(unsigned pos) const {
    if (pos >= posNum) throw InternalError("Internal error. No such position of the split data.");
    // missingSetOfPos is empty when no missing symbol is indexed, so it must not be read then.
    return IsMissingIndexed() ? missingCounts[missingSetOfPos[pos]] : 0;
}

unsigned CSplits::GetNumDiffLettersAtPos(unsigned pos) const {
    if (pos >= posNum) throw InternalError("Internal error. No such position of the split data.");
    return diffLetters[pos];
}

void CSplits::printSplitsMap_deb(std::ostream& os, const char* allSymbols) const {
    os << "The list of characters: ";
    for (unsigned i = 0; i < numSymbols; ++i) os << allSymbols[i] << ' ';
    os << '\n';
    if (splitsMap.empty()) os << "No splits are stored in the splits map." << '\n';
    splitsMap.ForEachInMapOrder([&](CSplitsMap::index_type e) {
        os << "Split: " << splitsMap.GetSplit(e).ToString(taxaNum) << '\n' << "Pos:   ";
        const auto positions = splitsMap.GetPositions(e);
        const auto symbols = splitsMap.GetSymbols(e);
        for (std::size_t k = 0; k < positions.size(); ++k)
            os << '(' << positions[k] << ',' << allSymbols[symbols[k]] << ')' << ", ";
        os << '\n';
    });
    os << "\nNumber of different splits found: " << splitsMap.size() << std::endl;
}

void CSplits::printSplitsData_deb(std::ostream& os, unsigned charpos,
                                  const char* allSymbols) const {
    os << "\nPrinting splits data at character position " << charpos << "." << '\n';
    if (charpos >= posNum) {
        // Widening before the subtraction makes an alignment without positions print -1 instead of
        // a wrapped unsigned value.
        os << "Character position has to be in the range [0, .. , " << long{posNum} - 1 << "]."
           << std::endl;
        return;
    }

    // The letter sets of an analysed position are keys of the map. A position set aside by
    // the statistics has none there; its only possible letter is the gap, carried by every
    // taxon without missing data.
    std::vector<const Set*> letterSet(numSymbols, &ZeroSplit);
    std::vector<unsigned> letterCount(numSymbols, 0);
    const auto entries = splitsMap.GetEntriesAtPosition(charpos);
    for (const auto& [symbol, e] : entries) {
        letterSet[symbol] = &splitsMap.GetSplit(e);
        letterCount[symbol] = splitsMap.GetSplitSize(e);
    }
    const unsigned numMissing = GetNumMissingAtPos(charpos);
    if (entries.empty() && diffLetters[charpos] == 1 && IsGapIndexed()) {
        letterSet[gapSymbol_storageIndex] =
            IsMissingIndexed() ? GetMissingSplit(charpos) : &FullSplit;
        // With five taxa, two of them missing, the gap is shown with the other three and a total
        // of 3.
        letterCount[gapSymbol_storageIndex] = taxaNum - numMissing;
    }
    if (IsMissingIndexed()) {
        letterSet[missingSymbol_storageIndex] = GetMissingSplit(charpos);
        letterCount[missingSymbol_storageIndex] = numMissing;
    }

    for (unsigned i = 0; i < numSymbols; ++i) {
        os << allSymbols[i] << " " << letterSet[i]->ToString(taxaNum)
           << "  total: " << letterCount[i];
        // The set shows the taxa with data while the total counts those without, hence the note.
        // Without an indexed missing symbol, i never reaches this value.
        if (i == missingSymbol_storageIndex) os << " Bit complement!";
        os << '\n';
    }
    os << "Number of different characters: " << unsigned{diffLetters[charpos]} << '\n';
    os << "Positions stats: ";
    for (unsigned n : positionStatistics_ul) os << n << ' ';
    os << std::endl;
}

// Sums capacities rather than sizes, so reserved but unused space counts too.
std::size_t CSplits::MemoryUsage() const {
    return diffLetters.capacity() + missingSetOfPos.capacity() * sizeof(std::uint32_t) +
           missingSets.MemoryUsage() + missingCounts.capacity() * sizeof(std::uint16_t) +
           positionStatistics_ul.capacity() * sizeof(unsigned) + splitsMap.MemoryUsage();
}

} // namespace loxa::engine
