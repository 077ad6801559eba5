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

/// No consensus letter.
constexpr int NO_CONSENSUS = -1;

/**
 * The consensus code of a group from the counts of the four codes of a position with at most
 * two planes, or NO_CONSENSUS: the code of the most frequent letter when no other is as
 * frequent and it reaches @p minimum (CSequences::ConsensusIndex). Without branches, since
 * the counts vary from column to column.
 */
inline int ConsensusOfFour(const unsigned* count, unsigned minimum) {
    const unsigned max = std::max(std::max(count[0], count[1]), std::max(count[2], count[3]));
    const unsigned ties =
        (count[0] == max) + (count[1] == max) + (count[2] == max) + (count[3] == max);
    const int code = count[0] == max ? 0 : count[1] == max ? 1 : count[2] == max ? 2 : 3;
    return ties == 1 && max > 0 && max >= minimum ? code : NO_CONSENSUS;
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
            // A column leads through its position's letters to their record: both are
            // requested ahead, in two stages.
            if (j + 2 * PREFETCH_AHEAD < m)
                index.PrefetchPositionLetters(columns[j + 2 * PREFETCH_AHEAD].position);
            if (j + PREFETCH_AHEAD < m)
                index.PrefetchRecord(index.PositionLetters(columns[j + PREFETCH_AHEAD].position));
            const std::uint32_t letters = index.PositionLetters(columns[j].position);
            const std::uint64_t* rec = index.RecordOf(letters);
            const unsigned planes = SupportIndex::Planes(letters);
            const bool absent = SupportIndex::HasAbsentTaxa(letters);
            const std::uint64_t* present = absent ? rec + planes * W : taxaMask;
            if (planes <= 2)
                FourCodes<W>(rec, planes, present, match);
            else
                AnyCodes<W>(rec, planes, absent, present, match);
        }
    }

    /// A position of at most four letters, most of those of nucleotide data: every count is
    /// formed, which costs less than the branches that would avoid some of them.
    template <unsigned W>
    void FourCodes(const std::uint64_t* rec, unsigned planes, const std::uint64_t* present,
                   std::uint64_t* match) const {
        std::uint64_t set[4][W];
        unsigned counts[2][4] = {};
        for (unsigned w = 0; w < W; ++w) {
            // A plane that the position lacks holds no taxa.
            const std::uint64_t low = planes > 0 ? rec[w] : 0;
            const std::uint64_t high = planes > 1 ? rec[W + w] : 0;
            set[0][w] = present[w] & ~low & ~high;
            set[1][w] = present[w] & low & ~high;
            set[2][w] = present[w] & ~low & high;
            set[3][w] = present[w] & low & high;
            for (unsigned code = 0; code < 4; ++code) {
                counts[0][code] += static_cast<unsigned>(std::popcount(set[code][w] & ig[w]));
                counts[1][code] += static_cast<unsigned>(std::popcount(set[code][w] & og[w]));
            }
        }
        const int igCons = ConsensusOfFour(counts[0], minIg);
        const int ogCons = ConsensusOfFour(counts[1], minOg);
        const std::uint64_t igOn = igCons >= 0 ? ~std::uint64_t{0} : 0;
        const std::uint64_t ogOn = ogCons >= 0 ? ~std::uint64_t{0} : 0;
        const unsigned igCode = static_cast<unsigned>(igCons) & 3;
        const unsigned ogCode = static_cast<unsigned>(ogCons) & 3;
        for (unsigned w = 0; w < W; ++w)
            match[w] = (set[ogCode][w] & ig[w] & ogOn) | (set[igCode][w] & og[w] & igOn);
    }

    template <unsigned W>
    void AnyCodes(const std::uint64_t* rec, unsigned planes, bool absent,
                  const std::uint64_t* present, std::uint64_t* match) const {
        const unsigned numCodes = 1u << planes;
        DecodeLetters(rec, planes, W, present, sets);
        Consensus countIg;
        Consensus countOg;
        // Without absent taxa, a group's taxa of the last code are those of no other code;
        // letters that do not occur at the position cannot be the most frequent.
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
            countIg.Add(code, count(ig, igLeft));
            countOg.Add(code, count(og, ogLeft));
        }
        const bool igFound = countIg.Found(minIg);
        const bool ogFound = countOg.Found(minOg);
        const std::uint64_t* igSet = sets + countIg.Code() * SIMD_WORDS;
        const std::uint64_t* ogSet = sets + countOg.Code() * SIMD_WORDS;
        for (unsigned w = 0; w < W; ++w)
            match[w] = (ogFound ? ogSet[w] & ig[w] : 0) | (igFound ? igSet[w] & og[w] : 0);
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
      numTaxa(index.NumTaxa()), numPos(index.NumPos()), cells(numTaxa), column(numTaxa) {
    const std::size_t words = (std::size_t{numPos} + POSITIONS_PER_WORD - 1) / POSITIONS_PER_WORD;
    statusWords.assign(words, 0);
    usedWords.assign((words + WORDS_PER_USED_BIT - 1) / WORDS_PER_USED_BIT, 0);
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
    // The counts at which a set holds all or none of the ingroup and of the outgroup taxa,
    // in the order of the HIT_ALL_IG .. HIT_NO_OG flags.
    const long igCount[LANE_EQUALITIES] = {k, s - o, 0, s};
    for (unsigned e = 0; e < LANE_EQUALITIES; ++e)
        test.equalTo[e] = job.countIg ? igCount[e] : s - igCount[e];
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
        const std::uint32_t endChunk = index.FirstChunk(s + 1);
        for (std::uint32_t c = index.FirstChunk(s); c < endChunk; ++c) {
            // The tests read rows of the chunk in no order the processor can foresee: the
            // next chunk is requested whole while this one is tested.
            if (c + 1 < endChunk) index.PrefetchChunk(c + 1);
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
                        const auto bit = [w, b](const std::uint64_t* lanesOf) {
                            return static_cast<unsigned>(lanesOf[w] >> b & 1);
                        };
                        *next++ = {index.FirstPair(firstEntry + lane),
                                   bit(r.ig) * HIT_IG | bit(r.og) * HIT_OG |
                                       bit(r.equal[0]) * HIT_ALL_IG | bit(r.equal[1]) * HIT_ALL_OG |
                                       bit(r.equal[2]) * HIT_NO_IG | bit(r.equal[3]) * HIT_NO_OG};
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
    ForEachUsedWord([this](std::size_t w) { statusWords[w] = 0; });
    std::fill(usedWords.begin(), usedWords.end(), 0);
}

unsigned CSupportKernel::MissingIn(std::uint32_t p, const std::uint64_t* group) const {
    const Set& present = *data.splits->GetMissingSplit(p);
    unsigned n = 0;
    for (unsigned w = 0; w < SIMD_WORDS; ++w)
        n += static_cast<unsigned>(std::popcount(group[w] & ~present.words()[w]));
    return n;
}

void CSupportKernel::ApplyHits(const Job& job) {
    // Each hit leads through its first pair to the statuses of a position, two dependent
    // look-ups at scattered places: they are requested in stages, ahead of use.
    const std::vector<Hit>& hits = job.hits;
    const std::size_t n = hits.size();
    for (std::size_t j = 0; j < n; ++j) {
        if (j + 2 * PREFETCH_AHEAD < n) index.PrefetchPair(hits[j + 2 * PREFETCH_AHEAD].firstPair);
        if (j + PREFETCH_AHEAD < n) {
            const std::uint32_t p =
                SupportIndex::Position(index.GetPair(hits[j + PREFETCH_AHEAD].firstPair));
            __builtin_prefetch(&statusWords[p / POSITIONS_PER_WORD]);
        }
        ApplyHit(job, hits[j]);
    }
}

void CSupportKernel::ApplyHit(const Job& job, const Hit& hit) {
    const SupportThresholds& th = job.th;
    const unsigned f = hit.flags;
    for (std::uint32_t q = hit.firstPair;; ++q) {
        const std::uint32_t word = index.GetPair(q);
        const std::uint32_t p = SupportIndex::Position(word);
        const bool missing = word & SupportIndex::PAIR_MISSING;
        const bool binary = word & SupportIndex::PAIR_BINARY;
        if ((f & HIT_IG) && (!missing || MissingIn(p, job.outgroup) <= th.Ig_maxSimiInOg))
            Mark(p, IG_SIDE, f & HIT_ALL_IG, (f & HIT_NO_OG) && binary);
        if ((f & HIT_OG) && (!missing || MissingIn(p, job.ingroup) <= th.Og_maxSimiInOg))
            Mark(p, OG_SIDE, f & HIT_ALL_OG, (f & HIT_NO_IG) && binary);
        if (word & SupportIndex::PAIR_LAST) break;
    }
}

void CSupportKernel::Mark(std::uint32_t p, unsigned side, bool coversSide, bool binary) {
    const std::uint32_t w = p / POSITIONS_PER_WORD;
    std::uint64_t& word = statusWords[w];
    const unsigned shift = 4 * (p % POSITIONS_PER_WORD) + side;
    auto s = static_cast<SplitSupPosEnum>(word >> shift & 3);
    ApplyQualifyingLetter(s, coversSide, binary);
    word = (word & ~(std::uint64_t{3} << shift)) | std::uint64_t{static_cast<unsigned>(s)} << shift;
    usedWords[w / WORDS_PER_USED_BIT] |= std::uint64_t{1} << (w % WORDS_PER_USED_BIT);
}

void CSupportKernel::Conclude(const SupportParameters& par, const Job& job,
                              splitSupportingPositionsRecord* psupPosRec) {
    LayOutColumns();
    // Each withdrawal rests on the masks and the sequences alone, never on an earlier
    // withdrawal, so the comparisons can be made in any order: here position by position.
    if (par.FilterOn()) {
        if (par.vorura.seqSimilarityMethod == CVorura_Parameters::seqSimilarityMethod_consensus) {
            FilterByConsensus(par, job);
        } else {
            order.clear();
            for (const std::uint64_t* group : {job.ingroup, job.outgroup})
                for (unsigned w = 0; w < SIMD_WORDS; ++w)
                    for (std::uint64_t x = group[w]; x; x &= x - 1)
                        order.push_back(w * 64 + static_cast<unsigned>(std::countr_zero(x)));
            // The pairwise method takes MaxSimIgToOg for both sides.
            FilterPairwise(0, igColumns, IG_SIDE, job, par.vorura.max_sim_ing_to_outg);
            FilterPairwise(igOnlyColumns, columns.size(), OG_SIDE, job,
                           par.vorura.max_sim_ing_to_outg);
        }
    }
    Count(psupPosRec);
}

void CSupportKernel::LayOutColumns() {
    // Each side's columns lie together: the ingroup's positions, with those of both sides at
    // their end, then the outgroup's only.
    columns.clear();
    sharedColumns.clear();
    ogOnlyColumns.clear();
    ForEachUsedWord([this](std::size_t w) {
        for (std::uint64_t word = std::exchange(statusWords[w], 0); word;) {
            const unsigned nibble = static_cast<unsigned>(std::countr_zero(word)) / 4;
            const unsigned states = word >> 4 * nibble & 15;
            word &= ~(std::uint64_t{15} << 4 * nibble);
            const auto p = static_cast<std::uint32_t>(w * POSITIONS_PER_WORD + nibble);
            const Column c{p, static_cast<std::uint8_t>(states >> IG_SIDE & 3),
                           static_cast<std::uint8_t>(states >> OG_SIDE & 3)};
            (!c.ogState ? columns : c.igState ? sharedColumns : ogOnlyColumns).push_back(c);
        }
    });
    std::fill(usedWords.begin(), usedWords.end(), 0);
    igOnlyColumns = columns.size();
    columns.insert(columns.end(), sharedColumns.begin(), sharedColumns.end());
    igColumns = columns.size();
    columns.insert(columns.end(), ogOnlyColumns.begin(), ogOnlyColumns.end());
}

void CSupportKernel::FilterByConsensus(const SupportParameters& par, const Job& job) {
    const double simIgToOg = par.vorura.max_sim_ing_to_outg;
    const double simOgToIg = par.vorura.max_sim_outg_to_ing;
    const std::size_t mIg = igColumns;
    const std::size_t mOg = columns.size() - igOnlyColumns;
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

void CSupportKernel::FilterPairwise(std::size_t first, std::size_t last, unsigned side,
                                    const Job& job, double limit) {
    const std::size_t m = last - first;
    if (!CanWithdraw(limit, m)) return;
    const unsigned W = index.NumWords();
    const unsigned nIg = job.th.NumTaxaInIg;
    const unsigned nOg = numTaxa - nIg;
    // The letter codes of every taxon at the j-th position, ingroup first.
    const auto gather = [&](std::size_t j) {
        const std::uint32_t letters = index.PositionLetters(columns[first + j].position);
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
            (side == IG_SIDE ? columns[first + j].igState : columns[first + j].ogState) |= 4u;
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
