/*
 * Stores the frozen splits of a bootstrap with their counts in each replicate, and summarises
 * these counts. An entry keeps its own copies of the taxon sets and three parallel vectors, in
 * which index r stands for the same replicate. The container adds replicates in steps:
 * BeginReplicates() makes room, AppendEntryReplicates() fills each entry, and CompleteReplicates()
 * checks the lengths and only then raises the number of replicates. AbandonReplicates() cuts the
 * entries back to that number when a batch was not completed.
 */
#include "engine/bootstrap/cvorura_bootstrap.h"

#include <algorithm>

#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

/// The most replicates an entry makes room for ahead.
constexpr unsigned RESERVED_REPS = 1000;

} // namespace

// The record must have a reference split. A missing ancestral split is stored as a default set,
// and the flag keeps it apart from a real one.
CVorura_BootstrapOfSplit::CVorura_BootstrapOfSplit(const splitSupportingPositionsRecord& sspr,
                                                   unsigned num)
    : refSplit(*sspr.GetRefSplit()),
      ancestralSplit(sspr.getAncestralSplit() ? *sspr.getAncestralSplit() : TaxonSet()),
      hasAncestralSplit(sspr.getAncestralSplit() != nullptr), original(sspr) {
    PointToOwnSets();
    // Replicates beyond these grow the arrays as they come.
    ReserveMore(std::min(num, RESERVED_REPS));
}

// Copying a record copies its pointers, which then still lead to the sets of the source. The
// constructors and the move assignment therefore end with this call; without it, entries moved by
// a growing vector would point into freed memory.
void CVorura_BootstrapOfSplit::PointToOwnSets() {
    original.refSplit = &refSplit;
    original.ancestralSplit = hasAncestralSplit ? &ancestralSplit : nullptr;
}

CVorura_BootstrapOfSplit::CVorura_BootstrapOfSplit(const CVorura_BootstrapOfSplit& other)
    : refSplit(other.refSplit), ancestralSplit(other.ancestralSplit),
      hasAncestralSplit(other.hasAncestralSplit), original(other.original), total(other.total),
      ig(other.ig), og(other.og) {
    PointToOwnSets();
}

// Being noexcept lets std::vector move the entries when it grows, instead of copying all their
// counts.
CVorura_BootstrapOfSplit::CVorura_BootstrapOfSplit(CVorura_BootstrapOfSplit&& other) noexcept
    : refSplit(other.refSplit), ancestralSplit(other.ancestralSplit),
      hasAncestralSplit(other.hasAncestralSplit), original(other.original),
      total(std::move(other.total)), ig(std::move(other.ig)), og(std::move(other.og)) {
    PointToOwnSets();
}

CVorura_BootstrapOfSplit&
CVorura_BootstrapOfSplit::operator=(const CVorura_BootstrapOfSplit& other) {
    // The copy is made first, so running out of memory leaves this entry as it was.
    CVorura_BootstrapOfSplit copy(other);
    return *this = std::move(copy);
}

CVorura_BootstrapOfSplit&
CVorura_BootstrapOfSplit::operator=(CVorura_BootstrapOfSplit&& other) noexcept {
    refSplit = other.refSplit;
    ancestralSplit = other.ancestralSplit;
    hasAncestralSplit = other.hasAncestralSplit;
    original = other.original;
    total = std::move(other.total);
    ig = std::move(other.ig);
    og = std::move(other.og);
    // The record assigned above still points to the sets of the other entry.
    PointToOwnSets();
    return *this;
}

void CVorura_BootstrapOfSplit::append_bootstrapResult(const BootstrapReplicateCounts& counts) {
    total.push_back(counts.total);
    ig.push_back(counts.ig);
    og.push_back(counts.og);
}

void CVorura_BootstrapOfSplit::AppendReps(const BootstrapReplicateCounts* counts, unsigned n) {
    for (unsigned r = 0; r < n; ++r) {
        total.push_back(counts[r].total);
        ig.push_back(counts[r].ig);
        og.push_back(counts[r].og);
    }
}

// The minimum keeps resize() from growing a shorter vector with zeros, so entries that are already
// short enough stay unchanged.
void CVorura_BootstrapOfSplit::KeepReps(unsigned n) {
    for (std::vector<unsigned>* v : {&total, &ig, &og})
        v->resize(std::min<std::size_t>(n, v->size()));
}

void CVorura_BootstrapOfSplit::ReserveMore(unsigned more) {
    for (std::vector<unsigned>* v : {&total, &ig, &og}) v->reserve(v->size() + more);
}

BootstrapSummary
CVorura_BootstrapOfSplit::MinMaxConfidenceRangeAndMean(BootstrapSupportKind type,
                                                       double confidence_limit) const {
    const std::vector<unsigned>& values = type == BootstrapSupportKind::total     ? total
                                          : type == BootstrapSupportKind::ingroup ? ig
                                                                                  : og;
    BootstrapSummary s;
    const std::size_t n = values.size();
    // Without replicates the default summary is returned; the steps below would read an empty
    // vector and divide by zero.
    if (n == 0) return s;
    // A copy is sorted, because the stored order ties the values to their replicates and to those
    // of other splits.
    std::vector<unsigned> v(values);
    std::sort(v.begin(), v.end());
    // In floating point and truncated: with 100 replicates a limit of 0.9 gives 4, since
    // 1 - 0.9 is a little below 0.1 in binary.
    const auto k = static_cast<std::size_t>((1 - confidence_limit) * static_cast<double>(n) / 2);
    s.min = v.front();
    s.max = v.back();
    // With 100 replicates and k = 4 the range goes from v[4] to v[95], leaving out four values at
    // each end. The cap at n - 1 keeps both indices inside the vector.
    s.lower = v[std::min(k, n - 1)];
    s.upper = v[n - 1 - std::min(k, n - 1)];
    // Summing in double avoids the overflow that an unsigned sum of many counts could have.
    double sum = 0;
    for (const unsigned x : v) sum += x;
    s.mean = sum / static_cast<double>(n);
    return s;
}

CVorura_Bootstrap::CVorura_Bootstrap(unsigned nTaxa, unsigned num,
                                     const CAnalysis_Parameters& param_parameters,
                                     const CVorura_Parameters& param_voruraParameters)
    : numTaxa(nTaxa), parameters(param_parameters), voruraParameters(param_voruraParameters) {
    // Only room is made here; the number of splits grows with append_split().
    bootstrap_vec.reserve(num);
}

void CVorura_Bootstrap::append_split(const splitSupportingPositionsRecord& sspr, unsigned num) {
    bootstrap_vec.emplace_back(sspr, num);
}

void CVorura_Bootstrap::AppendReplicate(const std::vector<BootstrapReplicateCounts>& counts) {
    AppendReplicates(counts, 1);
}

// The counts are laid out split by split: with 2 splits and 3 replicates, split 1 has the indices
// 3 to 5.
void CVorura_Bootstrap::AppendReplicates(const std::vector<BootstrapReplicateCounts>& counts,
                                         unsigned numReps) {
    // The size is tested before anything is appended, so counts of the wrong length leave the
    // container unchanged. The product is formed in std::size_t to keep it from wrapping in
    // unsigned.
    if (counts.size() != std::size_t{numReps} * bootstrap_vec.size())
        throw InternalError("Internal error. A bootstrap replicate has counts of other splits "
                            "than the frozen ones.");
    BeginReplicates(numReps);
    for (unsigned i = 0; i < GetNumSplits(); ++i)
        AppendEntryReplicates(i, counts.data() + std::size_t{i} * numReps, numReps);
    CompleteReplicates(numReps);
}

void CVorura_Bootstrap::BeginReplicates(unsigned numReps) {
    // Room first: running out of memory then leaves every entry with the same replicates.
    for (CVorura_BootstrapOfSplit& entry : bootstrap_vec) entry.ReserveMore(numReps);
}

// Changes entry i alone and leaves the number of replicates as it is, so the new counts are
// provisional until CompleteReplicates(). The index is not checked.
void CVorura_Bootstrap::AppendEntryReplicates(unsigned i, const BootstrapReplicateCounts* counts,
                                              unsigned numReps) {
    bootstrap_vec[i].AppendReps(counts, numReps);
}

void CVorura_Bootstrap::CompleteReplicates(unsigned numReps) {
    // All entries are checked before the number is raised. After a throw it still gives the last
    // complete state, to which AbandonReplicates() can return.
    for (const CVorura_BootstrapOfSplit& entry : bootstrap_vec)
        if (entry.GetNumReps() != numReplicates + numReps)
            throw InternalError("Internal error. A frozen split lacks the counts of a bootstrap "
                                "replicate.");
    numReplicates += numReps;
}

void CVorura_Bootstrap::AbandonReplicates() {
    // With 200 complete replicates and a batch of 50 under way, entries of 250 and of 200 counts
    // all end at 200.
    for (CVorura_BootstrapOfSplit& entry : bootstrap_vec) entry.KeepReps(numReplicates);
}

unsigned CVorura_Bootstrap::detReps_A_hasHigherSupportThan_B(unsigned splitA,
                                                             unsigned splitB) const {
    const std::vector<unsigned>& a = bootstrap_vec[splitA].GetRepTotals();
    const std::vector<unsigned>& b = bootstrap_vec[splitB].GetRepTotals();
    if (a.size() != b.size())
        throw InternalError("Inconsitency in CVorura_Bootstrap::detReps_A_hasHigherSupportThan_B");
    unsigned higher = 0;
    // Only a strictly higher total counts: {5, 3, 4} against {4, 3, 6} gives 1, and so does the
    // reverse comparison, as the tie counts for neither.
    for (std::size_t r = 0; r < a.size(); ++r) higher += a[r] > b[r];
    return higher;
}

} // namespace loxa::engine
