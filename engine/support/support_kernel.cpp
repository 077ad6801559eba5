#include "engine/support/support_kernel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace loxa::engine {

namespace {

using Set = TaxonSet;

/// A bound of a size window that no size reaches.
constexpr long NEVER = std::numeric_limits<long>::max();

/// Slices of a count of positions.
constexpr unsigned MAX_POSITION_SLICES = 32;

/// Planes of a position's letters: at most 255 letters.
constexpr unsigned MAX_PLANES = 8;

/// How many positions ahead the filter requests the letters of a position.
constexpr std::size_t PREFETCH_AHEAD = 8;

/**
 * Whether a comparison over @p m columns with the limit share @p limit can withdraw anything:
 * at most m columns match, so only when m exceeds the limit's product.
 */
bool CanWithdraw(double limit, std::size_t m) {
    return m > limit * static_cast<double>(m);
}

unsigned CountOf(const std::uint64_t* words) {
    unsigned n = 0;
    for (unsigned w = 0; w < SIMD_WORDS; ++w) n += static_cast<unsigned>(std::popcount(words[w]));
    return n;
}

/// The code of no letter: codes are below the number of letters of a position, at most 254.
constexpr chartype NO_LETTER = 0xFF;

/**
 * The letter sets of all codes of a position with the record @p rec of @p planes planes of
 * @p W words, among the taxa @p present that carry a letter there: code c at
 * @p out + c * SIMD_WORDS. Each plane splits every set so far in two.
 */
inline const std::uint64_t* DecodeLetters(const std::uint64_t* rec, unsigned planes, unsigned W,
                                          const std::uint64_t* present, std::uint64_t* out) {
    std::copy_n(present, W, out);
    for (unsigned b = 0; b < planes; ++b) {
        const std::uint64_t* plane = rec + b * W;
        for (unsigned c = 0; c < 1u << b; ++c) {
            std::uint64_t* low = out + c * SIMD_WORDS;
            std::uint64_t* high = out + (c + (1u << b)) * SIMD_WORDS;
            for (unsigned w = 0; w < W; ++w) {
                high[w] = low[w] & plane[w];
                low[w] &= ~plane[w];
            }
        }
    }
    return out;
}

/// The most frequent letter of a group at one position, when it is the only one so frequent.
class Consensus {
public:
    void Add(unsigned code, unsigned count) {
        if (count > max) {
            max = count;
            best = code;
            tie = false;
        } else if (count == max) {
            tie = true;
        }
    }
    /// Whether there is a consensus letter with @p minimum; it is Code().
    bool Found(unsigned minimum) const { return !tie && max > 0 && max >= minimum; }
    unsigned Code() const { return best; }

private:
    unsigned max = 0;
    bool tie = false;
    unsigned best = 0;
};

/**
 * The match vectors of the consensus method at the positions of one side: per position, the
 * taxa of the own group that carry the other group's consensus letter and those of the other
 * group that carry the own group's, with W words per taxon set known at compile time.
 */
template <class Touch> struct ConsensusMatchesT {
    const SupportIndex& index;
    const std::uint64_t* own;
    const std::uint64_t* other;
    unsigned numOwn;
    unsigned numOther;
    unsigned minOwn;
    unsigned minOther;
    const std::uint64_t* taxaMask;
    /// Room for the letter sets of one position.
    std::uint64_t* sets;

    template <unsigned W> void Run(std::span<const Touch> touched, std::uint64_t* match) const {
        const std::size_t m = touched.size();
        for (std::size_t j = 0; j < m; ++j, match += SIMD_WORDS) {
            if (j + PREFETCH_AHEAD < m) index.PrefetchRecord(touched[j + PREFETCH_AHEAD].letters);
            const Touch& t = touched[j];
            const std::uint64_t* rec = index.RecordOf(t.letters);
            const unsigned planes = SupportIndex::Planes(t.letters);
            const bool absent = SupportIndex::HasAbsentTaxa(t.letters);
            const std::uint64_t* present = absent ? rec + planes * W : taxaMask;
            const unsigned numCodes = 1u << planes;
            DecodeLetters(rec, planes, W, present, sets);
            // The consensus of a group is its most frequent letter when no other letter is as
            // frequent and it reaches the group's minimum (CSequences::ConsensusIndex); letters
            // that do not occur at the position cannot be the most frequent.
            //
            // A letter that covers more than half of the own group is its most frequent,
            // whatever other letters qualify there too: the first letter that set the
            // status usually does.
            const bool ownKnown = 2 * t.ownCount > numOwn;
            Consensus consOwn;
            Consensus consOther;
            // Without absent taxa, the other group's taxa of the last code are those of no
            // other code.
            unsigned otherLeft = numOther;
            for (unsigned code = 0; code < numCodes; ++code) {
                const std::uint64_t* set = sets + code * SIMD_WORDS;
                unsigned inOther = 0;
                if (!absent && code + 1 == numCodes) {
                    inOther = otherLeft;
                } else {
                    for (unsigned w = 0; w < W; ++w)
                        inOther += static_cast<unsigned>(std::popcount(set[w] & other[w]));
                    otherLeft -= inOther;
                }
                consOther.Add(code, inOther);
                if (!ownKnown) {
                    unsigned inOwn = 0;
                    for (unsigned w = 0; w < W; ++w)
                        inOwn += static_cast<unsigned>(std::popcount(set[w] & own[w]));
                    consOwn.Add(code, inOwn);
                }
            }
            if (ownKnown) consOwn.Add(t.code, t.ownCount);
            if (consOther.Found(minOther)) {
                const std::uint64_t* set = sets + consOther.Code() * SIMD_WORDS;
                for (unsigned w = 0; w < W; ++w) match[w] |= set[w] & own[w];
            }
            if (consOwn.Found(minOwn)) {
                const std::uint64_t* set = sets + consOwn.Code() * SIMD_WORDS;
                for (unsigned w = 0; w < W; ++w) match[w] |= set[w] & other[w];
            }
        }
    }
};

/// Adds the bit-sliced counts @p b to @p a, @p numSlices slices of SIMD_WORDS words each.
void AddSlices(std::uint64_t* a, const std::uint64_t* b, unsigned numSlices) {
    for (unsigned w = 0; w < SIMD_WORDS; ++w) {
        std::uint64_t carry = 0;
        for (unsigned l = 0; l < numSlices; ++l) {
            const std::uint64_t x = a[l * SIMD_WORDS + w];
            const std::uint64_t y = b[l * SIMD_WORDS + w];
            a[l * SIMD_WORDS + w] = x ^ y ^ carry;
            carry = (x & y) | (carry & (x ^ y));
        }
    }
}

bool AnyCommon(const std::uint64_t* a, const std::uint64_t* b) {
    std::uint64_t x = 0;
    for (unsigned w = 0; w < SIMD_WORDS; ++w) x |= a[w] & b[w];
    return x != 0;
}

} // namespace

CSupportKernel::CSupportKernel(const SupportData& param_data, const SupportIndex& param_index,
                               const SupportSimd& param_simd, SupportKernelBounds param_bounds)
    : data(param_data), index(param_index),
      simd(param_simd), bounds{std::max<std::size_t>(param_bounds.batchHits, 1),
                               std::max<std::size_t>(param_bounds.matchBlock, 1)},
      numTaxa(index.NumTaxa()), status(index.NumPos(), 0), cells(numTaxa), column(numTaxa) {
    ig.shift = 0;
    og.shift = 4;
    for (unsigned w = 0; w < SIMD_WORDS; ++w) {
        const unsigned first = w * 64;
        taxaMask[w] = numTaxa >= first + 64 ? ~std::uint64_t{0}
                      : numTaxa > first     ? (std::uint64_t{1} << (numTaxa - first)) - 1
                                            : 0;
    }
}

void CSupportKernel::Evaluate(const SupportParameters& par, const Set& refSplit,
                              const Set& refSplit_inv, splitSupportingPositionsRecord* psupPosRec) {
    (void)refSplit_inv;
    const SupportTask task{&refSplit, psupPosRec};
    EvaluateBatch(par, {&task, 1});
}

void CSupportKernel::EvaluateBatch(const SupportParameters& par,
                                   std::span<const SupportTask> tasks) {
    for (std::size_t first = 0; first < tasks.size(); first += BATCH) {
        const std::size_t n = std::min<std::size_t>(BATCH, tasks.size() - first);
        if (jobs.size() < n) jobs.resize(n);
        rows.clear();
        batchHits = 0;
        for (std::size_t j = 0; j < n; ++j) {
            jobs[j].hits.clear();
            jobs[j].overflowed = false;
            Prepare(par, tasks[first + j], jobs[j]);
        }
        Scan({jobs.data(), n}, n == 1);
        for (std::size_t j = 0; j < n; ++j) {
            if (n == 1) {
                if (par.FilterOn()) Filter(par, jobs[j]);
                Count(tasks[first + j].record);
            } else if (jobs[j].overflowed) {
                EvaluateAlone(par, jobs[j], tasks[first + j].record);
            } else {
                Finish(par, jobs[j], tasks[first + j].record);
            }
            // A job that held many hits gives the room back, so that the jobs' room stays
            // near the bound of one batch however the large splits fall into batches.
            if (jobs[j].hits.capacity() > 4 * bounds.batchHits / BATCH)
                std::vector<Hit>().swap(jobs[j].hits);
        }
    }
}

void CSupportKernel::Prepare(const SupportParameters& par, const SupportTask& task, Job& job) {
    for (unsigned w = 0; w < SIMD_WORDS; ++w) {
        job.ingroup[w] = task.ingroup->words()[w] & taxaMask[w];
        job.outgroup[w] = ~task.ingroup->words()[w] & taxaMask[w];
    }
    const unsigned k = CountOf(job.ingroup);
    job.th = SupportThresholds::For(k, numTaxa - k, par.vorura);
    // The taxa of the smaller side are counted; the other count follows from the set's size.
    job.countIg = k <= numTaxa - k;
    const std::uint64_t* counted = job.countIg ? job.ingroup : job.outgroup;
    job.firstRow = rows.size();
    for (unsigned w = 0; w < SIMD_WORDS; ++w)
        for (std::uint64_t x = counted[w]; x; x &= x - 1)
            rows.push_back(static_cast<std::uint16_t>(w * 64 + std::countr_zero(x)));
    job.numRows = static_cast<unsigned>(rows.size() - job.firstRow);
    const SupportThresholds& th = job.th;
    const unsigned igLo = std::max(th.Ig_minSimiInIg, 1u);
    const unsigned igHi = std::min(th.NumTaxaInIg + th.Ig_maxSimiInOg, numTaxa);
    const unsigned ogLo = std::max(th.Og_minSimiInIg, 1u);
    const unsigned ogHi = std::min(th.NumTaxaInOg + th.Og_maxSimiInOg, numTaxa);
    job.minSize = std::min(igLo, ogLo);
    job.maxSize = std::max(igHi, ogHi);
}

bool CSupportKernel::TestFor(const Job& job, unsigned size, LaneTest& test) const {
    const SupportThresholds& th = job.th;
    const long s = size;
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
    long minIg = NEVER;
    if (s >= std::max(A, 1L) && s <= k + B && std::max(A, s - B) <= std::min(k, s))
        minIg = std::max(A, s - B);
    long maxIg = -1;
    if (s >= std::max(C, 1L) && s <= o + D && std::min(D, s - C) >= std::max(0L, s - o))
        maxIg = std::min(D, s - C);
    if (minIg == NEVER && maxIg < 0) return false;
    // The bounds on the counted taxa: at least or at most so many of them in the set.
    test.rows = rows.data() + job.firstRow;
    test.numRows = job.numRows;
    test.numSlices = static_cast<unsigned>(std::bit_width(job.numRows));
    test.igOn = minIg != NEVER;
    test.igAtLeast = job.countIg;
    test.igBound = job.countIg ? minIg : s - minIg;
    test.ogOn = maxIg >= 0;
    test.ogAtLeast = !job.countIg;
    test.ogBound = job.countIg ? maxIg : s - maxIg;
    return true;
}

void CSupportKernel::Scan(std::span<Job> batch, bool apply) {
    if (apply) Reset();
    unsigned minSize = numTaxa + 1;
    unsigned maxSize = 0;
    for (const Job& job : batch) {
        minSize = std::min(minSize, job.minSize);
        maxSize = std::max(maxSize, job.maxSize);
    }
    for (unsigned s = minSize; s <= maxSize; ++s) {
        tests.clear();
        testJob.clear();
        for (unsigned j = 0; j < batch.size(); ++j) {
            LaneTest t;
            if (batch[j].overflowed || !TestFor(batch[j], s, t)) continue;
            tests.push_back(t);
            testJob.push_back(j);
        }
        if (tests.empty()) continue;
        if (results.size() < tests.size()) results.resize(tests.size());
        for (std::uint32_t c = index.FirstChunk(s); c < index.FirstChunk(s + 1); ++c) {
            simd.testChunk(index.ChunkRows(c), tests.data(), static_cast<unsigned>(tests.size()),
                           results.data());
            const unsigned lanes = index.ChunkLanes(c);
            const std::uint32_t firstEntry = index.ChunkEntry(c);
            for (std::size_t i = 0; i < tests.size(); ++i) {
                const LaneResult& r = results[i];
                Job& job = batch[testJob[i]];
                for (unsigned w = 0; w < SIMD_WORDS && w * 64 < lanes; ++w) {
                    const unsigned left = lanes - w * 64;
                    const std::uint64_t valid =
                        left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
                    for (std::uint64_t hit = (r.ig[w] | r.og[w]) & valid; hit; hit &= hit - 1) {
                        const unsigned lane = w * 64 + static_cast<unsigned>(std::countr_zero(hit));
                        const unsigned count = LaneCount(r.slices[0], tests[i].numSlices, lane);
                        const unsigned inIg = job.countIg ? count : s - count;
                        const std::uint64_t bit = std::uint64_t{1} << (lane % 64);
                        const unsigned sides =
                            ((r.ig[w] & bit) ? HIT_IG : 0) | ((r.og[w] & bit) ? HIT_OG : 0);
                        const Hit found{firstEntry + lane, inIg | (s - inIg) << 9 | sides << 18};
                        if (apply) {
                            ApplyHit(job, found);
                        } else if (!job.overflowed) {
                            job.hits.push_back(found);
                            if (++batchHits > bounds.batchHits) {
                                batchHits -= job.hits.size();
                                job.overflowed = true;
                                std::vector<Hit>().swap(job.hits);
                            }
                        }
                    }
                }
            }
        }
    }
}

void CSupportKernel::EvaluateAlone(const SupportParameters& par, Job& job,
                                   splitSupportingPositionsRecord* rec) {
    job.overflowed = false;
    Scan({&job, 1}, true);
    if (par.FilterOn()) Filter(par, job);
    Count(rec);
}

void CSupportKernel::Finish(const SupportParameters& par, const Job& job,
                            splitSupportingPositionsRecord* rec) {
    Reset();
    ApplyHits(job);
    if (par.FilterOn()) Filter(par, job);
    Count(rec);
}

void CSupportKernel::Reset() {
    for (Side* side : {&ig, &og}) {
        for (const Touch& t : side->touched) status[t.position] = 0;
        side->touched.clear();
    }
}

unsigned CSupportKernel::MissingIn(std::uint32_t p, const std::uint64_t* group) const {
    const Set& present = *data.splits->GetMissingSplit(p);
    unsigned n = 0;
    for (unsigned w = 0; w < SIMD_WORDS; ++w)
        n += static_cast<unsigned>(std::popcount(group[w] & ~present.words()[w]));
    return n;
}

void CSupportKernel::ApplyHits(const Job& job) {
    // Each hit leads through its entry's pairs to the status byte of a position, three
    // dependent look-ups at scattered places: they are requested in stages, ahead of use.
    const std::vector<Hit>& hits = job.hits;
    const std::size_t n = hits.size();
    for (std::size_t j = 0; j < n; ++j) {
        if (j + 3 * PREFETCH_AHEAD < n) index.PrefetchPairs(hits[j + 3 * PREFETCH_AHEAD].entry);
        if (j + 2 * PREFETCH_AHEAD < n) index.PrefetchPair(hits[j + 2 * PREFETCH_AHEAD].entry);
        if (j + PREFETCH_AHEAD < n)
            __builtin_prefetch(&status[index.FirstPosition(hits[j + PREFETCH_AHEAD].entry)]);
        ApplyHit(job, hits[j]);
    }
}

void CSupportKernel::ApplyHit(const Job& job, const Hit& hit) {
    const SupportThresholds& th = job.th;
    for (const SupportIndex::Pair& pair : index.Pairs(hit.entry)) {
        const std::uint32_t p = SupportIndex::Position(pair.word);
        const bool missing = pair.word & SupportIndex::PAIR_MISSING;
        // Exactly two letters and no missing data.
        const bool binary = !missing && SupportIndex::Planes(pair.letters) == 1;
        const unsigned inIg = hit.InIg();
        const unsigned inOg = hit.InOg();
        if ((hit.Sides() & HIT_IG) && (!missing || MissingIn(p, job.outgroup) <= th.Ig_maxSimiInOg))
            Mark(ig, pair, inIg, inIg == th.NumTaxaInIg, inOg == 0 && binary);
        if ((hit.Sides() & HIT_OG) && (!missing || MissingIn(p, job.ingroup) <= th.Og_maxSimiInOg))
            Mark(og, pair, inOg, inOg == th.NumTaxaInOg, inIg == 0 && binary);
    }
}

void CSupportKernel::Mark(Side& side, const SupportIndex::Pair& pair, unsigned ownCount,
                          bool coversSide, bool binary) {
    const std::uint32_t p = SupportIndex::Position(pair.word);
    const std::uint8_t byte = status[p];
    const unsigned old = (byte >> side.shift) & 0xF;
    if (old == 0)
        side.touched.push_back({p, pair.letters, static_cast<std::uint16_t>(ownCount), pair.code});
    SplitSupPosEnum s = static_cast<SplitSupPosEnum>(old);
    ApplyQualifyingLetter(s, coversSide, binary);
    status[p] = static_cast<std::uint8_t>((byte & ~(0xF << side.shift)) | (s << side.shift));
}

void CSupportKernel::Filter(const SupportParameters& par, const Job& job) {
    const double simIgToOg = par.vorura.max_sim_ing_to_outg;
    const double simOgToIg = par.vorura.max_sim_outg_to_ing;
    // Each withdrawal rests on the masks and the sequences alone, never on an earlier
    // withdrawal, so the comparisons can be made in any order: here position by position.
    if (par.vorura.seqSimilarityMethod == CVorura_Parameters::seqSimilarityMethod_consensus) {
        FilterByConsensus(ig, job.ingroup, job.outgroup, simIgToOg, simOgToIg,
                          par.consensusThreshold);
        FilterByConsensus(og, job.outgroup, job.ingroup, simIgToOg, simOgToIg,
                          par.consensusThreshold);
    } else {
        order.clear();
        for (const std::uint64_t* group : {job.ingroup, job.outgroup})
            for (unsigned w = 0; w < SIMD_WORDS; ++w)
                for (std::uint64_t x = group[w]; x; x &= x - 1)
                    order.push_back(w * 64 + static_cast<unsigned>(std::countr_zero(x)));
        // The pairwise method takes MaxSimIgToOg for both sides.
        FilterPairwise(ig, job, simIgToOg);
        FilterPairwise(og, job, simIgToOg);
    }
}

void CSupportKernel::FilterByConsensus(Side& side, const std::uint64_t* own,
                                       const std::uint64_t* other, double ownLimit,
                                       double otherLimit, double threshold) {
    const std::size_t m = side.touched.size();
    if (!CanWithdraw(ownLimit, m) && !CanWithdraw(otherLimit, m)) return;
    const unsigned minOwn = CSequences::ConsensusMinimum(CountOf(own), threshold);
    const unsigned minOther = CSequences::ConsensusMinimum(CountOf(other), threshold);
    letterSets.resize(std::size_t{SIMD_WORDS} << MAX_PLANES);
    const ConsensusMatchesT<Touch> cm{index,  own,      other,    CountOf(own),     CountOf(other),
                                      minOwn, minOther, taxaMask, letterSets.data()};
    // The match vectors of positions first .. first + count - 1 into matchWords.
    const auto matches = [&](std::size_t first, std::size_t count) {
        matchWords.assign(count * SIMD_WORDS, 0);
        const std::span<const Touch> part(side.touched.data() + first, count);
        switch (index.NumWords()) {
        case 1:
            cm.Run<1>(part, matchWords.data());
            break;
        case 2:
            cm.Run<2>(part, matchWords.data());
            break;
        case 3:
            cm.Run<3>(part, matchWords.data());
            break;
        default:
            cm.Run<4>(part, matchWords.data());
            break;
        }
    };
    // Each taxon's matches are summed block by block into bit-sliced counters.
    const unsigned numSlices = static_cast<unsigned>(std::bit_width(m));
    std::uint64_t slices[MAX_POSITION_SLICES * SIMD_WORDS] = {};
    std::uint64_t blockSlices[MAX_POSITION_SLICES * SIMD_WORDS];
    const std::size_t block = bounds.matchBlock;
    for (std::size_t first = 0; first < m; first += block) {
        const std::size_t count = std::min(block, m - first);
        matches(first, count);
        simd.sumVectors(matchWords.data(), count, numSlices, blockSlices);
        AddSlices(slices, blockSlices, numSlices);
    }
    // A count exceeds the real product of limit and positions when it exceeds its floor.
    const long ownMax = static_cast<long>(std::floor(ownLimit * static_cast<double>(m)));
    const long otherMax = static_cast<long>(std::floor(otherLimit * static_cast<double>(m)));
    std::uint64_t ownExceeding[SIMD_WORDS];
    std::uint64_t otherExceeding[SIMD_WORDS];
    SelectLanes(slices, numSlices, true, ownMax + 1, ownExceeding);
    SelectLanes(slices, numSlices, true, otherMax + 1, otherExceeding);
    std::uint64_t exceeding[SIMD_WORDS];
    bool any = false;
    for (unsigned w = 0; w < SIMD_WORDS; ++w) {
        exceeding[w] = (ownExceeding[w] & own[w]) | (otherExceeding[w] & other[w]);
        any |= exceeding[w] != 0;
    }
    if (!any) return;
    // The vectors of the last block are at hand; those of the others are computed again.
    const std::size_t last = (m - 1) / block * block;
    Withdraw(side, last, m - last, exceeding);
    for (std::size_t first = 0; first < last; first += block) {
        matches(first, block);
        Withdraw(side, first, block, exceeding);
    }
}

void CSupportKernel::Withdraw(Side& side, std::size_t first, std::size_t count,
                              const std::uint64_t* exceeding) {
    for (std::size_t j = 0; j < count; ++j)
        if (AnyCommon(matchWords.data() + j * SIMD_WORDS, exceeding))
            status[side.touched[first + j].position] |= static_cast<std::uint8_t>(4u << side.shift);
}

void CSupportKernel::FilterPairwise(Side& side, const Job& job, double limit) {
    const std::size_t m = side.touched.size();
    if (!CanWithdraw(limit, m)) return;
    const unsigned W = index.NumWords();
    const unsigned nIg = job.th.NumTaxaInIg;
    const unsigned nOg = numTaxa - nIg;
    // The letter codes of every taxon at the j-th position, ingroup first.
    const auto gather = [&](std::size_t j) {
        const std::uint32_t letters = side.touched[j].letters;
        const std::uint64_t* rec = index.RecordOf(letters);
        const unsigned planes = SupportIndex::Planes(letters);
        const std::uint64_t* present =
            SupportIndex::HasAbsentTaxa(letters) ? rec + planes * W : taxaMask;
        for (unsigned t = 0; t < numTaxa; ++t) {
            const unsigned w = t / 64;
            const unsigned b = t % 64;
            unsigned code = 0;
            for (unsigned l = 0; l < planes; ++l)
                code |= static_cast<unsigned>(rec[l * W + w] >> b & 1) << l;
            cells[t] = (present[w] >> b & 1) ? static_cast<chartype>(code) : NO_LETTER;
        }
        for (unsigned k = 0; k < numTaxa; ++k) column[k] = cells[order[k]];
    };
    pairMatches.assign(std::size_t{nIg} * nOg, 0);
    for (std::size_t j = 0; j < m; ++j) {
        gather(j);
        const chartype* og = column.data() + nIg;
        for (unsigned i = 0; i < nIg; ++i) {
            const chartype x = column[i];
            if (x == NO_LETTER) continue;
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
            if (x == NO_LETTER) continue;
            const std::uint8_t* row = pairExceeds.data() + std::size_t{i} * nOg;
            for (unsigned o = 0; o < nOg; ++o) withdrawn |= (og[o] == x) & row[o];
        }
        if (withdrawn)
            status[side.touched[j].position] |= static_cast<std::uint8_t>(4u << side.shift);
    }
}

void CSupportKernel::Count(splitSupportingPositionsRecord* psupPosRec) const {
    // A status counts when it is set and not withdrawn.
    const auto counted = [](unsigned nibble) { return (nibble & 4) ? 0u : nibble & 3; };
    for (const Touch& t : ig.touched) {
        const std::uint32_t p = t.position;
        const unsigned igStatus = counted(status[p] & 0xF);
        if (igStatus) {
            ++psupPosRec->Ig_SupNumbers[SupPos_Index];
            ++psupPosRec->Ig_SupNumbers[igStatus];
        }
        if (igStatus || counted(status[p] >> 4)) ++psupPosRec->SupPosTotal;
    }
    for (const Touch& t : og.touched) {
        const std::uint32_t p = t.position;
        const unsigned ogStatus = counted(status[p] >> 4);
        if (ogStatus) {
            ++psupPosRec->Og_SupNumbers[SupPos_Index];
            ++psupPosRec->Og_SupNumbers[ogStatus];
            // Positions touched on both sides were counted with the ingroup.
            if ((status[p] & 0xF) == 0) ++psupPosRec->SupPosTotal;
        }
    }
}

void CSupportKernel::CopyStatuses(SplitSupPosEnum* DoesPosSupSplit_Ig,
                                  SplitSupPosEnum* DoesPosSupSplit_Og) const {
    const std::size_t numPos = status.size();
    std::fill_n(DoesPosSupSplit_Ig, numPos, NotSupPosForSplit);
    std::fill_n(DoesPosSupSplit_Og, numPos, NotSupPosForSplit);
    const auto value = [](unsigned nibble) {
        return (nibble & 4) ? SupStatusRemovedBySeqSim : static_cast<SplitSupPosEnum>(nibble & 3);
    };
    for (const Touch& t : ig.touched)
        DoesPosSupSplit_Ig[t.position] = value(status[t.position] & 0xF);
    for (const Touch& t : og.touched)
        DoesPosSupSplit_Og[t.position] = value(status[t.position] >> 4);
}

} // namespace loxa::engine
