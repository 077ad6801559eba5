#include "engine/support/support_kernel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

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

/// Match vectors computed before they are summed: 64 KB, which stays in the cache.
constexpr std::size_t SUM_PIECE = 2048;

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

/// The set of the taxa among @p present that carry the letter @p code of a record.
template <unsigned W>
inline void LetterSet(const std::uint64_t* rec, unsigned planes, const std::uint64_t* present,
                      unsigned code, std::uint64_t* out) {
    for (unsigned w = 0; w < W; ++w) out[w] = present[w];
    for (unsigned b = 0; b < planes; ++b) {
        const std::uint64_t flip = (code >> b & 1) ? 0 : ~std::uint64_t{0};
        for (unsigned w = 0; w < W; ++w) out[w] &= rec[b * W + w] ^ flip;
    }
}

/// No consensus letter.
constexpr int NO_CONSENSUS = -1;

/**
 * Whether the consensus of a group of @p n taxa with the minimum @p minimum follows from one
 * letter, of code @p code, that @p count of them carry: a letter carried by more than half of
 * the group is its most frequent; it is the consensus when it reaches the minimum.
 */
bool ConsensusFromLetter(unsigned count, unsigned code, unsigned n, unsigned minimum, int& cons) {
    if (2 * count <= n) return false;
    cons = count >= minimum ? static_cast<int>(code) : NO_CONSENSUS;
    return true;
}

/**
 * The match vectors of the consensus method: per column, the ingroup taxa that carry the
 * outgroup's consensus letter and the outgroup taxa that carry the ingroup's, with W words per
 * taxon set known at compile time.
 */
template <class Column> struct ConsensusMatchesT {
    const SupportIndex& index;
    const std::uint64_t* ig;
    const std::uint64_t* og;
    unsigned numIg;
    unsigned numOg;
    unsigned minIg;
    unsigned minOg;
    const std::uint64_t* taxaMask;
    /// Room for the letter sets of one position.
    std::uint64_t* sets;

    template <unsigned W> void Run(std::span<const Column> columns, std::uint64_t* match) const {
        const std::size_t m = columns.size();
        for (std::size_t j = 0; j < m; ++j, match += SIMD_WORDS) {
            if (j + PREFETCH_AHEAD < m) index.PrefetchRecord(columns[j + PREFETCH_AHEAD].letters);
            const Column& c = columns[j];
            const std::uint64_t* rec = index.RecordOf(c.letters);
            const unsigned planes = SupportIndex::Planes(c.letters);
            const bool absent = SupportIndex::HasAbsentTaxa(c.letters);
            const std::uint64_t* present = absent ? rec + planes * W : taxaMask;
            // The consensus of a group is its most frequent letter when no other letter is as
            // frequent and it reaches the group's minimum (CSequences::ConsensusIndex). The
            // first letter that set a side's status usually covers more than half of the
            // side's group, which settles that group's consensus without counting.
            int igCons = NO_CONSENSUS;
            int ogCons = NO_CONSENSUS;
            const bool igKnown = ConsensusFromLetter(c.igCount, c.igCode, numIg, minIg, igCons);
            const bool ogKnown = ConsensusFromLetter(c.ogCount, c.ogCode, numOg, minOg, ogCons);
            std::uint64_t igSet[W];
            std::uint64_t ogSet[W];
            const std::uint64_t* igConsSet = igSet;
            const std::uint64_t* ogConsSet = ogSet;
            if (igKnown && ogKnown) {
                if (igCons >= 0) LetterSet<W>(rec, planes, present, igCons, igSet);
                if (ogCons >= 0) LetterSet<W>(rec, planes, present, ogCons, ogSet);
            } else {
                const unsigned numCodes = 1u << planes;
                DecodeLetters(rec, planes, W, present, sets);
                Consensus countIg;
                Consensus countOg;
                // Without absent taxa, a group's taxa of the last code are those of no other
                // code; letters that do not occur at the position cannot be the most frequent.
                unsigned igLeft = numIg;
                unsigned ogLeft = numOg;
                for (unsigned code = 0; code < numCodes; ++code) {
                    const std::uint64_t* set = sets + code * SIMD_WORDS;
                    const bool last = !absent && code + 1 == numCodes;
                    const auto count = [&](const std::uint64_t* group, unsigned& left) {
                        if (last) return left;
                        unsigned n = 0;
                        for (unsigned w = 0; w < W; ++w)
                            n += static_cast<unsigned>(std::popcount(set[w] & group[w]));
                        left -= n;
                        return n;
                    };
                    if (!igKnown) countIg.Add(code, count(ig, igLeft));
                    if (!ogKnown) countOg.Add(code, count(og, ogLeft));
                }
                if (!igKnown)
                    igCons = countIg.Found(minIg) ? static_cast<int>(countIg.Code()) : NO_CONSENSUS;
                if (!ogKnown)
                    ogCons = countOg.Found(minOg) ? static_cast<int>(countOg.Code()) : NO_CONSENSUS;
                if (igCons >= 0) igConsSet = sets + igCons * SIMD_WORDS;
                if (ogCons >= 0) ogConsSet = sets + ogCons * SIMD_WORDS;
            }
            for (unsigned w = 0; w < W; ++w)
                match[w] = (ogCons >= 0 ? ogConsSet[w] & ig[w] : 0) |
                           (igCons >= 0 ? igConsSet[w] & og[w] : 0);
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
      numTaxa(index.NumTaxa()), numPos(index.NumPos()),
      positionBits(static_cast<unsigned>(std::bit_width(numPos))), cells(numTaxa), column(numTaxa) {
    ig.bit = 0;
    og.bit = 1;
    touchedBits.assign((std::size_t{numPos} + 31) / 32, 0);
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
                Conclude(par, jobs[j], tasks[first + j].record);
            } else if (jobs[j].overflowed) {
                EvaluateAlone(par, jobs[j], tasks[first + j].record);
            } else {
                Finish(par, jobs[j], tasks[first + j].record);
            }
            // A job that held more than its share of the bound of one batch gives the room
            // back, so that the jobs' room stays within that bound however the large splits
            // fall into batches.
            if (jobs[j].hits.capacity() > bounds.batchHits / BATCH)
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
    // Letters of a position are disjoint: two of them can reach a side's minimum only when
    // it is at most half of the side's group.
    job.severalPerSide =
        2 * th.Ig_minSimiInIg <= th.NumTaxaInIg || 2 * th.Og_minSimiInIg <= th.NumTaxaInOg;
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
            std::uint64_t valid[SIMD_WORDS];
            for (unsigned w = 0; w < SIMD_WORDS; ++w) {
                const unsigned left = lanes > w * 64 ? lanes - w * 64 : 0;
                valid[w] = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
            }
            for (std::size_t i = 0; i < tests.size(); ++i) {
                const LaneResult& r = results[i];
                Job& job = batch[testJob[i]];
                if (job.overflowed) continue;
                std::uint64_t lanesHit[SIMD_WORDS];
                unsigned numHits = 0;
                for (unsigned w = 0; w < SIMD_WORDS; ++w) {
                    lanesHit[w] = (r.ig[w] | r.og[w]) & valid[w];
                    numHits += static_cast<unsigned>(std::popcount(lanesHit[w]));
                }
                if (numHits == 0) continue;
                // The hits are written in place, the room for them made first.
                Hit* out = chunkHits;
                if (!apply) {
                    batchHits += numHits;
                    if (batchHits > bounds.batchHits) {
                        batchHits -= job.hits.size() + numHits;
                        job.overflowed = true;
                        std::vector<Hit>().swap(job.hits);
                        continue;
                    }
                    job.hits.resize(job.hits.size() + numHits);
                    out = job.hits.data() + job.hits.size() - numHits;
                }
                Hit* next = out;
                for (unsigned w = 0; w < SIMD_WORDS; ++w) {
                    for (std::uint64_t hit = lanesHit[w]; hit; hit &= hit - 1) {
                        const unsigned b = static_cast<unsigned>(std::countr_zero(hit));
                        const unsigned lane = w * 64 + b;
                        const unsigned count = LaneCount(r.slices[0], tests[i].numSlices, lane);
                        const unsigned inIg = job.countIg ? count : s - count;
                        const unsigned sides = static_cast<unsigned>(r.ig[w] >> b & 1) * HIT_IG |
                                               static_cast<unsigned>(r.og[w] >> b & 1) * HIT_OG;
                        *next++ = {index.FirstPair(firstEntry + lane),
                                   inIg | (s - inIg) << 9 | sides << 18};
                    }
                }
                if (apply)
                    for (const Hit* h = out; h < next; ++h) ApplyHit(job, *h);
            }
        }
    }
}

void CSupportKernel::EvaluateAlone(const SupportParameters& par, Job& job,
                                   splitSupportingPositionsRecord* rec) {
    job.overflowed = false;
    Scan({&job, 1}, true);
    Conclude(par, job, rec);
}

void CSupportKernel::Finish(const SupportParameters& par, const Job& job,
                            splitSupportingPositionsRecord* rec) {
    Reset();
    ApplyHits(job);
    Conclude(par, job, rec);
}

void CSupportKernel::Reset() {
    for (Side* side : {&ig, &og}) {
        for (const Touch& t : side->touched)
            TouchedWord(t.position) &= ~TouchedBit(*side, t.position);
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
    // Each hit leads through its first pair to the bits of a position, two dependent
    // look-ups at scattered places: they are requested in stages, ahead of use.
    const std::vector<Hit>& hits = job.hits;
    const std::size_t n = hits.size();
    for (std::size_t j = 0; j < n; ++j) {
        if (j + 2 * PREFETCH_AHEAD < n) index.PrefetchPair(hits[j + 2 * PREFETCH_AHEAD].firstPair);
        if (j + PREFETCH_AHEAD < n) {
            const std::uint32_t word = index.GetPair(hits[j + PREFETCH_AHEAD].firstPair).word;
            __builtin_prefetch(&TouchedWord(SupportIndex::Position(word)));
        }
        ApplyHit(job, hits[j]);
    }
}

void CSupportKernel::ApplyHit(const Job& job, const Hit& hit) {
    const SupportThresholds& th = job.th;
    const unsigned inIg = hit.InIg();
    const unsigned inOg = hit.InOg();
    for (std::uint32_t q = hit.firstPair;; ++q) {
        const SupportIndex::Pair& pair = index.GetPair(q);
        const std::uint32_t p = SupportIndex::Position(pair.word);
        const bool missing = pair.word & SupportIndex::PAIR_MISSING;
        // Exactly two letters and no missing data.
        const bool binary = !missing && SupportIndex::Planes(pair.letters) == 1;
        if ((hit.Sides() & HIT_IG) && (!missing || MissingIn(p, job.outgroup) <= th.Ig_maxSimiInOg))
            Mark(ig, pair, inIg, inIg == th.NumTaxaInIg, inOg == 0 && binary);
        if ((hit.Sides() & HIT_OG) && (!missing || MissingIn(p, job.ingroup) <= th.Og_maxSimiInOg))
            Mark(og, pair, inOg, inOg == th.NumTaxaInOg, inIg == 0 && binary);
        if (pair.last) break;
    }
}

void CSupportKernel::Mark(Side& side, const SupportIndex::Pair& pair, unsigned ownCount,
                          bool coversSide, bool binary) {
    const std::uint32_t p = SupportIndex::Position(pair.word);
    SplitSupPosEnum s = NotSupPosForSplit;
    ApplyQualifyingLetter(s, coversSide, binary);
    side.touched.push_back({p, pair.letters, static_cast<std::uint16_t>(ownCount), pair.code,
                            static_cast<std::uint8_t>(s)});
    TouchedWord(p) |= TouchedBit(side, p);
}

namespace {

/// Sorts @p v by position (below 2^@p bits), keeping the order of equal positions, with
/// @p room as room: least significant digit first, 11 bits at a time.
template <class T> void SortByPosition(std::vector<T>& v, std::vector<T>& room, unsigned bits) {
    constexpr unsigned DIGIT = 11;
    if (v.size() < 2) return;
    room.resize(v.size());
    std::array<std::uint32_t, std::size_t{1} << DIGIT> start;
    for (unsigned shift = 0; shift < bits; shift += DIGIT) {
        start.fill(0);
        const auto digit = [shift](const T& t) {
            return t.position >> shift & ((1u << DIGIT) - 1);
        };
        for (const T& t : v) ++start[digit(t)];
        std::uint32_t sum = 0;
        for (std::uint32_t& x : start) sum += std::exchange(x, sum);
        for (const T& t : v) room[start[digit(t)]++] = t;
        v.swap(room);
    }
}

} // namespace

void CSupportKernel::Settle(Side& side) {
    // The statuses of several letters combine through ApplyQualifyingLetter(), in any
    // order; the first touch keeps its letter.
    SortByPosition(side.touched, sortRoom, positionBits);
    std::size_t out = 0;
    for (std::size_t j = 0; j < side.touched.size(); ++j) {
        const Touch& t = side.touched[j];
        if (out > 0 && side.touched[out - 1].position == t.position) {
            // A letter's own status tells whether it covers the side, and how.
            std::uint8_t& state = side.touched[out - 1].state;
            auto s = static_cast<SplitSupPosEnum>(state);
            ApplyQualifyingLetter(s, t.state != InhomIgForSplit, t.state == BiPosForSplit);
            state = static_cast<std::uint8_t>(s);
        } else {
            side.touched[out++] = t;
        }
    }
    side.touched.resize(out);
}

void CSupportKernel::Conclude(const SupportParameters& par, const Job& job,
                              splitSupportingPositionsRecord* psupPosRec) {
    if (job.severalPerSide) {
        Settle(ig);
        Settle(og);
    }
    // Each withdrawal rests on the masks and the sequences alone, never on an earlier
    // withdrawal, so the comparisons can be made in any order: here position by position.
    // The pairwise method marks each side's touches, the consensus method the columns.
    const bool consensus =
        par.vorura.seqSimilarityMethod == CVorura_Parameters::seqSimilarityMethod_consensus;
    if (par.FilterOn() && !consensus) {
        order.clear();
        for (const std::uint64_t* group : {job.ingroup, job.outgroup})
            for (unsigned w = 0; w < SIMD_WORDS; ++w)
                for (std::uint64_t x = group[w]; x; x &= x - 1)
                    order.push_back(w * 64 + static_cast<unsigned>(std::countr_zero(x)));
        // The pairwise method takes MaxSimIgToOg for both sides.
        FilterPairwise(ig, job, par.vorura.max_sim_ing_to_outg);
        FilterPairwise(og, job, par.vorura.max_sim_ing_to_outg);
    }
    LayOutColumns();
    if (par.FilterOn() && consensus) FilterByConsensus(par, job);
    Count(psupPosRec);
}

void CSupportKernel::LayOutColumns() {
    // Each side's columns lie together: the ingroup's positions, with those of both sides at
    // their end, then the outgroup's only. The touches of a position of both sides are
    // paired by sorting each side's by position.
    columns.clear();
    sharedIg.clear();
    sharedOg.clear();
    const auto ahead = [this](const Side& side, std::size_t j) {
        if (j + PREFETCH_AHEAD < side.touched.size())
            __builtin_prefetch(&TouchedWord(side.touched[j + PREFETCH_AHEAD].position));
    };
    for (std::size_t j = 0; j < ig.touched.size(); ++j) {
        ahead(ig, j);
        const Touch& t = ig.touched[j];
        if (Touched(og, t.position))
            sharedIg.push_back(t);
        else
            columns.push_back({t.position, t.letters, t.ownCount, 0, t.code, 0, t.state, 0});
    }
    igOnlyColumns = columns.size();
    for (std::size_t j = 0; j < og.touched.size(); ++j) {
        ahead(og, j);
        if (Touched(ig, og.touched[j].position)) sharedOg.push_back(og.touched[j]);
    }
    SortByPosition(sharedIg, sortRoom, positionBits);
    SortByPosition(sharedOg, sortRoom, positionBits);
    for (std::size_t j = 0; j < sharedIg.size(); ++j) {
        const Touch& i = sharedIg[j];
        const Touch& o = sharedOg[j];
        columns.push_back(
            {i.position, i.letters, i.ownCount, o.ownCount, i.code, o.code, i.state, o.state});
    }
    for (const Touch& t : og.touched)
        if (!Touched(ig, t.position))
            columns.push_back({t.position, t.letters, 0, t.ownCount, 0, t.code, 0, t.state});
}

void CSupportKernel::FilterByConsensus(const SupportParameters& par, const Job& job) {
    const double simIgToOg = par.vorura.max_sim_ing_to_outg;
    const double simOgToIg = par.vorura.max_sim_outg_to_ing;
    const std::size_t mIg = ig.touched.size();
    const std::size_t mOg = og.touched.size();
    const bool igOn = CanWithdraw(simIgToOg, mIg) || CanWithdraw(simOgToIg, mIg);
    const bool ogOn = CanWithdraw(simIgToOg, mOg) || CanWithdraw(simOgToIg, mOg);
    if (!igOn && !ogOn) return;
    const std::size_t igOnly = igOnlyColumns;
    // The ingroup's columns are [0, mIg), the outgroup's [igOnly, n).
    const std::size_t n = columns.size();
    const std::size_t lo = igOn ? 0 : igOnly;
    const std::size_t hi = ogOn ? n : mIg;

    const unsigned numIg = CountOf(job.ingroup);
    const unsigned numOg = CountOf(job.outgroup);
    letterSets.resize(std::size_t{SIMD_WORDS} << MAX_PLANES);
    const ConsensusMatchesT<Column> cm{index,
                                       job.ingroup,
                                       job.outgroup,
                                       numIg,
                                       numOg,
                                       CSequences::ConsensusMinimum(numIg, par.consensusThreshold),
                                       CSequences::ConsensusMinimum(numOg, par.consensusThreshold),
                                       taxaMask,
                                       letterSets.data()};
    // The match vectors of columns first .. first + count - 1 into out.
    const auto matchesInto = [&](std::size_t first, std::size_t count, std::uint64_t* out) {
        const std::span<const Column> part(columns.data() + first, count);
        switch (index.NumWords()) {
        case 1:
            cm.Run<1>(part, out);
            break;
        case 2:
            cm.Run<2>(part, out);
            break;
        case 3:
            cm.Run<3>(part, out);
            break;
        default:
            cm.Run<4>(part, out);
            break;
        }
    };
    // Each side's matches of each taxon are summed block by block into bit-sliced counters.
    const unsigned igSlices = static_cast<unsigned>(std::bit_width(mIg));
    const unsigned ogSlices = static_cast<unsigned>(std::bit_width(mOg));
    std::uint64_t igSums[MAX_POSITION_SLICES * SIMD_WORDS] = {};
    std::uint64_t ogSums[MAX_POSITION_SLICES * SIMD_WORDS] = {};
    std::uint64_t blockSums[MAX_POSITION_SLICES * SIMD_WORDS];
    const auto addSums = [&](std::size_t first, std::size_t begin, std::size_t end,
                             unsigned numSlices, std::uint64_t* sums) {
        if (begin >= end) return;
        simd.sumVectors(matchWords.data() + (begin - first) * SIMD_WORDS, end - begin, numSlices,
                        blockSums);
        AddSlices(sums, blockSums, numSlices);
    };
    const std::size_t block = bounds.matchBlock;
    for (std::size_t first = lo; first < hi; first += block) {
        const std::size_t count = std::min(block, hi - first);
        matchWords.resize(count * SIMD_WORDS);
        // Summed a piece at a time, while the piece's vectors are still in the cache.
        for (std::size_t piece = first; piece < first + count; piece += SUM_PIECE) {
            const std::size_t end = std::min(piece + SUM_PIECE, first + count);
            matchesInto(piece, end - piece, matchWords.data() + (piece - first) * SIMD_WORDS);
            if (igOn) addSums(first, piece, std::min(end, mIg), igSlices, igSums);
            if (ogOn) addSums(first, std::max(piece, igOnly), end, ogSlices, ogSums);
        }
    }
    // The taxa of a side that exceed their limits: a count exceeds the real product of limit
    // and positions when it exceeds its floor.
    const auto exceeding = [&](const std::uint64_t* sums, unsigned numSlices, std::size_t m,
                               const std::uint64_t* own, const std::uint64_t* other,
                               std::uint64_t* out) {
        const auto most = [m](double limit) {
            return static_cast<long>(std::floor(limit * static_cast<double>(m)));
        };
        std::uint64_t ownExceeding[SIMD_WORDS];
        std::uint64_t otherExceeding[SIMD_WORDS];
        SelectLanes(sums, numSlices, true, most(simIgToOg) + 1, ownExceeding);
        SelectLanes(sums, numSlices, true, most(simOgToIg) + 1, otherExceeding);
        bool any = false;
        for (unsigned w = 0; w < SIMD_WORDS; ++w) {
            out[w] = (ownExceeding[w] & own[w]) | (otherExceeding[w] & other[w]);
            any |= out[w] != 0;
        }
        return any;
    };
    std::uint64_t igExceeding[SIMD_WORDS];
    std::uint64_t ogExceeding[SIMD_WORDS];
    const bool igAny =
        igOn && exceeding(igSums, igSlices, mIg, job.ingroup, job.outgroup, igExceeding);
    const bool ogAny =
        ogOn && exceeding(ogSums, ogSlices, mOg, job.outgroup, job.ingroup, ogExceeding);
    if (!igAny && !ogAny) return;
    const std::uint64_t* igEx = igAny ? igExceeding : nullptr;
    const std::uint64_t* ogEx = ogAny ? ogExceeding : nullptr;
    // The vectors of the last block are at hand; those of the others are computed again.
    const std::size_t last = lo + (hi - 1 - lo) / block * block;
    Withdraw(last, hi - last, mIg, igOnly, igEx, ogEx);
    for (std::size_t first = lo; first < last; first += block) {
        matchesInto(first, block, matchWords.data());
        Withdraw(first, block, mIg, igOnly, igEx, ogEx);
    }
}

void CSupportKernel::Withdraw(std::size_t first, std::size_t count, std::size_t igEnd,
                              std::size_t ogBegin, const std::uint64_t* igExceeding,
                              const std::uint64_t* ogExceeding) {
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t c = first + j;
        const std::uint64_t* match = matchWords.data() + j * SIMD_WORDS;
        Column& col = columns[c];
        if (igExceeding && c < igEnd && AnyCommon(match, igExceeding)) col.igState |= 4u;
        if (ogExceeding && c >= ogBegin && AnyCommon(match, ogExceeding)) col.ogState |= 4u;
    }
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
        if (withdrawn) side.touched[j].state |= 4u;
    }
}

void CSupportKernel::Count(splitSupportingPositionsRecord* psupPosRec) const {
    // A status counts when it is set and not withdrawn.
    const auto counted = [](unsigned nibble) { return (nibble & 4) ? 0u : nibble & 3; };
    for (const Column& c : columns) {
        const unsigned igStatus = counted(c.igState);
        const unsigned ogStatus = counted(c.ogState);
        if (igStatus) {
            ++psupPosRec->Ig_SupNumbers[SupPos_Index];
            ++psupPosRec->Ig_SupNumbers[igStatus];
        }
        if (ogStatus) {
            ++psupPosRec->Og_SupNumbers[SupPos_Index];
            ++psupPosRec->Og_SupNumbers[ogStatus];
        }
        if (igStatus || ogStatus) ++psupPosRec->SupPosTotal;
    }
}

void CSupportKernel::CopyStatuses(SplitSupPosEnum* DoesPosSupSplit_Ig,
                                  SplitSupPosEnum* DoesPosSupSplit_Og) const {
    std::fill_n(DoesPosSupSplit_Ig, numPos, NotSupPosForSplit);
    std::fill_n(DoesPosSupSplit_Og, numPos, NotSupPosForSplit);
    const auto value = [](unsigned nibble) {
        return (nibble & 4) ? SupStatusRemovedBySeqSim : static_cast<SplitSupPosEnum>(nibble & 3);
    };
    for (const Column& c : columns) {
        if (c.igState) DoesPosSupSplit_Ig[c.position] = value(c.igState);
        if (c.ogState) DoesPosSupSplit_Og[c.position] = value(c.ogState);
    }
}

} // namespace loxa::engine
