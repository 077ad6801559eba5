#include "engine/bootstrap/weighted_support.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

/// The sides a column supports, before the filter.
constexpr std::uint8_t INGROUP = 1;
constexpr std::uint8_t OUTGROUP = 2;

/// Splits handed to a worker at a time.
constexpr std::size_t CHUNK = 8;

/// How many columns ahead the letters of a column are requested.
constexpr std::size_t PREFETCH_AHEAD = 8;

/// The weights of 16 replicates, and the sums of 16 replicates in @p Count.
typedef std::uint8_t Weights16 __attribute__((vector_size(16)));
template <class Count> struct SumsOf;
template <> struct SumsOf<std::uint16_t> {
    typedef std::uint16_t type __attribute__((vector_size(32)));
};
template <> struct SumsOf<std::uint32_t> {
    typedef std::uint32_t type __attribute__((vector_size(64)));
};
template <class Count> using Sums16 = typename SumsOf<Count>::type;

/// The 16 weights at @p w, in one register.
inline Weights16 Load16(const std::uint8_t* w) {
    Weights16 v;
    std::memcpy(&v, w, sizeof v);
    return v;
}

/// Adds the 16 weights @p w to @p sum, widened.
template <class Sums> inline void Add16(Sums& sum, Weights16 w) {
    sum += __builtin_convertvector(w, Sums);
}

/// Writes @p sum to @p out.
template <class Count, class Sums> inline void Store16(Count* out, const Sums& sum) {
    std::memcpy(out, &sum, sizeof sum);
}

/// A set of replicates: bit r of word r / 64 for replicate r.
using ReplicateMask = std::uint64_t;
constexpr unsigned MASK_WORDS = ReplicateWeights::MAX_REPS / 64;

/// The words of a mask that hold @p numReps replicates.
constexpr unsigned MaskWordsFor(unsigned numReps) {
    return (numReps + 63) / 64;
}

/// Eight bits spread to eight bytes: byte j is 0xFF when bit j is set.
constexpr auto SPREAD_BITS = [] {
    std::array<std::array<std::uint8_t, 8>, 256> t{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned j = 0; j < 8; ++j) t[b][j] = (b >> j & 1) ? 0xFF : 0;
    return t;
}();

/// The first @p stride replicates of @p mask as bytes, 0xFF for those in it.
void SpreadMask(const ReplicateMask* mask, unsigned stride, std::uint8_t* out) {
    for (unsigned r = 0; r < stride; r += 8)
        std::memcpy(out + r, SPREAD_BITS[mask[r / 64] >> (r % 64) & 0xFF].data(), 8);
}

/// A column's weights in every replicate, masked by up to two byte masks (null: none).
struct MaskedColumn {
    const std::uint8_t* weights;
    const std::uint8_t* mask1 = nullptr;
    const std::uint8_t* mask2 = nullptr;
};

/**
 * @brief @p out[r] = the sum over the @p n columns @p columnOf(0) .. @p columnOf(n - 1)
 * (MaskedColumn) of their masked weights in replicate r, for every replicate of the stride.
 *
 * Runs of columns short enough that their sum cannot pass 255 are summed in bytes, sixteen
 * replicates per instruction, and each run's sums then added into the wider sums.
 */
template <class Count, class ColumnOf>
void SumWeights(const ReplicateWeights& weights, std::size_t n, ColumnOf columnOf, Count* out) {
    // Only the chunks that hold replicates are summed and cleared (many sums run over a few
    // columns); the rest of the stride reads 0.
    const unsigned chunks = (weights.NumReps() + 15) / 16;
    const std::size_t run = 255 / std::max(1u, weights.MaxWeight());
    Sums16<Count> sum[ReplicateWeights::MAX_REPS / 16];
    for (unsigned k = 0; k < chunks; ++k) sum[k] = Sums16<Count>{};
    for (std::size_t i = 0; i < n;) {
        const std::size_t end = std::min(n, i + run);
        Weights16 part[ReplicateWeights::MAX_REPS / 16];
        for (unsigned k = 0; k < chunks; ++k) part[k] = Weights16{};
        for (; i < end; ++i) {
            const MaskedColumn c = columnOf(i);
            for (unsigned k = 0; k < chunks; ++k) {
                Weights16 w = Load16(c.weights + 16 * k);
                if (c.mask1) w &= Load16(c.mask1 + 16 * k);
                if (c.mask2) w &= Load16(c.mask2 + 16 * k);
                part[k] += w;
            }
        }
        for (unsigned k = 0; k < chunks; ++k) Add16(sum[k], part[k]);
    }
    for (unsigned k = 0; k < chunks; ++k) Store16(out + 16 * k, sum[k]);
    std::fill(out + 16 * chunks, out + weights.Stride(), Count{0});
}

} // namespace

struct CWeightedSupport::Scratch {
    /// The counts of the split being evaluated, in every replicate.
    std::vector<BootstrapReplicateCounts> out;
    /// The statuses of every position for the split, before the filter.
    std::vector<SplitSupPosEnum> ig;
    std::vector<SplitSupPosEnum> og;
    /// The columns that support a side, and the sides (INGROUP, OUTGROUP) of each.
    std::vector<std::uint32_t> cols;
    std::vector<std::uint8_t> sides;
    /// Per replicate: the weights of the columns supporting only the ingroup, only the
    /// outgroup, and both; then the counts, which the filter reduces.
    std::vector<std::uint32_t> acc;
    std::vector<std::uint32_t> igSup;
    std::vector<std::uint32_t> ogSup;
    std::vector<std::uint32_t> total;
    /// Per column (MASK_WORDS words each): the replicates in which the filter withdraws the
    /// column from the ingroup's, the outgroup's support; valid when the flag is set.
    std::vector<ReplicateMask> withdrawnIg;
    std::vector<ReplicateMask> withdrawnOg;
    /// While the withdrawals are taken off: per column withdrawn somewhere, each side's mask
    /// as bytes (Stride() each; null for every replicate), with room for them and for none.
    std::vector<const std::uint8_t*> masks;
    std::vector<std::uint8_t> maskBytes;
    std::vector<std::uint8_t> zeros;
    bool igWithdraws = false;
    bool ogWithdraws = false;
    /// Per column: withdrawn from a side in some replicate.
    std::vector<std::uint8_t> withdrawnSomewhere;

    /// The columns of the side being filtered, as indices into cols.
    std::vector<std::uint32_t> sideCols;
    /// Some of the columns, or of their indices into cols, for a sum of their weights.
    std::vector<std::uint32_t> some;
    /// Per replicate: the weights withdrawn from the ingroup, the outgroup and the total.
    std::vector<std::uint32_t> withdrawn;
    /// Per column: the taxa that carry the other group's consensus letter.
    std::vector<TaxonSet> match;
    std::vector<unsigned> letterCounts;
    /// Per replicate: the number of positions of the side's mask, and the most matches an
    /// ingroup or outgroup taxon may have: the whole part of the limit's product with it.
    std::vector<std::uint32_t> maskSize;
    std::vector<std::uint32_t> limitIg;
    std::vector<std::uint32_t> limitOg;
    /// The taxa that may exceed their limit, numbered compactly; their matches per replicate.
    std::vector<std::uint16_t> compactOf;
    std::vector<unsigned> compactTaxa;
    std::vector<std::uint32_t> taxonMatches;
    /// The columns at which compact taxon u matches: colsOfTaxa[taxonCols[u]] ..
    /// colsOfTaxa[taxonCols[u + 1] - 1].
    std::vector<std::uint32_t> taxonCols;
    std::vector<std::uint32_t> colsOfTaxa;
    /// Per compact taxon: whether it may exceed its limit in some replicate.
    std::vector<std::uint8_t> mayExceed;
    std::vector<std::uint32_t> nextCol;
    std::vector<std::uint32_t> longLimits;
    std::vector<std::uint16_t> shortMatches;
    std::vector<std::uint16_t> shortLimits;
    /// Per side column: the compact taxa that match.
    std::vector<std::uint64_t> compactMatch;
    /// The compact taxa that exceed in some replicate and, per compact taxon (MASK_WORDS
    /// words each), the replicates in which it exceeds.
    std::vector<std::uint64_t> exceedingSomewhere;
    std::vector<ReplicateMask> exceedingIn;

    /// The pairwise method: each column's letters in the order ingroup, outgroup
    /// (numDistCharacters for none), and per pair of an ingroup and an outgroup taxon its
    /// matches and whether they exceed the limit.
    std::vector<unsigned> rankOf;
    std::vector<chartype> cells;
    std::vector<std::uint32_t> pairMatches;
    std::vector<std::uint8_t> pairExceeds;
};

CWeightedSupport::CWeightedSupport(CFrozenSplitEvaluator& param_evaluator)
    : evaluator(param_evaluator), numTaxa(param_evaluator.Data().seq->GetTaxaNum()),
      numPos(param_evaluator.Data().seq->GetPosNum()),
      numDist(param_evaluator.Data().numDistCharacters), letterStart(numPos + 1, 0),
      numWords(std::max(1u, (numTaxa + 63) / 64)) {
    const CSplitsMap& map = evaluator.Data().splits->getSplitsMap();
    for (CSplitsMap::index_type e = 0; e < map.size(); ++e)
        for (const std::uint32_t p : map.GetPositions(e)) ++letterStart[p + 1];
    for (unsigned p = 0; p < numPos; ++p) letterStart[p + 1] += letterStart[p];
    letters.resize(letterStart[numPos]);
    std::vector<std::uint32_t> next(letterStart.begin(), letterStart.end() - 1);
    for (CSplitsMap::index_type e = 0; e < map.size(); ++e) {
        const auto positions = map.GetPositions(e);
        const auto symbols = map.GetSymbols(e);
        for (std::size_t k = 0; k < positions.size(); ++k)
            letters[next[positions[k]]++] = {symbols[k], e};
    }
    letterWords.resize(letters.size() * numWords);
    for (std::size_t i = 0; i < letters.size(); ++i)
        std::copy_n(LetterSet(letters[i]).words().begin(), numWords,
                    letterWords.begin() + static_cast<std::ptrdiff_t>(i * numWords));
}

CWeightedSupport::~CWeightedSupport() = default;

const TaxonSet& CWeightedSupport::LetterSet(const Letter& l) const {
    return evaluator.Data().splits->getSplitsMap().GetSplit(l.entry);
}

void CWeightedSupport::Evaluate(CVorura_Bootstrap& container, const SupportParameters& par,
                                const ReplicateWeights& weights,
                                const std::function<void(std::size_t)>& progress) {
    if (!weights.FitBytes() || weights.NumPos() != numPos)
        throw InternalError("Internal error. The weights of the bootstrap replicates do not fit "
                            "the alignment.");
    const unsigned workers = evaluator.GetNumWorkers();
    while (scratch.size() < workers) {
        auto s = std::make_unique<Scratch>();
        s->ig.assign(numPos, NotSupPosForSplit);
        s->og.assign(numPos, NotSupPosForSplit);
        s->compactOf.assign(numTaxa, 0);
        s->letterCounts.assign(2 * std::size_t{numDist}, 0);
        scratch.push_back(std::move(s));
    }
    const std::size_t numSplits = container.GetNumSplits();
    const unsigned numReps = weights.NumReps();
    container.BeginReplicates(numReps);
    std::atomic<std::size_t> done{0};
    try {
        evaluator.ParallelFor(
            numSplits, CHUNK, [&](std::size_t begin, std::size_t end, unsigned worker) {
                Scratch& s = *scratch[worker];
                s.out.resize(numReps);
                for (std::size_t i = begin; i < end; ++i) {
                    const auto entry = static_cast<unsigned>(i);
                    EvaluateSplit(s, evaluator.Kernel(worker), container.GetRefSplit(entry), par,
                                  weights, s.out.data());
                    container.AppendEntryReplicates(entry, s.out.data(), numReps);
                }
                const std::size_t now = done += end - begin;
                if (worker == 0 && progress) progress(now);
            });
    } catch (...) {
        container.AbandonReplicates();
        throw;
    }
    container.CompleteReplicates(numReps);
    if (progress) progress(numSplits);
}

void CWeightedSupport::EvaluateSplit(Scratch& s, CSupportKernel& kernel, const TaxonSet& split,
                                     const SupportParameters& par, const ReplicateWeights& weights,
                                     BootstrapReplicateCounts* out) const {
    SupportParameters unfiltered = par;
    unfiltered.vorura.max_sim_ing_to_outg = 1;
    unfiltered.vorura.max_sim_outg_to_ing = 1;
    splitSupportingPositionsRecord rec(&split);
    kernel.Evaluate(unfiltered, split, split.Complement(evaluator.Data().taxonMask), &rec);
    kernel.CopyStatuses(s.ig.data(), s.og.data());
    CollectSupportingColumns(s);

    const unsigned stride = weights.Stride();
    s.acc.resize(3 * std::size_t{stride});
    for (unsigned sides = 1; sides <= 3; ++sides) {
        s.some.clear();
        for (std::size_t k = 0; k < s.cols.size(); ++k)
            if (s.sides[k] == sides) s.some.push_back(s.cols[k]);
        SumWeights(
            weights, s.some.size(),
            [&](std::size_t i) { return MaskedColumn{weights.Column(s.some[i])}; },
            s.acc.data() + (sides - 1) * std::size_t{stride});
    }
    const std::uint32_t* onlyIg = s.acc.data();
    const std::uint32_t* onlyOg = onlyIg + stride;
    const std::uint32_t* both = onlyOg + stride;
    s.igSup.resize(stride);
    s.ogSup.resize(stride);
    s.total.resize(stride);
    for (unsigned r = 0; r < stride; ++r) {
        s.igSup[r] = onlyIg[r] + both[r];
        s.ogSup[r] = onlyOg[r] + both[r];
        s.total[r] = onlyIg[r] + onlyOg[r] + both[r];
    }
    s.igWithdraws = s.ogWithdraws = false;
    if (par.FilterOn() && !s.cols.empty()) {
        if (par.vorura.seqSimilarityMethod == CVorura_Parameters::seqSimilarityMethod_consensus)
            FilterByConsensus(s, split, par, weights);
        else
            // The pairwise method takes MaxSimIgToOg for both sides.
            FilterPairwise(s, split, par.vorura.max_sim_ing_to_outg, weights);
        if (s.igWithdraws || s.ogWithdraws) ApplyWithdrawals(s, weights);
    }
    for (unsigned r = 0; r < weights.NumReps(); ++r) out[r] = {s.total[r], s.igSup[r], s.ogSup[r]};
}

void CWeightedSupport::CollectSupportingColumns(Scratch& s) const {
    s.cols.clear();
    s.sides.clear();
    const auto* ig = reinterpret_cast<const unsigned char*>(s.ig.data());
    const auto* og = reinterpret_cast<const unsigned char*>(s.og.data());
    const auto take = [&](unsigned p) {
        const std::uint8_t sides = (ig[p] ? INGROUP : 0) | (og[p] ? OUTGROUP : 0);
        if (!sides) return;
        s.cols.push_back(p);
        s.sides.push_back(sides);
    };
    // Few positions support a split: eight statuses of each side are tested at a time.
    unsigned p = 0;
    for (; p + 8 <= numPos; p += 8) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, ig + p, 8);
        std::memcpy(&b, og + p, 8);
        if ((a | b) == 0) continue;
        for (unsigned j = 0; j < 8; ++j) take(p + j);
    }
    for (; p < numPos; ++p) take(p);
}

std::uint64_t* CWeightedSupport::Withdrawals(Scratch& s, std::uint8_t side) const {
    bool& any = side == INGROUP ? s.igWithdraws : s.ogWithdraws;
    std::vector<ReplicateMask>& flags = side == INGROUP ? s.withdrawnIg : s.withdrawnOg;
    if (!any) flags.assign(s.cols.size() * MASK_WORDS, 0);
    if (!s.igWithdraws && !s.ogWithdraws) s.withdrawnSomewhere.assign(s.cols.size(), 0);
    any = true;
    return flags.data();
}

void CWeightedSupport::ApplyWithdrawals(Scratch& s, const ReplicateWeights& weights) const {
    const unsigned stride = weights.Stride();
    s.some.clear();
    for (std::size_t k = 0; k < s.cols.size(); ++k)
        if (s.withdrawnSomewhere[k]) s.some.push_back(static_cast<std::uint32_t>(k));
    // Each side's mask of a column as bytes: none when the column is withdrawn in every
    // replicate (which is most often so), zeros when in none, else spread.
    const unsigned maskWords = MaskWordsFor(weights.NumReps());
    ReplicateMask every[MASK_WORDS] = {};
    for (unsigned r = 0; r < weights.NumReps(); ++r) every[r / 64] |= ReplicateMask{1} << (r % 64);
    s.zeros.assign(stride, 0);
    s.maskBytes.resize(2 * s.some.size() * stride);
    s.masks.resize(2 * s.some.size());
    for (std::size_t i = 0; i < s.some.size(); ++i) {
        for (const std::uint8_t side : {INGROUP, OUTGROUP}) {
            const std::size_t slot = 2 * i + (side == INGROUP ? 0 : 1);
            if (!(side == INGROUP ? s.igWithdraws : s.ogWithdraws)) {
                s.masks[slot] = s.zeros.data();
                continue;
            }
            const ReplicateMask* m = (side == INGROUP ? s.withdrawnIg : s.withdrawnOg).data() +
                                     std::size_t{s.some[i]} * MASK_WORDS;
            bool all = true;
            bool none = true;
            for (unsigned x = 0; x < maskWords; ++x) {
                all &= m[x] == every[x];
                none &= m[x] == 0;
            }
            if (none) {
                s.masks[slot] = s.zeros.data();
            } else if (all) {
                s.masks[slot] = nullptr;
            } else {
                std::uint8_t* bytes = s.maskBytes.data() + slot * stride;
                SpreadMask(m, stride, bytes);
                s.masks[slot] = bytes;
            }
        }
    }
    // A side without withdrawals withdraws nothing; a column leaves the total when every side
    // it supports is withdrawn.
    const auto flags = [&](std::uint8_t side, std::size_t i) {
        return s.masks[2 * i + (side == INGROUP ? 0 : 1)];
    };
    const auto column = [&](std::size_t i) { return weights.Column(s.cols[s.some[i]]); };
    s.withdrawn.resize(3 * std::size_t{stride});
    std::uint32_t* ig = s.withdrawn.data();
    std::uint32_t* og = ig + stride;
    std::uint32_t* total = og + stride;
    SumWeights(
        weights, s.some.size(),
        [&](std::size_t i) {
            return MaskedColumn{column(i), flags(INGROUP, i)};
        },
        ig);
    SumWeights(
        weights, s.some.size(),
        [&](std::size_t i) {
            return MaskedColumn{column(i), flags(OUTGROUP, i)};
        },
        og);
    SumWeights(
        weights, s.some.size(),
        [&](std::size_t i) {
            const std::uint8_t sides = s.sides[s.some[i]];
            return MaskedColumn{column(i), sides & INGROUP ? flags(INGROUP, i) : nullptr,
                                sides & OUTGROUP ? flags(OUTGROUP, i) : nullptr};
        },
        total);
    for (unsigned r = 0; r < stride; ++r) {
        s.igSup[r] -= ig[r];
        s.ogSup[r] -= og[r];
        s.total[r] -= total[r];
    }
}

void CWeightedSupport::FilterByConsensus(Scratch& s, const TaxonSet& split,
                                         const SupportParameters& par,
                                         const ReplicateWeights& weights) const {
    const TaxonSet& inIg = split;
    const TaxonSet inOg = split.Complement(evaluator.Data().taxonMask);
    const unsigned minIg = CSequences::ConsensusMinimum(inIg.count(), par.consensusThreshold);
    const unsigned minOg = CSequences::ConsensusMinimum(inOg.count(), par.consensusThreshold);
    // Ingroup taxa match the outgroup's consensus, outgroup taxa the ingroup's.
    s.match.resize(s.cols.size());
    unsigned* countIg = s.letterCounts.data();
    unsigned* countOg = countIg + numDist;
    const TaxonSet::word_type* ig = inIg.words().data();
    const TaxonSet::word_type* og = inOg.words().data();
    for (std::size_t k = 0; k < s.cols.size(); ++k) {
        // The columns are scattered over the table: each one's offsets are requested ahead,
        // and once those have arrived its letters.
        if (k + 2 * PREFETCH_AHEAD < s.cols.size())
            __builtin_prefetch(&letterStart[s.cols[k + 2 * PREFETCH_AHEAD]]);
        if (k + PREFETCH_AHEAD < s.cols.size())
            __builtin_prefetch(letterWords.data() +
                               std::size_t{letterStart[s.cols[k + PREFETCH_AHEAD]]} * numWords);
        const std::uint32_t first = letterStart[s.cols[k]];
        const std::uint32_t last = letterStart[s.cols[k] + 1];
        for (std::uint32_t l = first; l < last; ++l) {
            const std::uint64_t* set = letterWords.data() + std::size_t{l} * numWords;
            unsigned inIgCount = 0;
            unsigned inOgCount = 0;
            for (unsigned w = 0; w < numWords; ++w) {
                inIgCount += static_cast<unsigned>(std::popcount(set[w] & ig[w]));
                inOgCount += static_cast<unsigned>(std::popcount(set[w] & og[w]));
            }
            countIg[letters[l].symbol] = inIgCount;
            countOg[letters[l].symbol] = inOgCount;
        }
        const chartype consOg = CSequences::ConsensusIndex(countOg, numDist, minOg);
        const chartype consIg = CSequences::ConsensusIndex(countIg, numDist, minIg);
        std::array<TaxonSet::word_type, TaxonSet::WORDS> match{};
        for (std::uint32_t l = first; l < last; ++l) {
            const chartype symbol = letters[l].symbol;
            const std::uint64_t* set = letterWords.data() + std::size_t{l} * numWords;
            for (unsigned w = 0; w < numWords; ++w) {
                if (symbol == consOg) match[w] |= set[w] & ig[w];
                if (symbol == consIg) match[w] |= set[w] & og[w];
            }
            countIg[symbol] = countOg[symbol] = 0;
        }
        s.match[k] = TaxonSet(match);
    }

    const double simIgToOg = par.vorura.max_sim_ing_to_outg;
    const double simOgToIg = par.vorura.max_sim_outg_to_ing;
    const unsigned stride = weights.Stride();
    const unsigned numReps = weights.NumReps();
    // Over the ingroup's mask the ingroup taxa have the limit MaxSimIgToOg and the outgroup
    // taxa MaxSimOgToIg; over the outgroup's mask the other way round.
    for (const std::uint8_t side : {INGROUP, OUTGROUP}) {
        const double limIg = side == INGROUP ? simIgToOg : simOgToIg;
        const double limOg = side == INGROUP ? simOgToIg : simIgToOg;
        // A count never exceeds the mask size, so a limit of 1 or more withdraws nothing.
        TaxonSet candidates;
        if (limIg < 1) candidates |= inIg;
        if (limOg < 1) candidates |= inOg;
        s.sideCols.clear();
        TaxonSet mayExceed;
        for (std::size_t k = 0; k < s.cols.size(); ++k) {
            if (!(s.sides[k] & side)) continue;
            s.sideCols.push_back(static_cast<std::uint32_t>(k));
            mayExceed |= s.match[k] & candidates;
        }
        if (mayExceed.none()) continue;
        s.compactTaxa.clear();
        mayExceed.for_each_set_bit([&](unsigned t) {
            s.compactOf[t] = static_cast<std::uint16_t>(s.compactTaxa.size());
            s.compactTaxa.push_back(t);
        });
        const std::size_t numCompact = s.compactTaxa.size();
        const std::size_t words = (numCompact + 63) / 64;
        s.compactMatch.assign(s.sideCols.size() * words, 0);
        s.taxonCols.assign(numCompact + 1, 0);
        for (std::size_t j = 0; j < s.sideCols.size(); ++j) {
            std::uint64_t* cm = s.compactMatch.data() + j * words;
            (s.match[s.sideCols[j]] & mayExceed).for_each_set_bit([&](unsigned t) {
                const unsigned u = s.compactOf[t];
                cm[u / 64] |= std::uint64_t{1} << (u % 64);
                ++s.taxonCols[u + 1];
            });
        }
        // The columns at which each taxon matches, taxon after taxon.
        for (std::size_t u = 0; u < numCompact; ++u) s.taxonCols[u + 1] += s.taxonCols[u];
        s.colsOfTaxa.resize(s.taxonCols[numCompact]);
        s.nextCol.assign(s.taxonCols.begin(), s.taxonCols.end() - 1);
        for (std::size_t j = 0; j < s.sideCols.size(); ++j) {
            const std::uint64_t* cm = s.compactMatch.data() + j * words;
            for (std::size_t x = 0; x < words; ++x)
                for (std::uint64_t bits = cm[x]; bits; bits &= bits - 1)
                    s.colsOfTaxa[s.nextCol[x * 64 +
                                           static_cast<unsigned>(std::countr_zero(bits))]++] =
                        s.cols[s.sideCols[j]];
        }
        s.maskSize.resize(stride);
        SumWeights(
            weights, s.sideCols.size(),
            [&](std::size_t j) { return MaskedColumn{weights.Column(s.cols[s.sideCols[j]])}; },
            s.maskSize.data());
        // A count (a whole number) exceeds the product when it exceeds its whole part.
        s.limitIg.resize(stride);
        s.limitOg.resize(stride);
        for (unsigned r = 0; r < stride; ++r) {
            const double m = static_cast<double>(s.maskSize[r]);
            s.limitIg[r] = static_cast<std::uint32_t>(std::floor(limIg * m));
            s.limitOg[r] = static_cast<std::uint32_t>(std::floor(limOg * m));
        }
        // A taxon whose matches stay within the lowest limit of its group even when every
        // column it matches has its largest weight exceeds in no replicate; most taxa are
        // such, and their sums are not formed.
        const auto lowest = [numReps](const std::vector<std::uint32_t>& limit) {
            return numReps ? *std::min_element(limit.begin(), limit.begin() + numReps)
                           : std::numeric_limits<std::uint32_t>::max();
        };
        const std::uint32_t lowIg = lowest(s.limitIg);
        const std::uint32_t lowOg = lowest(s.limitOg);
        s.mayExceed.resize(numCompact);
        for (std::size_t u = 0; u < numCompact; ++u) {
            std::uint32_t most = 0;
            for (std::uint32_t i = s.taxonCols[u]; i < s.taxonCols[u + 1]; ++i)
                most += weights.ColumnMax(s.colsOfTaxa[i]);
            s.mayExceed[u] = most > (inIg.test(s.compactTaxa[u]) ? lowIg : lowOg);
        }
        s.exceedingSomewhere.assign(words, 0);
        s.exceedingIn.assign(numCompact * MASK_WORDS, 0);
        // Each taxon's matches in every replicate, and which exceed their limit; no count
        // exceeds the mask size, so when that fits 16 bits the counts do too, and twice as
        // many are added at a time.
        const auto findExceeding = [&]<class Count>(std::vector<Count>& matches,
                                                    std::vector<Count>& limits) {
            matches.resize(numCompact * stride);
            for (std::size_t u = 0; u < numCompact; ++u) {
                if (!s.mayExceed[u]) continue;
                const std::uint32_t* c = s.colsOfTaxa.data() + s.taxonCols[u];
                SumWeights(
                    weights, s.taxonCols[u + 1] - s.taxonCols[u],
                    [&](std::size_t i) { return MaskedColumn{weights.Column(c[i])}; },
                    matches.data() + u * stride);
            }
            limits.assign(2 * std::size_t{stride}, 0);
            std::copy(s.limitIg.begin(), s.limitIg.end(), limits.begin());
            std::copy(s.limitOg.begin(), s.limitOg.end(), limits.begin() + stride);
            bool found = false;
            for (std::size_t u = 0; u < numCompact; ++u) {
                if (!s.mayExceed[u]) continue;
                const Count* limit = limits.data() + (inIg.test(s.compactTaxa[u]) ? 0 : stride);
                const Count* m = matches.data() + u * stride;
                // Most taxa exceed in no replicate: one sweep finds them.
                Count exceeds = 0;
                for (unsigned r = 0; r < stride; ++r) exceeds |= m[r] > limit[r];
                if (!exceeds) continue;
                found = true;
                s.exceedingSomewhere[u / 64] |= std::uint64_t{1} << (u % 64);
                ReplicateMask* in = s.exceedingIn.data() + u * MASK_WORDS;
                for (unsigned first = 0; first < numReps; first += 64) {
                    const unsigned end = std::min(numReps, first + 64);
                    ReplicateMask bits = 0;
                    for (unsigned r = first; r < end; ++r)
                        bits |= ReplicateMask{m[r] > limit[r]} << (r - first);
                    in[first / 64] = bits;
                }
            }
            return found;
        };
        const bool any = *std::max_element(s.maskSize.begin(), s.maskSize.end()) <= 0xFFFF
                             ? findExceeding(s.shortMatches, s.shortLimits)
                             : findExceeding(s.taxonMatches, s.longLimits);
        if (!any) continue;
        // A column is withdrawn in the replicates in which one of its matching taxa exceeds:
        // few of them exceed anywhere, and their replicates are marked together.
        ReplicateMask* flags = Withdrawals(s, side);
        const unsigned maskWords = MaskWordsFor(numReps);
        for (std::size_t j = 0; j < s.sideCols.size(); ++j) {
            const std::uint64_t* cm = s.compactMatch.data() + j * words;
            ReplicateMask* f = flags + std::size_t{s.sideCols[j]} * MASK_WORDS;
            bool hit = false;
            for (std::size_t x = 0; x < words; ++x) {
                for (std::uint64_t bits = cm[x] & s.exceedingSomewhere[x]; bits; bits &= bits - 1) {
                    const std::size_t u = x * 64 + static_cast<unsigned>(std::countr_zero(bits));
                    const ReplicateMask* in = s.exceedingIn.data() + u * MASK_WORDS;
                    for (unsigned k = 0; k < maskWords; ++k) f[k] |= in[k];
                    hit = true;
                }
            }
            if (hit) s.withdrawnSomewhere[s.sideCols[j]] = 1;
        }
    }
}

void CWeightedSupport::FilterPairwise(Scratch& s, const TaxonSet& split, double limit,
                                      const ReplicateWeights& weights) const {
    // A pair never matches at more positions than the mask holds.
    if (limit >= 1) return;
    const TaxonSet inOg = split.Complement(evaluator.Data().taxonMask);
    const unsigned nIg = split.count();
    const unsigned nOg = numTaxa - nIg;
    // Each column's letters, ingroup taxa first, in row order.
    s.rankOf.resize(numTaxa);
    unsigned rank = 0;
    split.for_each_set_bit([&](unsigned t) { s.rankOf[t] = rank++; });
    inOg.for_each_set_bit([&](unsigned t) { s.rankOf[t] = rank++; });
    s.cells.assign(s.cols.size() * numTaxa, static_cast<chartype>(numDist));
    for (std::size_t k = 0; k < s.cols.size(); ++k) {
        chartype* column = s.cells.data() + k * numTaxa;
        for (std::uint32_t i = letterStart[s.cols[k]]; i < letterStart[s.cols[k] + 1]; ++i)
            LetterSet(letters[i]).for_each_set_bit([&](unsigned t) {
                column[s.rankOf[t]] = letters[i].symbol;
            });
    }
    const unsigned numReps = weights.NumReps();
    for (const std::uint8_t side : {INGROUP, OUTGROUP}) {
        s.sideCols.clear();
        for (std::size_t k = 0; k < s.cols.size(); ++k)
            if (s.sides[k] & side) s.sideCols.push_back(static_cast<std::uint32_t>(k));
        for (unsigned r = 0; r < numReps; ++r) {
            std::uint32_t maskSize = 0;
            s.pairMatches.assign(std::size_t{nIg} * nOg, 0);
            for (const std::uint32_t k : s.sideCols) {
                const unsigned w = weights.Column(s.cols[k])[r];
                if (!w) continue;
                maskSize += w;
                const chartype* column = s.cells.data() + std::size_t{k} * numTaxa;
                const chartype* og = column + nIg;
                for (unsigned i = 0; i < nIg; ++i) {
                    const chartype x = column[i];
                    if (x >= numDist) continue;
                    std::uint32_t* row = s.pairMatches.data() + std::size_t{i} * nOg;
                    for (unsigned o = 0; o < nOg; ++o) row[o] += w * (og[o] == x);
                }
            }
            const double limitProduct = limit * static_cast<double>(maskSize);
            s.pairExceeds.resize(s.pairMatches.size());
            bool any = false;
            for (std::size_t q = 0; q < s.pairMatches.size(); ++q) {
                s.pairExceeds[q] = static_cast<double>(s.pairMatches[q]) > limitProduct;
                any |= s.pairExceeds[q] != 0;
            }
            if (!any) continue;
            ReplicateMask* flags = Withdrawals(s, side);
            for (const std::uint32_t k : s.sideCols) {
                const unsigned w = weights.Column(s.cols[k])[r];
                if (!w) continue;
                const chartype* column = s.cells.data() + std::size_t{k} * numTaxa;
                const chartype* og = column + nIg;
                unsigned withdrawn = 0;
                for (unsigned i = 0; i < nIg && !withdrawn; ++i) {
                    const chartype x = column[i];
                    if (x >= numDist) continue;
                    const std::uint8_t* row = s.pairExceeds.data() + std::size_t{i} * nOg;
                    for (unsigned o = 0; o < nOg; ++o) withdrawn |= (og[o] == x) & row[o];
                }
                if (!withdrawn) continue;
                s.withdrawnSomewhere[k] = 1;
                flags[std::size_t{k} * MASK_WORDS + r / 64] |= ReplicateMask{1} << (r % 64);
            }
        }
    }
}

} // namespace loxa::engine
