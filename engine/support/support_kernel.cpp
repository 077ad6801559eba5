#include "engine/support/support_kernel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace loxa::engine {

namespace {

using Set = TaxonSet;
using index_type = CSplitsMap::index_type;

/// A bound of a size window that no size reaches.
constexpr long NEVER = std::numeric_limits<long>::max();

/// Entries per block of the transposed splits map: the bits of one word.
constexpr unsigned LANES = 64;
/// Blocks counted together: each taxon's words of a chunk fill one cache line.
constexpr std::uint32_t CHUNK = 8;
/// Bit slices of the counters: counts of up to 128 taxa (the smaller side of a split), and
/// counts of positions.
constexpr unsigned MAX_SLICES = 9;
constexpr unsigned MAX_POSITION_SLICES = 33;

/// How many positions ahead the filter requests the tables of a position.
constexpr std::size_t PREFETCH_AHEAD = 8;

/**
 * The lanes whose bit-sliced count (@p numSlices slices) is at least @p x (@p atLeast) or at
 * most @p x.
 */
std::uint64_t CompareLanes(const std::uint64_t* slices, unsigned numSlices, bool atLeast, long x) {
    const long max = (1L << numSlices) - 1;
    if (atLeast && x <= 0) return ~std::uint64_t{0};
    if (atLeast && x > max) return 0;
    if (!atLeast && x < 0) return 0;
    if (!atLeast && x >= max) return ~std::uint64_t{0};
    // From the highest slice down: lanes already greater, and lanes equal so far.
    std::uint64_t greater = 0;
    std::uint64_t equal = ~std::uint64_t{0};
    for (unsigned b = numSlices; b-- > 0;) {
        if ((x >> b) & 1) {
            equal &= slices[b];
        } else {
            greater |= equal & slices[b];
            equal &= ~slices[b];
        }
    }
    return atLeast ? greater | equal : ~greater;
}

/// The count of lane @p lane.
unsigned LaneCount(const std::uint64_t* slices, unsigned numSlices, unsigned lane) {
    unsigned count = 0;
    for (unsigned b = 0; b < numSlices; ++b) count |= unsigned((slices[b] >> lane) & 1) << b;
    return count;
}

/**
 * Whether a comparison over @p m columns with the limit share @p limit can withdraw anything:
 * at most m columns match, so only when m exceeds the limit's product.
 */
bool CanWithdraw(double limit, std::size_t m) {
    return m > limit * static_cast<double>(m);
}

} // namespace

SupportThresholds SupportThresholds::For(unsigned numTaxaInIg, unsigned numTaxaInOg,
                                         const CVorura_Parameters& par) {
    const auto atLeast = [](unsigned n, double share) {
        const double v = std::ceil(n * share);
        return v <= 0 ? 0u : static_cast<unsigned>(v);
    };
    const auto atMost = [](unsigned n, double share) {
        const double v = std::floor(n * share);
        return v <= 0 ? 0u : static_cast<unsigned>(v);
    };
    const double presence = 0.9999999999 - par.ingroup_split_noise;
    const double intrusion = par.outgroup_split_noise + 1e-10;
    return {numTaxaInIg,
            numTaxaInOg,
            atLeast(numTaxaInIg, presence),
            atMost(numTaxaInOg, intrusion),
            atLeast(numTaxaInOg, presence),
            atMost(numTaxaInIg, intrusion)};
}

SupportTables::SupportTables(const SupportData& data)
    : numTaxa(data.seq->GetTaxaNum()), sizeWord(numTaxa + 2, 0), sizeBlock(numTaxa + 2, 0),
      numWords(std::max(1u, (numTaxa + 63) / 64)), letterStart(data.seq->GetPosNum() + 1, 0),
      numMissing(data.seq->GetPosNum()), binary(data.seq->GetPosNum()) {
    const unsigned numPos = data.seq->GetPosNum();
    const CSplitsMap& map = data.splits->getSplitsMap();
    std::uint32_t numBlocks = 0;
    for (unsigned size = 0; size <= numTaxa; ++size) {
        sizeBlock[size] = numBlocks;
        sizeWord[size] = std::size_t{numBlocks} * numTaxa;
        const auto [first, last] = map.GetEntriesWithSizeIn(size, size);
        numBlocks += (last - first + LANES - 1) / LANES;
    }
    sizeBlock[numTaxa + 1] = numBlocks;
    sizeWord[numTaxa + 1] = std::size_t{numBlocks} * numTaxa;
    blockBits.assign(std::size_t{numBlocks} * numTaxa, 0);
    blockFirst.assign(numBlocks, 0);
    blockValid.assign(numBlocks, 0);
    for (unsigned size = 0; size <= numTaxa; ++size) {
        const auto [first, last] = map.GetEntriesWithSizeIn(size, size);
        const std::size_t blocks = sizeBlock[size + 1] - sizeBlock[size];
        for (index_type e = first; e < last; ++e) {
            const std::size_t j = (e - first) / LANES;
            const std::uint64_t lane = std::uint64_t{1} << ((e - first) % LANES);
            if ((e - first) % LANES == 0) blockFirst[sizeBlock[size] + j] = e;
            blockValid[sizeBlock[size] + j] |= lane;
            std::uint64_t* bits = blockBits.data() + sizeWord[size] + j;
            map.GetSplit(e).for_each_set_bit([&](unsigned t) { bits[t * blocks] |= lane; });
        }
    }
    for (index_type e = 0; e < map.size(); ++e)
        for (const std::uint32_t p : map.GetPositions(e)) ++letterStart[p + 1];
    for (unsigned p = 0; p < numPos; ++p) letterStart[p + 1] += letterStart[p];
    letterWords.resize(std::size_t{letterStart[numPos]} * numWords);
    letterSymbol.resize(letterStart[numPos]);
    std::vector<std::uint32_t> next(letterStart.begin(), letterStart.end() - 1);
    for (index_type e = 0; e < map.size(); ++e) {
        const auto positions = map.GetPositions(e);
        const auto symbols = map.GetSymbols(e);
        for (std::size_t k = 0; k < positions.size(); ++k) {
            const std::uint32_t at = next[positions[k]]++;
            std::copy_n(map.GetSplit(e).words().begin(), numWords,
                        letterWords.begin() + std::size_t{at} * numWords);
            letterSymbol[at] = symbols[k];
        }
    }
    for (unsigned p = 0; p < numPos; ++p) {
        numMissing[p] = static_cast<std::uint16_t>(data.splits->GetNumMissingAtPos(p));
        binary[p] = numMissing[p] == 0 && data.splits->GetNumDiffLettersAtPos(p) == 2;
    }
}

CSupportKernel::CSupportKernel(const SupportData& param_data, const SupportTables& param_tables)
    : data(param_data), tables(param_tables), numTaxa(data.seq->GetTaxaNum()), cells(numTaxa),
      column(numTaxa) {
    ig.status.assign(data.seq->GetPosNum(), NotSupPosForSplit);
    og.status.assign(data.seq->GetPosNum(), NotSupPosForSplit);
}

void CSupportKernel::Evaluate(const SupportParameters& par, const Set& refSplit,
                              const Set& refSplit_inv, splitSupportingPositionsRecord* psupPosRec) {
    for (Side* side : {&ig, &og}) {
        for (const std::uint32_t p : side->touched) side->status[p] = NotSupPosForSplit;
        side->touched.clear();
    }
    const unsigned NumTaxaInIg = refSplit.count();
    const SupportThresholds th =
        SupportThresholds::For(NumTaxaInIg, numTaxa - NumTaxaInIg, par.vorura);
    ScanEntries(th, refSplit, refSplit_inv);
    if (par.FilterOn()) Filter(par, refSplit);
    Count(psupPosRec);
}

void CSupportKernel::ScanEntries(const SupportThresholds& th, const Set& refSplit,
                                 const Set& refSplit_inv) {
    const long k = th.NumTaxaInIg;
    const long o = th.NumTaxaInOg;
    // A letter set of size s with i ingroup taxa qualifies for the ingroup side when
    // i >= Ig_minSimiInIg and s - i <= Ig_maxSimiInOg, for the outgroup side when
    // s - i >= Og_minSimiInIg and i <= Og_maxSimiInOg: each side admits a window of sizes,
    // and within one size a bound on i.
    const long A = th.Ig_minSimiInIg;
    const long B = th.Ig_maxSimiInOg;
    const long C = th.Og_minSimiInIg;
    const long D = th.Og_maxSimiInOg;
    const long igLo = std::max(A, 1L);
    const long igHi = std::min(k + B, static_cast<long>(numTaxa));
    const long ogLo = std::max(C, 1L);
    const long ogHi = std::min(o + D, static_cast<long>(numTaxa));
    // The taxa of the smaller side are counted; i follows from the set's size.
    const bool countIg = k <= o;
    countedTaxa.clear();
    (countIg ? refSplit : refSplit_inv).for_each_set_bit([this](unsigned t) {
        countedTaxa.push_back(t);
    });
    const unsigned numSlices = static_cast<unsigned>(std::bit_width(countedTaxa.size()));
    for (long s = std::min(igLo, ogLo); s <= std::max(igHi, ogHi); ++s) {
        long minIg = NEVER;
        if (s >= igLo && s <= igHi && std::max(A, s - B) <= std::min(k, s))
            minIg = std::max(A, s - B);
        long maxIg = -1;
        if (s >= ogLo && s <= ogHi && std::min(D, s - C) >= std::max(0L, s - o))
            maxIg = std::min(D, s - C);
        if (minIg == NEVER && maxIg < 0) continue;
        // The bounds on the counted taxa: at least or at most so many of them in the set.
        const bool igAtLeast = countIg;
        const long igBound = countIg ? minIg : s - minIg;
        const bool ogAtLeast = !countIg;
        const long ogBound = countIg ? maxIg : s - maxIg;
        const std::uint32_t firstBlock = tables.sizeBlock[s];
        const std::uint32_t numBlocks = tables.sizeBlock[s + 1] - firstBlock;
        const std::uint64_t* words = tables.blockBits.data() + tables.sizeWord[s];
        for (std::uint32_t j0 = 0; j0 < numBlocks; j0 += CHUNK) {
            const std::uint32_t n = std::min(CHUNK, numBlocks - j0);
            // The counters of the chunk's blocks: each taxon adds one bit to every lane,
            // carrying while needed.
            std::uint64_t slices[CHUNK][MAX_SLICES] = {};
            for (const unsigned t : countedTaxa) {
                const std::uint64_t* w = words + std::size_t{t} * numBlocks + j0;
                for (std::uint32_t c = 0; c < n; ++c) {
                    std::uint64_t carry = w[c];
                    for (unsigned l = 0; carry; ++l) {
                        const std::uint64_t old = slices[c][l];
                        slices[c][l] = old ^ carry;
                        carry &= old;
                    }
                }
            }
            for (std::uint32_t c = 0; c < n; ++c) {
                const std::uint32_t b = firstBlock + j0 + c;
                const std::uint64_t* count = slices[c];
                const std::uint64_t igLanes =
                    minIg == NEVER ? 0 : CompareLanes(count, numSlices, igAtLeast, igBound);
                const std::uint64_t ogLanes =
                    maxIg < 0 ? 0 : CompareLanes(count, numSlices, ogAtLeast, ogBound);
                for (std::uint64_t hit = (igLanes | ogLanes) & tables.blockValid[b]; hit;
                     hit &= hit - 1) {
                    const unsigned lane = static_cast<unsigned>(std::countr_zero(hit));
                    const unsigned laneCount = LaneCount(count, numSlices, lane);
                    const unsigned inIg =
                        countIg ? laneCount : static_cast<unsigned>(s) - laneCount;
                    const std::uint32_t e = tables.blockFirst[b] + lane;
                    if ((igLanes >> lane) & 1)
                        ApplyEntry(e, inIg, s - inIg, th.NumTaxaInIg, th.NumTaxaInOg,
                                   th.Ig_maxSimiInOg, refSplit_inv, ig);
                    if ((ogLanes >> lane) & 1)
                        ApplyEntry(e, s - inIg, inIg, th.NumTaxaInOg, th.NumTaxaInIg,
                                   th.Og_maxSimiInOg, refSplit, og);
                }
            }
        }
    }
}

void CSupportKernel::ApplyEntry(std::uint32_t e, unsigned sideSim, unsigned otherSim,
                                unsigned sideSize, unsigned otherSize, unsigned maxOther,
                                const Set& otherSet, Side& side) {
    const CSplits& splits = *data.splits;
    for (const std::uint32_t p : splits.getSplitsMap().GetPositions(e)) {
        const unsigned numMissing =
            tables.numMissing[p] == 0
                ? 0
                : otherSize - splitsAndCount(*splits.GetMissingSplit(p), otherSet);
        if (numMissing > maxOther) continue;
        SplitSupPosEnum& status = side.status[p];
        if (status == NotSupPosForSplit) side.touched.push_back(p);
        ApplyQualifyingLetter(status, sideSim == sideSize, otherSim == 0 && tables.binary[p]);
    }
}

void CSupportKernel::Filter(const SupportParameters& par, const Set& refSplit) {
    const double simIgToOg = par.vorura.max_sim_ing_to_outg;
    const double simOgToIg = par.vorura.max_sim_outg_to_ing;
    const Set inIg = refSplit & data.taxonMask;
    const Set inOg = refSplit.Complement(data.taxonMask);
    std::copy_n(inIg.words().begin(), Set::WORDS, ingroup);
    std::copy_n(inOg.words().begin(), Set::WORDS, outgroup);
    numTaxaInIg = inIg.count();
    // Each withdrawal rests on the masks and the sequences alone, never on an earlier
    // withdrawal, so the comparisons can be made in any order: here position by position.
    if (par.vorura.seqSimilarityMethod == CVorura_Parameters::seqSimilarityMethod_consensus) {
        FilterByConsensus(ig, simIgToOg, simOgToIg, par.consensusThreshold);
        FilterByConsensus(og, simOgToIg, simIgToOg, par.consensusThreshold);
    } else {
        order.clear();
        inIg.for_each_set_bit([this](unsigned t) { order.push_back(t); });
        inOg.for_each_set_bit([this](unsigned t) { order.push_back(t); });
        // The pairwise method takes MaxSimIgToOg for both sides.
        FilterPairwise(ig, simIgToOg);
        FilterPairwise(og, simIgToOg);
    }
}

void CSupportKernel::FilterByConsensus(Side& side, double igLimit, double ogLimit,
                                       double threshold) {
    const std::size_t m = side.touched.size();
    if (!CanWithdraw(igLimit, m) && !CanWithdraw(ogLimit, m)) return;
    const unsigned W = tables.numWords;
    const unsigned numDist = data.numDistCharacters;
    const unsigned minIg = CSequences::ConsensusMinimum(numTaxaInIg, threshold);
    const unsigned minOg = CSequences::ConsensusMinimum(numTaxa - numTaxaInIg, threshold);
    counts.resize(2 * std::size_t{numDist});
    unsigned* countIg = counts.data();
    unsigned* countOg = countIg + numDist;
    const unsigned numSlices = static_cast<unsigned>(std::bit_width(m));
    matchWords.assign(m * W, 0);
    sliceWords.assign(std::size_t{numSlices} * W, 0);
    for (std::size_t j = 0; j < m; ++j) {
        // The positions are scattered over the tables: their entries are requested ahead, the
        // offsets first and then, once those have arrived, the letters.
        if (j + 2 * PREFETCH_AHEAD < m)
            __builtin_prefetch(&tables.letterStart[side.touched[j + 2 * PREFETCH_AHEAD]]);
        if (j + PREFETCH_AHEAD < m)
            __builtin_prefetch(tables.letterWords.data() +
                               std::size_t{tables.letterStart[side.touched[j + PREFETCH_AHEAD]]} *
                                   W);
        const std::uint32_t first = tables.letterStart[side.touched[j]];
        const std::uint32_t last = tables.letterStart[side.touched[j] + 1];
        const std::uint64_t* letters = tables.letterWords.data() + std::size_t{first} * W;
        std::fill_n(countIg, 2 * std::size_t{numDist}, 0u);
        for (std::uint32_t k = 0; k < last - first; ++k) {
            unsigned inIg = 0;
            unsigned all = 0;
            for (unsigned w = 0; w < W; ++w) {
                inIg += static_cast<unsigned>(std::popcount(letters[k * W + w] & ingroup[w]));
                all += static_cast<unsigned>(std::popcount(letters[k * W + w]));
            }
            countIg[tables.letterSymbol[first + k]] = inIg;
            countOg[tables.letterSymbol[first + k]] = all - inIg;
        }
        const chartype consOg = CSequences::ConsensusIndex(countOg, numDist, minOg);
        const chartype consIg = CSequences::ConsensusIndex(countIg, numDist, minIg);
        // Ingroup taxa match the outgroup's consensus, outgroup taxa the ingroup's.
        std::uint64_t* match = matchWords.data() + j * W;
        for (std::uint32_t k = 0; k < last - first; ++k) {
            const chartype c = tables.letterSymbol[first + k];
            for (unsigned w = 0; w < W; ++w) {
                if (c == consOg) match[w] |= letters[k * W + w] & ingroup[w];
                if (c == consIg) match[w] |= letters[k * W + w] & outgroup[w];
            }
        }
        for (unsigned w = 0; w < W; ++w) {
            std::uint64_t carry = match[w];
            for (unsigned b = 0; carry; ++b) {
                const std::uint64_t old = sliceWords[b * W + w];
                sliceWords[b * W + w] = old ^ carry;
                carry &= old;
            }
        }
    }
    // A count exceeds the real product of limit and positions when it exceeds its floor.
    const long igMax = static_cast<long>(std::floor(igLimit * static_cast<double>(m)));
    const long ogMax = static_cast<long>(std::floor(ogLimit * static_cast<double>(m)));
    std::uint64_t exceeding[Set::WORDS] = {};
    bool any = false;
    std::uint64_t slice[MAX_POSITION_SLICES];
    for (unsigned w = 0; w < W; ++w) {
        for (unsigned b = 0; b < numSlices; ++b) slice[b] = sliceWords[b * W + w];
        exceeding[w] = (CompareLanes(slice, numSlices, true, igMax + 1) & ingroup[w]) |
                       (CompareLanes(slice, numSlices, true, ogMax + 1) & outgroup[w]);
        any |= exceeding[w] != 0;
    }
    if (!any) return;
    for (std::size_t j = 0; j < m; ++j) {
        std::uint64_t withdrawn = 0;
        for (unsigned w = 0; w < W; ++w) withdrawn |= matchWords[j * W + w] & exceeding[w];
        if (withdrawn) side.status[side.touched[j]] = SupStatusRemovedBySeqSim;
    }
}

void CSupportKernel::FilterPairwise(Side& side, double limit) {
    const std::size_t m = side.touched.size();
    if (!CanWithdraw(limit, m)) return;
    const unsigned W = tables.numWords;
    const unsigned numDist = data.numDistCharacters;
    const unsigned nIg = numTaxaInIg;
    const unsigned nOg = numTaxa - numTaxaInIg;
    // The letters of every taxon at the j-th position, ingroup first.
    const auto gather = [&](std::size_t j) {
        std::fill(cells.begin(), cells.end(), static_cast<chartype>(numDist));
        const std::uint32_t p = side.touched[j];
        for (std::uint32_t k = tables.letterStart[p]; k < tables.letterStart[p + 1]; ++k) {
            const chartype c = tables.letterSymbol[k];
            for (unsigned w = 0; w < W; ++w)
                for (std::uint64_t x = tables.letterWords[std::size_t{k} * W + w]; x; x &= x - 1)
                    cells[w * 64 + static_cast<unsigned>(std::countr_zero(x))] = c;
        }
        for (unsigned k = 0; k < numTaxa; ++k) column[k] = cells[order[k]];
    };
    pairMatches.assign(std::size_t{nIg} * nOg, 0);
    for (std::size_t j = 0; j < m; ++j) {
        gather(j);
        const chartype* og = column.data() + nIg;
        for (unsigned i = 0; i < nIg; ++i) {
            const chartype x = column[i];
            if (x >= numDist) continue;
            std::uint32_t* row = pairMatches.data() + std::size_t{i} * nOg;
            for (unsigned o = 0; o < nOg; ++o) row[o] += og[o] == x;
        }
    }
    const double limitProduct = limit * static_cast<double>(m);
    pairExceeds.resize(pairMatches.size());
    bool any = false;
    for (std::size_t k = 0; k < pairMatches.size(); ++k) {
        pairExceeds[k] = pairMatches[k] > limitProduct;
        any |= pairExceeds[k] != 0;
    }
    if (!any) return;
    for (std::size_t j = 0; j < m; ++j) {
        gather(j);
        const chartype* og = column.data() + nIg;
        unsigned withdrawn = 0;
        for (unsigned i = 0; i < nIg && !withdrawn; ++i) {
            const chartype x = column[i];
            if (x >= numDist) continue;
            const chartype* row = pairExceeds.data() + std::size_t{i} * nOg;
            for (unsigned o = 0; o < nOg; ++o) withdrawn |= (og[o] == x) & row[o];
        }
        if (withdrawn) side.status[side.touched[j]] = SupStatusRemovedBySeqSim;
    }
}

void CSupportKernel::Count(splitSupportingPositionsRecord* psupPosRec) const {
    for (const std::uint32_t p : ig.touched) {
        const int status = ig.status[p];
        if (status > 0) {
            ++psupPosRec->Ig_SupNumbers[SupPos_Index];
            ++psupPosRec->Ig_SupNumbers[status];
        }
        if (status > 0 || og.status[p] > 0) ++psupPosRec->SupPosTotal;
    }
    for (const std::uint32_t p : og.touched) {
        const int status = og.status[p];
        if (status > 0) {
            ++psupPosRec->Og_SupNumbers[SupPos_Index];
            ++psupPosRec->Og_SupNumbers[status];
            // Positions touched on both sides were counted with the ingroup.
            if (ig.status[p] == NotSupPosForSplit) ++psupPosRec->SupPosTotal;
        }
    }
}

void CSupportKernel::CopyStatuses(SplitSupPosEnum* DoesPosSupSplit_Ig,
                                  SplitSupPosEnum* DoesPosSupSplit_Og) const {
    const std::size_t numPos = ig.status.size();
    std::fill_n(DoesPosSupSplit_Ig, numPos, NotSupPosForSplit);
    std::fill_n(DoesPosSupSplit_Og, numPos, NotSupPosForSplit);
    for (const std::uint32_t p : ig.touched) DoesPosSupSplit_Ig[p] = ig.status[p];
    for (const std::uint32_t p : og.touched) DoesPosSupSplit_Og[p] = og.status[p];
}

} // namespace loxa::engine
