/*
 * Computes how strongly alignment positions support splits, for one given split, for the occurring
 * splits, for all bipartitions, or by a search that starts from occurring splits. Each mode turns
 * splits into records, has CSupportKernel fill in their counts, and lists pointers to the records
 * for sorting and output. EvaluateAll() spreads larger jobs over a worker pool. The search walks
 * depth-first from the best occurring splits by moving one taxon at a time, and Speculate()
 * evaluates its next moves in advance. Records hold pointers to their splits, so the splits map
 * and the key containers must outlive them.
 */
#include "engine/support/cvorura.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/core/canalysis.h"

namespace loxa::engine {

namespace {

using Set = TaxonSet;
using Record = splitSupportingPositionsRecord;

bool greaterThan_SupPosTotal(const Record* a, const Record* b) {
    return a->getTotalSupport() > b->getTotalSupport();
}

bool greaterThan_MaxIgOg_SupPosNum(const Record* a, const Record* b) {
    return std::max(a->getIgSupport(), a->getOgSupport()) >
           std::max(b->getIgSupport(), b->getOgSupport());
}

/// The numeric order of the reference splits.
bool lessThan_refSplit(const Record* a, const Record* b) {
    return *a->GetRefSplit() < *b->GetRefSplit();
}

/// The work (splits map entries that evaluations may read) from which the splits are
/// evaluated on several threads, unless a number of threads is set.
constexpr std::size_t PARALLEL_WORK = std::size_t{1} << 18;

/// The steps in which the progress of the search is counted.
constexpr std::uint64_t SEARCH_PROGRESS_STEPS = 1000;

/// Copies the counts of @p from into @p to.
void CopyCounts(const Record& from, Record& to) {
    // Only the counts change hands. The split pointers and search marks of the target stay, which
    // lets a temporary record pass its counts to a listed one.
    to.SupPosTotal = from.SupPosTotal;
    std::copy(std::begin(from.Ig_SupNumbers), std::end(from.Ig_SupNumbers), to.Ig_SupNumbers);
    std::copy(std::begin(from.Og_SupNumbers), std::end(from.Og_SupNumbers), to.Og_SupNumbers);
}

} // namespace

// The single-split record points at the bitset member of this same object, so the pointer stays
// valid whatever becomes of the split a caller passes in. The status arrays get one entry per
// position here and are later overwritten in place.
CVorura::CVorura(CAnalysis& param_pana, CSplits& param_pspl)
    : pana(&param_pana), pseq(&param_pana.GetSequences()), pspl(&param_pspl),
      numDistCharacters(param_pana.GetNumDistCharacters()), taxonMask(param_pana.GetTaxonMask()),
      singleSplitAnalysis_PosSupSplitData(&singleSplitAnalysis_bitset) {
    singleSplitAnalysis_DoesPosSupSplit_Ig.assign(pseq->GetPosNum(), NotSupPosForSplit);
    singleSplitAnalysis_DoesPosSupSplit_Og.assign(pseq->GetPosNum(), NotSupPosForSplit);
}

CVorura::~CVorura() = default;

void CVorura::Message(const std::string& text) const {
    pana->Sink().Message(text);
}

SupportData CVorura::Data() const {
    return {pseq, pspl, numDistCharacters, pana->GetNumSymbols(), taxonMask};
}

SupportParameters CVorura::CurrentParameters() const {
    return {pana->GetVoruraParameters(), pana->GetParameters().consensusThreshold};
}

// Builds the shared tables on the first call and one kernel per worker number on demand. It may
// resize the vector of kernels, so it must not be called while workers are running; EvaluateAll()
// creates the kernels it needs beforehand.
CSupportKernel& CVorura::Kernel(unsigned worker) {
    if (kernels.size() <= worker) kernels.resize(worker + 1);
    if (!tables) tables = std::make_unique<SupportIndex>(Data());
    if (!kernels[worker]) kernels[worker] = std::make_unique<CSupportKernel>(Data(), *tables);
    return *kernels[worker];
}

unsigned CVorura::GetNumTaxa() const {
    return pseq->GetTaxaNum();
}

unsigned CVorura::GetNumPos() const {
    return pseq->GetPosNum();
}

// Uses kernel 0 on the calling thread. The statuses are taken from the kernel after the
// evaluation, so no other evaluation on kernel 0 may come between the two calls.
void CVorura::ComputeSupportingPosForRefSplit(const Set& refSplit, const Set& refSplit_inv,
                                              Record* psupPosRec,
                                              SplitSupPosEnum* DoesPosSupSplit_Ig,
                                              SplitSupPosEnum* DoesPosSupSplit_Og) {
    CSupportKernel& kernel = Kernel(0);
    kernel.Evaluate(CurrentParameters(), refSplit, refSplit_inv, psupPosRec);
    kernel.CopyStatuses(DoesPosSupSplit_Ig, DoesPosSupSplit_Og);
}

// The split is copied into the member first, because the record keeps a pointer to it. The
// ancestral split is set only if this exact side occurs in the splits map; the complement is not
// looked up. A later call overwrites the record and both status arrays.
void CVorura::SingleSplit_DetSupPos(const Set& new_refSplit, unsigned) {
    singleSplitAnalysis_supPosDetermined = true;
    singleSplitAnalysis_bitset = new_refSplit;
    singleSplitAnalysis_PosSupSplitData.init(&singleSplitAnalysis_bitset);
    const Set refSplit_inv = singleSplitAnalysis_bitset.Complement(taxonMask);
    const bool occurs = pspl->getSplitsMap().Find(singleSplitAnalysis_bitset) != CSplitsMap::npos;
    singleSplitAnalysis_PosSupSplitData.setAncestralSplit(occurs ? &singleSplitAnalysis_bitset
                                                                 : nullptr);
    ComputeSupportingPosForRefSplit(singleSplitAnalysis_bitset, refSplit_inv,
                                    &singleSplitAnalysis_PosSupSplitData,
                                    singleSplitAnalysis_DoesPosSupSplit_Ig.data(),
                                    singleSplitAnalysis_DoesPosSupSplit_Og.data());
}

bool CVorura::AreSupPosDetermined_SingleSplitAnalysis() const {
    return singleSplitAnalysis_supPosDetermined;
}

bool CVorura::AreSupPosDetermined_MultiSplitsAnalysis() const {
    return multiSplitAnalysis_supPosDetermined;
}

const std::vector<Record*>& CVorura::GetMultiSplitsRecords() const {
    return multiSplitsAnalysis_vectOfSupPosRecords;
}

const Record& CVorura::GetSingleSplitRecord() const {
    return singleSplitAnalysis_PosSupSplitData;
}

const SplitSupPosEnum* CVorura::GetSingleSplitStatus_Ig() const {
    return singleSplitAnalysis_DoesPosSupSplit_Ig.data();
}

const SplitSupPosEnum* CVorura::GetSingleSplitStatus_Og() const {
    return singleSplitAnalysis_DoesPosSupSplit_Og.data();
}

Record* CVorura::NewRecord(const Set* refS, const Set* ancS) {
    return &multiSplitsAnalysis_records.emplace_back(refS, ancS);
}

unsigned CVorura::PoolSize() const {
    return CWorkerPool::WorkersFor(numThreads ? numThreads : pana->GetNumThreads());
}

// An explicit thread count skips the work estimate, so two tasks are enough to go parallel.
// Otherwise the estimate must reach 262144: with 10000 splits in the map a task counts as 10064,
// so 26 tasks (261664) stay on one thread and 27 (271728) are shared out.
bool CVorura::WorthParallel(std::size_t numTasks) const {
    if (numThreads) return numThreads > 1 && numTasks > 1;
    // An evaluation reads at most the whole splits map; below this much work in all, handing
    // it to other threads costs more than it saves.
    const std::size_t perTask = pspl->getSplitsMap().size() + 64;
    return PoolSize() > 1 && numTasks > 1 && numTasks * perTask >= PARALLEL_WORK;
}

std::vector<CSplitsMap::index_type>
CVorura::OccurringEntries(const CSplitsMap& map, const Set& taxonMask, unsigned numTaxa) {
    std::vector<CSplitsMap::index_type> order;
    order.reserve(map.size());
    map.ForEachInMapOrder([&order](CSplitsMap::index_type e) { order.push_back(e); });
    // The set of all taxa (a constant position) is the largest set and is no bipartition.
    if (!order.empty() && map.GetSplit(order.back()).count() == numTaxa) order.pop_back();
    std::vector<CSplitsMap::index_type> entries;
    for (const CSplitsMap::index_type e : order) {
        const Set& S = map.GetSplit(e);
        const Set S_inv = S.Complement(taxonMask);
        // Of two complementary occurring splits only the smaller is analysed.
        if (S_inv < S && map.Find(S_inv) != CSplitsMap::npos) continue;
        entries.push_back(e);
    }
    return entries;
}

// A counting sort by the size of the smaller side, largest first, that keeps the order of equal
// tasks. With 6 taxa and tasks whose smaller sides have 1, 3 and 2 taxa, the counts become start
// offsets 0, 1, 2, 3, 3, so the tasks land at places 2, 0 and 1. The min() in the key keeps the
// subtraction from wrapping below zero.
void CVorura::OrderForEvaluation(std::vector<SupportTask>& tasks, unsigned numTaxa) {
    const auto key = [numTaxa](const SupportTask& t) {
        const unsigned k = std::min(t.ingroup->count(), numTaxa);
        return std::min(k, numTaxa - k);
    };
    std::vector<std::size_t> start(numTaxa / 2 + 2, 0);
    for (const SupportTask& t : tasks) ++start[numTaxa / 2 - key(t) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    std::vector<SupportTask> sorted(tasks.size());
    for (const SupportTask& t : tasks) sorted[start[numTaxa / 2 - key(t)]++] = t;
    tasks.swap(sorted);
}

// Fills the record of each task and reorders the task list on the way. Callers find results
// through the record pointers, not through the position of a task. Without a progress object
// nothing is reported.
void CVorura::EvaluateAll(std::vector<SupportTask>& tasks, Progress* progress) {
    const SupportParameters par = CurrentParameters();
    // The costliest first, so that the workers finish close together.
    OrderForEvaluation(tasks, GetNumTaxa());

    const std::size_t total = tasks.size();
    if (!WorthParallel(total)) {
        CSupportKernel& kernel = Kernel(0);
        for (std::size_t begin = 0; begin < total; begin += CSupportKernel::BATCH) {
            const std::size_t n = std::min<std::size_t>(CSupportKernel::BATCH, total - begin);
            kernel.EvaluateBatch(par, std::span<const SupportTask>(tasks.data() + begin, n));
            // Task by task, as the report counts them.
            if (progress)
                for (std::size_t done = begin + 1; done <= begin + n; ++done)
                    progress->Update(done);
        }
        return;
    }
    const unsigned workers = PoolSize();
    // The pool is kept between calls, since a search may come here many times, and is replaced
    // only when the number of workers changes.
    if (!pool || pool->GetNumWorkers() != workers) pool = std::make_unique<CWorkerPool>(workers);
    // Every worker's kernel exists before the workers start, so that none is made concurrently.
    for (unsigned w = 0; w < workers; ++w) Kernel(w);
    // A worker takes a batch at a time; few tasks are spread evenly instead.
    const std::size_t chunk = std::clamp<std::size_t>(
        std::max(total / (8 * workers), (total + workers - 1) / workers), 1, CSupportKernel::BATCH);
    std::atomic<std::size_t> done{0};
    pool->ParallelFor(total, chunk, [&](std::size_t begin, std::size_t end, unsigned worker) {
        kernels[worker]->EvaluateBatch(
            par, std::span<const SupportTask>(tasks.data() + begin, end - begin));
        // The atomic addition yields the total including this batch, so no two batches report the
        // same count. Workers may still deliver their counts out of order.
        const std::size_t now = done += end - begin;
        if (progress) progress->Update(now);
    });
}

// Discards the previous multi-split results and builds a new list, so record pointers obtained
// earlier from GetMultiSplitsRecords() may no longer be valid. The search mode needs the occurring
// splits listed first, because they are its starting points.
void CVorura::MultiSplits_DetSupPos(SplitSelection selection, parameters_evolvesearch& param_es) {
    const bool occurring = selection != SplitSelection::all;
    const bool search = selection == SplitSelection::search;
    // Refused before the last results are discarded.
    if (!occurring && GetNumTaxa() > MAX_TAXA_ALL_SPLITS) {
        pana->Sink().Error("Number of Taxa is too large for this operation.\n");
        return;
    }
    multiSplitAnalysis_supPosDetermined = true;
    reset_multiSplitsAnalysis();
    if (occurring)
        AnalyseOccurringSplits();
    else
        AnalyseAllSplits();
    if (search) Search(param_es);
}

void CVorura::AnalyseOccurringSplits() {
    // The evaluated records live apart from those that reset_multiSplitsAnalysis() clears. While
    // occurringEvaluated is set, a later run only refills the list from them and evaluates
    // nothing.
    if (!occurringEvaluated) {
        const CSplitsMap& map = pspl->getSplitsMap();
        std::vector<SupportTask> tasks;
        for (const CSplitsMap::index_type e : OccurringEntries(map, taxonMask, GetNumTaxa())) {
            const Set& S = map.GetSplit(e);
            // The record points at the set inside the splits map, as both its reference and its
            // ancestral split. The address of the record itself is kept too, so the container must
            // not move its elements when it grows.
            Record* rec = &occurringRecords.emplace_back(&S, &S);
            occurringInMapOrder.emplace_back(e, rec);
            tasks.push_back({&S, rec});
        }
        Progress progress =
            pana->Sink().StartProgress("Evaluating the occurring splits", tasks.size());
        EvaluateAll(tasks, &progress);
        occurringEvaluated = true;
    }
    for (const auto& [entry, rec] : occurringInMapOrder) {
        // A search leaves its marks on the records it visits.
        rec->setSearchDepth(~0u);
        rec->setDepthSinceLastStartingPoint(~0u);
        multiSplitsAnalysis_vectOfSupPosRecords.push_back(rec);
    }
}

void CVorura::AnalyseAllSplits() {
    const CSplitsMap& map = pspl->getSplitsMap();
    const unsigned numTaxa = GetNumTaxa();
    if (numTaxa == 0) return;
    std::vector<SupportTask> tasks;
    // Every bipartition once: the last taxon is always outside E.
    for (Set E(1); !E.test(numTaxa - 1); ++E) {
        const Set E_inv = E.Complement(taxonMask);
        // The side without the last taxon is tried first. It is the numerically smaller one, so
        // when both sides occur this picks the same side as OccurringEntries().
        CSplitsMap::index_type e = map.Find(E);
        if (e != CSplitsMap::npos) {
            const Set* ref = &map.GetSplit(e);
            tasks.push_back({ref, NewRecord(ref, ref)});
        } else if ((e = map.Find(E_inv)) != CSplitsMap::npos) {
            const Set* ref = &map.GetSplit(e);
            tasks.push_back({ref, NewRecord(ref, ref)});
        } else {
            // A bipartition that does not occur on either side has no set in the splits map to
            // point at. It gets its own key in extraKeys and a null ancestral split. The distance
            // entry keeps extraDistance in step with the numbers of the table.
            multiSplitsAnalysis_extraSplitsMap.Intern(E);
            const Set* key = &extraKeys.emplace_back(E);
            extraDistance.push_back(~0u);
            tasks.push_back({key, NewRecord(key, nullptr)});
        }
        multiSplitsAnalysis_vectOfSupPosRecords.push_back(tasks.back().record);
    }
    Progress progress = pana->Sink().StartProgress("Evaluating all splits", tasks.size());
    EvaluateAll(tasks, &progress);
}

// The list goes first, as it points into the records cleared last. The records of the occurring
// splits and their counts are left alone. Swapping with an empty vector gives the memory back,
// which clear() would not.
void CVorura::reset_multiSplitsAnalysis() {
    multiSplitsAnalysis_vectOfSupPosRecords.clear();
    multiSplitsAnalysis_pOccuringSplitsMap = CTaxonSetTable();
    std::vector<Record*>().swap(occurringById);
    multiSplitsAnalysis_extraSplitsMap = CTaxonSetTable();
    std::vector<unsigned>().swap(extraDistance);
    extraKeys.clear();
    search_ahead.clear();
    search_stack.clear();
    multiSplitsAnalysis_records.clear();
}

// Reorders the list itself. Every sort is stable, so records that tie keep the order they had
// before the call, and sorting by one criterion after another combines them. Flag 0 leaves the
// list as it is.
void CVorura::sortMultiSplitsAccordingParameter(const parameters_printMultiSplits& param_pr) {
    std::vector<Record*>& list = multiSplitsAnalysis_vectOfSupPosRecords;
    switch (param_pr.sort_flag) {
    case 0:
        break;
    case 1:
        std::stable_sort(list.begin(), list.end(), lessThan_refSplit);
        break;
    case 2:
        std::stable_sort(list.begin(), list.end(), greaterThan_SupPosTotal);
        break;
    case 3:
        std::stable_sort(list.begin(), list.end(), [](const Record* a, const Record* b) {
            return a->getIgSupport() > b->getIgSupport();
        });
        break;
    case 4:
        std::stable_sort(list.begin(), list.end(), [](const Record* a, const Record* b) {
            return a->getOgSupport() > b->getOgSupport();
        });
        break;
    case 5:
        std::stable_sort(list.begin(), list.end(), greaterThan_MaxIgOg_SupPosNum);
        break;
    default:
        Message("Internal Error: Unknown sort order " + std::to_string(param_pr.sort_flag) +
                " for the split support table. The splits are left unsorted.\n");
        break;
    }
}

void CVorura::Search(parameters_evolvesearch& param_es) {
    std::vector<Record*>& list = multiSplitsAnalysis_vectOfSupPosRecords;
    // Of two complementary splits at most one is listed, so the side without the last taxon
    // names a listed split.
    for (Record* rec : list) {
        // The table starts empty after the reset and each split interned here is new, so its
        // number equals its place in occurringById. FindOccurring() relies on that. Sorting the
        // list afterwards does not disturb it, since occurringById keeps its own order.
        const Set& s = *rec->GetRefSplit();
        multiSplitsAnalysis_pOccuringSplitsMap.Intern(Normalised(s, s.Complement(taxonMask)));
        occurringById.push_back(rec);
    }
    std::stable_sort(list.begin(), list.end(), greaterThan_SupPosTotal);

    const std::size_t size = list.size();
    if (!param_es.IsSpecified_SearchDepth()) param_es.setSearchDepth(1);
    // By default 150 listed splits give 150 starting points, 600 give max(200, 120) = 200, and
    // 2000 give 400. A given number is cut to the size of the list, so that the indexing of the
    // list below stays in range.
    if (!param_es.IsSpecified_SearchNum())
        param_es.setSearchNum(
            static_cast<unsigned>(size < 200 ? size : std::max<std::size_t>(200, size / 5)));
    else if (param_es.getSearchNum() > size)
        param_es.setSearchNum(static_cast<unsigned>(size));
    // The default threshold is the total support of the 120th best split, or of the last one in a
    // shorter list. This reads the list by rank, so it must follow the sort. A threshold of 0 is
    // raised to 1, or else splits without support would become starting points.
    if (!param_es.IsSpecified_SupportThreshold() && size > 0)
        param_es.setSupportThreshold(list[size <= 120 ? size - 1 : 119]->getTotalSupport());
    if (param_es.getSupportThreshold() == 0) param_es.setSupportThreshold(1);
    // The walk reads its limits from this copy. The defaults are also written to the caller's
    // object, which therefore shows the values in use.
    multiSplitsAnalysis_evolvesearchParameters = param_es;

    if (size == 0) {
        Message("   No split occurs in the data, so the search has no starting point.\n");
        return;
    }
    const unsigned searchNum = param_es.getSearchNum();
    for (unsigned i = 0; i < searchNum; ++i) {
        // Distance 0 makes a walk from elsewhere turn back when it reaches a starting point, as
        // each of them gets a walk of its own.
        list[i]->setSearchDepth(0);
        list[i]->setDepthSinceLastStartingPoint(0);
    }
    Message("   Starting search for splits which do not occur in data, but which have a\n");
    Message("   support above a specific threshold value.\n");
    Message("   For the search we are using the best " + std::to_string(searchNum) +
            " splits that occur in the data set\n   as initial starting points.\n");
    Message("   All splits with a total support above the threshold value of " +
            std::to_string(param_es.getSupportThreshold()) +
            " will be\n   displayed and used as secondary stating points.\n");
    Message("   The search depth from each starting point is " +
            std::to_string(param_es.getSearchDepth()) +
            ".\n   This analysis may take some time.\n");

    search_evaluated = 0;
    search_startingPoints = searchNum;
    search_bestSupport = 0;
    search_initialDone = 0;
    search_cutShort = false;
    search_stopped = false;
    search_progress = pana->Sink().StartProgress("Searching splits", SEARCH_PROGRESS_STEPS);
    search_progress.SetDetail([this] {
        return std::to_string(search_evaluated) + " new splits evaluated, best support " +
               std::to_string(search_bestSupport);
    });
    if (control.interruptible) control.interruptible(true);
    // The starting points are the first records of the sorted list; the list grows only below.
    const std::vector<Record*> startingPoints(list.begin(), list.begin() + searchNum);
    // A false return means that the limit or a stop request ended the search, so the remaining
    // starting points are skipped. What was found up to then is still listed below.
    for (const Record* R : startingPoints) {
        const bool goOn = evolvesearch_depthFirst(R, R, 1, 1, 0);
        ++search_initialDone;
        search_progress.Update(SearchProgressDone());
        if (!goOn) break;
    }
    if (control.interruptible) control.interruptible(false);
    search_progress.Finish();
    if (search_stopped)
        Message("   The search was stopped by an interrupt after " +
                std::to_string(search_evaluated) +
                " new splits had been evaluated. The table holds what was found.\n");
    else if (search_cutShort)
        Message("   The search was cut short after " + std::to_string(search_evaluated) +
                " new splits had been evaluated (SEARCHLimit). The table holds what was "
                "found.\n");

    // The splits found at the threshold (the only records the search makes), in the numeric
    // order of their splits.
    std::vector<Record*> found;
    for (Record& rec : multiSplitsAnalysis_records) found.push_back(&rec);
    std::sort(found.begin(), found.end(), [](const Record* a, const Record* b) {
        return *a->GetRefSplit() < *b->GetRefSplit();
    });
    list.insert(list.end(), found.begin(), found.end());
    // These structures serve only the walk. The records found and their keys in extraKeys must
    // stay, because the list now points to them.
    multiSplitsAnalysis_pOccuringSplitsMap = CTaxonSetTable();
    std::vector<Record*>().swap(occurringById);
    std::vector<unsigned>().swap(extraDistance);
    search_ahead.clear();
    search_stack.clear();
}

std::uint64_t CVorura::SearchProgressDone() const {
    // The share of the initial starting points searched (each with the new starting points
    // found from it), or of the limit of new splits, whichever is larger: the search ends when
    // either is reached.
    const auto share = [](double done, double all) { return all > 0 ? done / all : 1.0; };
    const parameters_evolvesearch& es = multiSplitsAnalysis_evolvesearchParameters;
    const double done = std::max(
        share(static_cast<double>(search_initialDone), es.getSearchNum()),
        share(static_cast<double>(search_evaluated), static_cast<double>(es.getSearchLimit())));
    // With 50 of 200 starting points done and 30000 of 100000 allowed evaluations used, the shares
    // are 0.25 and 0.3, which gives step 300 of 1000. A total of 0 counts as finished and avoids a
    // division by zero.
    return static_cast<std::uint64_t>(std::min(1.0, done) * SEARCH_PROGRESS_STEPS);
}

Record* CVorura::FindOccurring(const Set& ref) const {
    const CTaxonSetTable::id_type id = multiSplitsAnalysis_pOccuringSplitsMap.Find(ref);
    return id == CTaxonSetTable::npos ? nullptr : occurringById[id];
}

// Gives both sides of a bipartition one common name, the side without the last taxon. With 4 taxa,
// {2,3} becomes {0,1}, while {0,1} is returned unchanged. Lookups in the search tables must use
// this form, since the tables compare sets bit by bit.
Set CVorura::Normalised(const Set& r, const Set& r_inv) const {
    return r.test(GetNumTaxa() - 1) ? r_inv : r;
}

CTaxonSetTable::id_type CVorura::FindExtra(const Set& ref) const {
    return multiSplitsAnalysis_extraSplitsMap.Find(ref);
}

// Walks from one starting point with an explicit stack, flipping one taxon per move. Returns false
// when the evaluation limit or a stop request ends the whole search, true when the walk is
// exhausted. Marks left on records and in extraDistance persist between calls, so later walks do
// not repeat what earlier ones covered.
bool CVorura::evolvesearch_depthFirst(const Record* original_SupPosRec,
                                      const Record* prev_SupPosRec, unsigned current_SearchDepth,
                                      unsigned current_DepthSinceLastStartingPoint,
                                      unsigned current_startNextSearchAtCharPos) {
    const unsigned numTaxa = GetNumTaxa();
    const unsigned searchDepth = multiSplitsAnalysis_evolvesearchParameters.getSearchDepth();
    const unsigned supportThreshold =
        multiSplitsAnalysis_evolvesearchParameters.getSupportThreshold();
    const unsigned long searchLimit = multiSplitsAnalysis_evolvesearchParameters.getSearchLimit();
    CTaxonSetTable& extra = multiSplitsAnalysis_extraSplitsMap;
    // Each frame stands for one level of the depth-first walk; a child frame works on its own
    // copy of the split, so a move is undone in the parent as soon as it has been looked at.
    const auto push = [this](const Set& from, unsigned depth, unsigned dist, unsigned start) {
        search_stack.push_back({from, from.Complement(taxonMask), depth, dist, start, false});
    };
    search_stack.clear();
    push(*prev_SupPosRec->GetRefSplit(), current_SearchDepth, current_DepthSinceLastStartingPoint,
         current_startNextSearchAtCharPos);
    while (!search_stack.empty()) {
        SearchFrame& frame = search_stack.back();
        if (!frame.speculated) {
            frame.speculated = true;
            Speculate(frame);
        }
        if (frame.next >= numTaxa) {
            search_stack.pop_back();
            continue;
        }
        const unsigned i = frame.next++;
        // Copied out of the frame, because push() at the end of the loop adds to the stack that
        // the reference points into.
        const unsigned depth = frame.depth;
        const unsigned dist = frame.dist;
        Set r = frame.r;
        Set r_inv = frame.r_inv;
        r.flip(i);
        r_inv.flip(i);
        // Moving the only taxon of a side leaves no bipartition.
        if (r.none() || r_inv.none()) continue;
        unsigned next_DepthSinceLastStartingPoint = dist + 1;
        // Further moves take only higher taxa, so flipping 2 and then 5 is tried, but not 5 and
        // then 2, which leads to the same split.
        unsigned next_StartNextSearchAtCharPos = i + 1;

        Set next;
        const Set ref = Normalised(r, r_inv);
        if (Record* rec = FindOccurring(ref)) {
            // An earlier visit at this distance or a smaller one had at least as many moves left,
            // so the branch ends here. Unvisited records carry ~0u and pass on their first visit.
            if (rec->getDepthSinceLastStartingPoint() <= dist) continue;
            rec->setDepthSinceLastStartingPoint(dist);
            next = *rec->GetRefSplit();
        } else {
            // Intern() adds the split if it is new, so comparing its number with the old size
            // tells the two cases apart without a second lookup.
            const std::size_t known = extra.size();
            const CTaxonSetTable::id_type id = extra.Intern(ref);
            next = ref;
            if (id < known) {
                if (extraDistance[id] <= dist) continue;
                extraDistance[id] = dist;
            } else {
                // Added before the search can stop below, so that extraDistance has exactly one
                // entry per number in the table.
                extraDistance.push_back(~0u);
                // The limit is tested first, so reaching it is reported as a cut-short search even
                // if a stop was requested as well. Only new splits count towards it, not revisited
                // or occurring ones.
                if (search_evaluated >= searchLimit ||
                    (control.stopRequested && control.stopRequested())) {
                    (search_evaluated >= searchLimit ? search_cutShort : search_stopped) = true;
                    search_stack.clear();
                    return false;
                }
                // The counts go into a temporary record, and only a split that reaches the
                // threshold gets a lasting one. Its ancestral split is then the initial starting
                // point of this walk, even when it was reached through a secondary one.
                Record counts(nullptr);
                EvaluateSearchedSplit(ref, counts);
                ++search_evaluated;
                if (counts.getTotalSupport() >= supportThreshold) {
                    // A new starting point: listed, and moves start again from taxon 0.
                    Record* rec =
                        NewRecord(&extraKeys.emplace_back(ref), original_SupPosRec->GetRefSplit());
                    CopyCounts(counts, *rec);
                    rec->setSearchDepth(depth);
                    rec->setDepthSinceLastStartingPoint(0);
                    extraDistance[id] = 0;
                    next_DepthSinceLastStartingPoint = 1;
                    next_StartNextSearchAtCharPos = 0;
                    ++search_startingPoints;
                } else {
                    // A split below the threshold is not listed, but the walk may still pass
                    // through it while moves are left.
                    extraDistance[id] = dist;
                }
                search_bestSupport = std::max(search_bestSupport, counts.getTotalSupport());
                search_progress.Update(SearchProgressDone());
            }
        }
        // With search depth 1, a start at distance 1 has its single moves examined, but their
        // distance of 2 is not pushed. Depth 2 adds one more level. A new starting point resets
        // the distance to 1 and so gets the full depth again.
        if (searchDepth >= next_DepthSinceLastStartingPoint)
            push(next, depth + 1, next_DepthSinceLastStartingPoint, next_StartNextSearchAtCharPos);
    }
    return true;
}

// Evaluates the moves of a frame together on several threads and leaves the counts in
// search_ahead, where EvaluateSearchedSplit() picks them up. The walk itself still decides the
// order and what is listed. Nothing happens when there is too little work to share.
void CVorura::Speculate(const SearchFrame& frame) {
    if (frame.next >= GetNumTaxa() || !WorthParallel(GetNumTaxa() - frame.next)) return;
    const unsigned long limit = multiSplitsAnalysis_evolvesearchParameters.getSearchLimit();
    // Results still waiting count as used. With a limit of 1000, 990 evaluated and 4 waiting, at
    // most 6 more are planned, so no more is evaluated ahead than the limit can admit.
    const unsigned long planned = search_evaluated + search_ahead.size();
    const std::size_t budget = planned < limit ? limit - planned : 0;
    std::vector<Set> batch;
    for (unsigned i = frame.next; i < GetNumTaxa() && batch.size() < budget; ++i) {
        Set r = frame.r;
        Set r_inv = frame.r_inv;
        r.flip(i);
        r_inv.flip(i);
        if (r.none() || r_inv.none()) continue;
        const Set ref = Normalised(r, r_inv);
        if (FindOccurring(ref) || FindExtra(ref) != CTaxonSetTable::npos || search_ahead.count(ref))
            continue;
        batch.push_back(ref);
    }
    // Tested again, because the filter may have left too few splits to share. The walk then
    // evaluates them one at a time.
    if (!WorthParallel(batch.size())) return;
    std::vector<Record> counts(batch.size(), Record(nullptr));
    std::vector<SupportTask> tasks;
    tasks.reserve(batch.size());
    // The tasks point into batch and counts, so neither may grow from here on. EvaluateAll()
    // reorders the tasks, yet batch[j] and counts[j] still belong together.
    for (std::size_t j = 0; j < batch.size(); ++j) tasks.push_back({&batch[j], &counts[j]});
    EvaluateAll(tasks);
    for (std::size_t j = 0; j < batch.size(); ++j) {
        const auto it = search_ahead.emplace(batch[j], counts[j]).first;
        // The stored record is pointed at the key beside it, since batch is gone when this call
        // returns.
        it->second.refSplit = it->second.ancestralSplit = &it->first;
    }
}

// A result prepared by Speculate() is used once and then erased, which keeps search_ahead down to
// the results still waiting. Without one, the split is evaluated here on kernel 0.
void CVorura::EvaluateSearchedSplit(const Set& ref, Record& counts) {
    const auto it = search_ahead.find(ref);
    if (it != search_ahead.end()) {
        CopyCounts(it->second, counts);
        search_ahead.erase(it);
        return;
    }
    Kernel(0).Evaluate(CurrentParameters(), ref, ref.Complement(taxonMask), &counts);
}

std::size_t CVorura::SplitHash::operator()(const Set& s) const {
    std::size_t h = 0;
    for (const Set::word_type w : s.words()) h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    // The low bits of a product depend only on the low bits of its factors, so taxa in the upper
    // part of a word would not reach them. The shift folds the high bits back down.
    return h ^ (h >> 29);
}

} // namespace loxa::engine
