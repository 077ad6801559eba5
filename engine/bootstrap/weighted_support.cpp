#include "engine/bootstrap/weighted_support.h"

#include <atomic>
#include <cstring>

#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

/// The sides a column supports, before the filter.
constexpr std::uint8_t INGROUP = 1;
constexpr std::uint8_t OUTGROUP = 2;

/// Splits handed to a worker at a time.
constexpr std::size_t CHUNK = 8;

/// Adds the @p n weights @p w to @p sum.
inline void AddWeights(std::uint32_t* sum, const std::uint8_t* w, unsigned n) {
    for (unsigned r = 0; r < n; ++r) sum[r] += w[r];
}

} // namespace

struct CWeightedSupport::Scratch {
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
    /// Per column supporting both sides and replicate: withdrawn from the ingroup.
    std::vector<std::uint8_t> withdrawnIg;
    bool igWithdrew = false;

    /// The columns of the side being filtered, as indices into cols.
    std::vector<std::uint32_t> sideCols;
    /// Per column: the taxa that carry the other group's consensus letter.
    std::vector<TaxonSet> match;
    std::vector<unsigned> letterCounts;
    /// Per replicate: the number of positions of the side's mask, and the limits of the
    /// ingroup and outgroup taxa as products with it.
    std::vector<std::uint32_t> maskSize;
    std::vector<double> limitIg;
    std::vector<double> limitOg;
    /// The taxa that may exceed their limit, numbered compactly; their matches per replicate.
    std::vector<std::uint16_t> compactOf;
    std::vector<unsigned> compactTaxa;
    std::vector<std::uint32_t> taxonMatches;
    /// Per side column, and per replicate: the compact taxa that match, that exceed.
    std::vector<std::uint64_t> compactMatch;
    std::vector<std::uint64_t> exceeding;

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
      numDist(param_evaluator.Data().numDistCharacters), letterStart(numPos + 1, 0) {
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
}

CWeightedSupport::~CWeightedSupport() = default;

const TaxonSet& CWeightedSupport::LetterSet(const Letter& l) const {
    return evaluator.Data().splits->getSplitsMap().GetSplit(l.entry);
}

void CWeightedSupport::Evaluate(const CVorura_Bootstrap& container, const SupportParameters& par,
                                const ReplicateWeights& weights,
                                std::vector<BootstrapReplicateCounts>& counts,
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
    counts.assign(numSplits * numReps, {});
    std::atomic<std::size_t> done{0};
    evaluator.ParallelFor(numSplits, CHUNK,
                          [&](std::size_t begin, std::size_t end, unsigned worker) {
                              for (std::size_t i = begin; i < end; ++i)
                                  EvaluateSplit(*scratch[worker], evaluator.Kernel(worker),
                                                container.GetRefSplit(static_cast<unsigned>(i)),
                                                par, weights, counts.data() + i * numReps);
                              const std::size_t now = done += end - begin;
                              if (worker == 0 && progress) progress(now);
                          });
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
    s.acc.assign(3 * std::size_t{stride}, 0);
    for (std::size_t k = 0; k < s.cols.size(); ++k)
        AddWeights(s.acc.data() + std::size_t{s.sides[k] - 1u} * stride, weights.Column(s.cols[k]),
                   stride);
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
    s.igWithdrew = false;
    if (par.FilterOn() && !s.cols.empty()) {
        if (par.vorura.seqSimilarityMethod == CVorura_Parameters::seqSimilarityMethod_consensus)
            FilterByConsensus(s, split, par, weights);
        else
            // The pairwise method takes MaxSimIgToOg for both sides.
            FilterPairwise(s, split, par.vorura.max_sim_ing_to_outg, weights);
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

void CWeightedSupport::Withdraw(Scratch& s, std::size_t k, unsigned side, unsigned r,
                                unsigned w) const {
    const std::size_t flag = k * s.total.size() + r;
    if (side == INGROUP) {
        s.igSup[r] -= w;
        if (s.sides[k] & OUTGROUP)
            s.withdrawnIg[flag] = 1;
        else
            s.total[r] -= w;
    } else {
        s.ogSup[r] -= w;
        // A position counts in the total while one of its sides still supports.
        if (!(s.sides[k] & INGROUP) || (s.igWithdrew && s.withdrawnIg[flag])) s.total[r] -= w;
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
    for (std::size_t k = 0; k < s.cols.size(); ++k) {
        const Letter* first = letters.data() + letterStart[s.cols[k]];
        const Letter* last = letters.data() + letterStart[s.cols[k] + 1];
        for (const Letter* l = first; l != last; ++l) {
            countIg[l->symbol] = splitsAndCount(LetterSet(*l), inIg);
            countOg[l->symbol] = splitsAndCount(LetterSet(*l), inOg);
        }
        const chartype consOg = CSequences::ConsensusIndex(countOg, numDist, minOg);
        const chartype consIg = CSequences::ConsensusIndex(countIg, numDist, minIg);
        TaxonSet match;
        for (const Letter* l = first; l != last; ++l) {
            if (l->symbol == consOg) match |= LetterSet(*l) & inIg;
            if (l->symbol == consIg) match |= LetterSet(*l) & inOg;
            countIg[l->symbol] = countOg[l->symbol] = 0;
        }
        s.match[k] = match;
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
        s.maskSize.assign(stride, 0);
        s.taxonMatches.assign(numCompact * stride, 0);
        s.compactMatch.assign(s.sideCols.size() * words, 0);
        for (std::size_t j = 0; j < s.sideCols.size(); ++j) {
            const std::size_t k = s.sideCols[j];
            const std::uint8_t* w = weights.Column(s.cols[k]);
            AddWeights(s.maskSize.data(), w, stride);
            std::uint64_t* cm = s.compactMatch.data() + j * words;
            (s.match[k] & mayExceed).for_each_set_bit([&](unsigned t) {
                const unsigned u = s.compactOf[t];
                cm[u / 64] |= std::uint64_t{1} << (u % 64);
                AddWeights(s.taxonMatches.data() + std::size_t{u} * stride, w, stride);
            });
        }
        s.limitIg.resize(numReps);
        s.limitOg.resize(numReps);
        for (unsigned r = 0; r < numReps; ++r) {
            s.limitIg[r] = limIg * static_cast<double>(s.maskSize[r]);
            s.limitOg[r] = limOg * static_cast<double>(s.maskSize[r]);
        }
        s.exceeding.assign(std::size_t{numReps} * words, 0);
        bool any = false;
        for (std::size_t u = 0; u < numCompact; ++u) {
            const std::vector<double>& limit = inIg.test(s.compactTaxa[u]) ? s.limitIg : s.limitOg;
            const std::uint32_t* matches = s.taxonMatches.data() + u * stride;
            for (unsigned r = 0; r < numReps; ++r) {
                if (static_cast<double>(matches[r]) > limit[r]) {
                    s.exceeding[r * words + u / 64] |= std::uint64_t{1} << (u % 64);
                    any = true;
                }
            }
        }
        if (!any) continue;
        if (side == INGROUP) {
            s.withdrawnIg.assign(s.cols.size() * stride, 0);
            s.igWithdrew = true;
        }
        for (std::size_t j = 0; j < s.sideCols.size(); ++j) {
            const std::size_t k = s.sideCols[j];
            const std::uint8_t* w = weights.Column(s.cols[k]);
            const std::uint64_t* cm = s.compactMatch.data() + j * words;
            for (unsigned r = 0; r < numReps; ++r) {
                if (!w[r]) continue;
                std::uint64_t hit = 0;
                for (std::size_t x = 0; x < words; ++x) hit |= cm[x] & s.exceeding[r * words + x];
                if (hit) Withdraw(s, k, side, r, w[r]);
            }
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
            if (side == INGROUP && !s.igWithdrew) {
                s.withdrawnIg.assign(s.cols.size() * s.total.size(), 0);
                s.igWithdrew = true;
            }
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
                if (withdrawn) Withdraw(s, k, side, r, w);
            }
        }
    }
}

} // namespace loxa::engine
