#ifndef LOXA_ENGINE_SUPPORT_CVORURA_H
#define LOXA_ENGINE_SUPPORT_CVORURA_H

/**
 * @file
 * @brief The split-support analysis of one analysis object.
 */

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/analysis_result.h"
#include "engine/core/cvorura_parameters.h"
#include "engine/core/taxon_set.h"
#include "engine/splits/ctaxonsettable.h"
#include "engine/support/parameters_evolvesearch.h"
#include "engine/support/parameters_printmultisplits.h"
#include "engine/support/split_selection.h"
#include "engine/support/split_supporting_positions_record.h"
#include "engine/support/support_kernel.h"
#include "engine/util/analysis_control.h"
#include "engine/util/cworkerpool.h"
#include "engine/util/progress.h"

namespace loxa::engine {

class CAnalysis;
class CSequences;
class CSplits;

/**
 * @brief Counts and classifies the positions that support splits of the taxa.
 *
 * A position supports the ingroup of a split when one letter there is carried by all or
 * nearly all ingroup taxa and by none or few outgroup taxa, and the outgroup likewise.
 * ComputeSupportingPosForRefSplit() evaluates one split; the single-split analysis keeps
 * the statuses of every position for printing, the multi-split analysis keeps one record
 * per split of the occurring, all or searched splits.
 */
class CVorura : public CAnalysisResult {
public:
    static constexpr ResultKind resultKind = ResultKind::splitSupport;

    /// The split support of @p param_pana, whose splits are @p param_pspl; both must outlive
    /// it. It reports through the analysis' sink.
    CVorura(CAnalysis& param_pana, CSplits& param_pspl);
    ~CVorura() override;

    /**
     * @brief Evaluates one split: the status of every position for both sides goes to the
     * two arrays, the counts are added to @p psupPosRec (zeroed by the caller).
     * @p refSplit_inv must be the complement of @p refSplit within the taxon mask.
     */
    void ComputeSupportingPosForRefSplit(const TaxonSet& refSplit, const TaxonSet& refSplit_inv,
                                         splitSupportingPositionsRecord* psupPosRec,
                                         SplitSupPosEnum* DoesPosSupSplit_Ig,
                                         SplitSupPosEnum* DoesPosSupSplit_Og);

    /// The single-split analysis; @p flag has no effect.
    void SingleSplit_DetSupPos(const TaxonSet& new_refSplit, unsigned flag);
    bool AreSupPosDetermined_SingleSplitAnalysis() const;

    /// The multi-split analysis of the splits @p selection names; a search with @p param_es.
    void MultiSplits_DetSupPos(SplitSelection selection, parameters_evolvesearch& param_es);
    bool AreSupPosDetermined_MultiSplitsAnalysis() const;
    /// Frees every record of the multi-split analysis.
    void reset_multiSplitsAnalysis();
    /// Reorders the result list in place (stable) by @p param_pr's sort_flag.
    void sortMultiSplitsAccordingParameter(const parameters_printMultiSplits& param_pr);

    /// The records of the last multi-split analysis, in their current order.
    const std::vector<splitSupportingPositionsRecord*>& GetMultiSplitsRecords() const;
    /// The record of the last single-split analysis.
    const splitSupportingPositionsRecord& GetSingleSplitRecord() const;
    /// The per-position statuses of the last single-split analysis, one per position.
    const SplitSupPosEnum* GetSingleSplitStatus_Ig() const;
    const SplitSupPosEnum* GetSingleSplitStatus_Og() const;
    unsigned GetNumTaxa() const;
    unsigned GetNumPos() const;
    const CSequences* GetSequences() const { return pseq; }

    /// The parameters of the next evaluation: the analysis' split-support parameters and its
    /// consensus threshold.
    SupportParameters CurrentParameters() const;

    /**
     * @brief The number of threads on which the multi-split analyses evaluate their splits;
     * 0 (the default) takes the analysis object's number. Results do not depend on it.
     */
    void SetNumThreads(unsigned n) { numThreads = n; }

    /// The hooks through which a running search can be stopped; none by default.
    void SetControl(AnalysisControl param_control) { control = std::move(param_control); }

    /**
     * @brief The map entries analysed as occurring splits, in map order: every entry but the
     * set of all @p numTaxa taxa, and of two complementary entries only the smaller.
     */
    static std::vector<CSplitsMap::index_type>
    OccurringEntries(const CSplitsMap& map, const TaxonSet& taxonMask, unsigned numTaxa);
    /**
     * @brief Orders @p tasks as they are evaluated: by the size of their smaller sides, the
     * largest first, keeping the order of equal sizes. Splits of one size read the same
     * chunks of the index and cost about the same.
     */
    static void OrderForEvaluation(std::vector<SupportTask>& tasks, unsigned numTaxa);

private:
    /// Hashes taxon sets.
    struct SplitHash {
        std::size_t operator()(const TaxonSet& s) const;
    };
    /// A frame of the split search: the split whose neighbours are being visited.
    struct SearchFrame {
        TaxonSet r;
        TaxonSet r_inv;
        unsigned depth;
        unsigned dist;
        /// The next taxon to move.
        unsigned next;
        bool speculated;
    };

    void Message(const std::string& text) const;
    SupportData Data() const;
    /// The kernel of worker @p worker, made on first use.
    CSupportKernel& Kernel(unsigned worker);
    /// The number of workers of the pool: the number of threads set, else the analysis'.
    unsigned PoolSize() const;
    /// Whether @p numTasks evaluations are worth spreading over the workers.
    bool WorthParallel(std::size_t numTasks) const;
    /**
     * @brief Evaluates every task, on several threads when there are enough of them, in an
     * order of its own; the tasks done are reported to @p progress when given.
     */
    void EvaluateAll(std::vector<SupportTask>& tasks, Progress* progress = nullptr);
    splitSupportingPositionsRecord* NewRecord(const TaxonSet* refS, const TaxonSet* ancS);

    void AnalyseOccurringSplits();
    void AnalyseAllSplits();
    void Search(parameters_evolvesearch& param_es);
    /**
     * @brief The search from one starting point: the splits reached from @p prev_SupPosRec's
     * split by moving taxa from @p current_startNextSearchAtCharPos on, depth-first, with an
     * explicit stack. Returns false when the search has to stop (its limit, or a stop
     * request).
     */
    bool evolvesearch_depthFirst(const splitSupportingPositionsRecord* original_SupPosRec,
                                 const splitSupportingPositionsRecord* prev_SupPosRec,
                                 unsigned current_SearchDepth,
                                 unsigned current_DepthSinceLastStartingPoint,
                                 unsigned current_startNextSearchAtCharPos);
    /// How far the search has come, in steps of the progress report.
    std::uint64_t SearchProgressDone() const;
    /// During a search: the record of the list whose split is @p ref (normalised) or its
    /// complement, or null.
    splitSupportingPositionsRecord* FindOccurring(const TaxonSet& ref) const;
    /// The normalised split of the pair: the side without the last taxon.
    TaxonSet Normalised(const TaxonSet& r, const TaxonSet& r_inv) const;
    /// The number of @p ref in the splits that do not occur in the data, or npos.
    CTaxonSetTable::id_type FindExtra(const TaxonSet& ref) const;
    /**
     * @brief Evaluates ahead, on the workers, the splits that the frame will meet as new, so
     * that the depth-first walk finds their counts ready.
     */
    void Speculate(const SearchFrame& frame);
    /// The counts of the new split @p ref of the search, from Speculate() or evaluated now.
    void EvaluateSearchedSplit(const TaxonSet& ref, splitSupportingPositionsRecord& counts);

    CAnalysis* pana;
    CSequences* pseq;
    CSplits* pspl;
    unsigned numDistCharacters;
    /// The taxa of the alignment, the universe of every split.
    TaxonSet taxonMask;

    AnalysisControl control;

    bool multiSplitAnalysis_supPosDetermined = false;
    /// The result list; its records are owned by multiSplitsAnalysis_records and
    /// occurringRecords.
    std::vector<splitSupportingPositionsRecord*> multiSplitsAnalysis_vectOfSupPosRecords;
    /// Every other record of the multi-split analysis, at stable addresses.
    std::deque<splitSupportingPositionsRecord> multiSplitsAnalysis_records;
    /**
     * @brief The records of the occurring splits, evaluated once for the life of the split
     * support (its parameters cannot change meanwhile) and reused by every later analysis of
     * the occurring splits, a search included; with the map entry of each, in map order.
     */
    std::deque<splitSupportingPositionsRecord> occurringRecords;
    std::vector<std::pair<CSplitsMap::index_type, splitSupportingPositionsRecord*>>
        occurringInMapOrder;
    bool occurringEvaluated = false;
    /// During a search: the split of every record of the list, normalised, numbered, and
    /// the record of each number.
    CTaxonSetTable multiSplitsAnalysis_pOccuringSplitsMap;
    std::vector<splitSupportingPositionsRecord*> occurringById;
    /**
     * @brief Every analysed split that does not occur in the data, numbered, with its
     * distance to the nearest starting point of the search. Only those listed get a record
     * (in multiSplitsAnalysis_records), whose split is kept in extraKeys.
     */
    CTaxonSetTable multiSplitsAnalysis_extraSplitsMap;
    std::vector<unsigned> extraDistance;
    std::deque<TaxonSet> extraKeys;
    /// The search options of the last search, with the defaults filled in.
    parameters_evolvesearch multiSplitsAnalysis_evolvesearchParameters;

    /// The state of the search in progress.
    unsigned long search_evaluated = 0;
    unsigned long search_startingPoints = 0;
    /// The highest total support of a split the search has found.
    unsigned search_bestSupport = 0;
    /// The initial starting points searched from.
    unsigned long search_initialDone = 0;
    Progress search_progress;
    bool search_cutShort = false;
    bool search_stopped = false;
    std::vector<SearchFrame> search_stack;
    /// Counts of splits evaluated ahead by Speculate(), until the walk reaches them.
    std::unordered_map<TaxonSet, splitSupportingPositionsRecord, SplitHash> search_ahead;

    bool singleSplitAnalysis_supPosDetermined = false;
    TaxonSet singleSplitAnalysis_bitset;
    splitSupportingPositionsRecord singleSplitAnalysis_PosSupSplitData;
    std::vector<SplitSupPosEnum> singleSplitAnalysis_DoesPosSupSplit_Ig;
    std::vector<SplitSupPosEnum> singleSplitAnalysis_DoesPosSupSplit_Og;

    /// The index the kernels share, made with the first kernel.
    std::unique_ptr<SupportIndex> tables;
    /// Per worker: the kernel with its scratch status arrays.
    std::vector<std::unique_ptr<CSupportKernel>> kernels;
    std::unique_ptr<CWorkerPool> pool;
    unsigned numThreads = 0;
};

} // namespace loxa::engine

#endif
