#ifndef LOXA_ENGINE_ANALYSIS_CVORURA_H
#define LOXA_ENGINE_ANALYSIS_CVORURA_H

/**
 * @file
 * @brief The split-support analysis of one analysis object.
 */

#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <vector>

#include "engine/analysis/analysis_control.h"
#include "engine/analysis/ctaxonsettable.h"
#include "engine/analysis/cvorura_parameters.h"
#include "engine/analysis/mybitset.h"
#include "engine/analysis/parameters_evolvesearch.h"
#include "engine/analysis/parameters_printmultisplits.h"
#include "engine/analysis/split_supporting_positions_record.h"
#include "engine/analysis/support_kernel.h"
#include "engine/util/cworkerpool.h"

namespace loxa::engine {

class CAnalysis;
class CSequences;
class CSplits;
class CTaxa;

/**
 * @brief Counts and classifies the positions that support splits of the taxa.
 *
 * A position supports the ingroup of a split when one letter there is carried by all or
 * nearly all ingroup taxa and by none or few outgroup taxa, and the outgroup likewise.
 * ComputeSupportingPosForRefSplit() evaluates one split; the single-split analysis keeps
 * the statuses of every position for printing, the multi-split analysis keeps one record
 * per split of the occurring, all or searched splits.
 */
class CVorura {
public:
    /// Throws the text "Error: Sequence or Split not." without sequences or splits.
    CVorura(CAnalysis* param_pana, CSequences* param_pseq, CSplits* param_pspl,
            unsigned param_numDistCharacters);
    ~CVorura();
    CVorura(const CVorura&) = delete;
    CVorura& operator=(const CVorura&) = delete;

    /// The program-wide split-support parameters.
    static CVorura_Parameters parameters;

    /**
     * @brief Evaluates one split: the status of every position for both sides goes to the
     * two arrays, the counts are added to @p psupPosRec (zeroed by the caller).
     * @p refSplit_inv must be the complement of @p refSplit on the significant bits.
     */
    void ComputeSupportingPosForRefSplit(const mybitset<256>& refSplit,
                                         const mybitset<256>& refSplit_inv,
                                         splitSupportingPositionsRecord* psupPosRec,
                                         SplitSupPosEnum* DoesPosSupSplit_Ig,
                                         SplitSupPosEnum* DoesPosSupSplit_Og);

    /// The single-split analysis; @p flag has no effect.
    void SingleSplit_DetSupPos(const mybitset<256>& new_refSplit, unsigned flag);
    bool AreSupPosDetermined_SingleSplitAnalysis() const;

    /**
     * @brief The multi-split analysis: @p flag 1 the occurring splits, 3 the occurring
     * splits and a search, 0 all splits (at most 20 taxa).
     */
    void MultiSplits_DetSupPos(unsigned flag, parameters_evolvesearch& param_es);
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

    /// The split support table with its optional parameter header and taxon list.
    void PrintSupportingPositions_MultiSplitsAnalysis(std::ostream& os, const CTaxa* pTaxa,
                                                      const parameters_printMultiSplits& param_pr);
    /// The summary (@p output_flag 0) or a sequence view (bit 1; bit 2 in one block).
    void PrintSupportingPositions_SingleSplitAnalysis(std::ostream& os, const CTaxa* pTaxa,
                                                      const char* symbolsList,
                                                      unsigned output_flag) const;
    /// The parameter header of the split support table.
    void printCurrentParameterValues(std::ostream& os,
                                     const parameters_printMultiSplits& param_pr) const;
    static const char* getSortSpecificationString(unsigned sort_flag);

    /// The hooks through which the multi-split analyses report progress and the search can
    /// be stopped; none by default.
    void SetControl(AnalysisControl param_control) { control = std::move(param_control); }

    /**
     * @brief The number of threads on which the multi-split analyses evaluate their splits;
     * 0 (the default) takes one per hardware thread. Results do not depend on it.
     */
    static void SetNumThreads(unsigned n);

private:
    /// Hashes taxon sets whose bits above the significant ones are clear.
    struct SplitHash {
        std::size_t operator()(const mybitset<256>& s) const;
    };
    /// A frame of the split search: the split whose neighbours are being visited.
    struct SearchFrame {
        mybitset<256> r;
        mybitset<256> r_inv;
        unsigned depth;
        unsigned dist;
        /// The next taxon to move.
        unsigned next;
        bool speculated;
    };

    void Message(const std::string& text) const;
    SupportData Data() const;
    static SupportParameters CurrentParameters();
    /// The kernel of worker @p worker, made on first use.
    CSupportKernel& Kernel(unsigned worker);
    /// The number of workers of the pool: the number of threads set, else one per hardware thread.
    static unsigned PoolSize();
    /// Whether @p numTasks evaluations are worth spreading over the workers.
    bool WorthParallel(std::size_t numTasks) const;
    /**
     * @brief Evaluates every task, on several threads when there are enough of them, in an
     * order of its own; with @p reportProgress through the progress hook.
     */
    void EvaluateAll(std::vector<SupportTask>& tasks, bool reportProgress = false);
    splitSupportingPositionsRecord* NewRecord(const mybitset<256>* refS, const mybitset<256>* ancS);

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
    /// During a search: the record of the list whose split is @p ref (normalised) or its
    /// complement, or null.
    splitSupportingPositionsRecord* FindOccurring(const mybitset<256>& ref) const;
    /// The normalised split of the pair: the side without the last taxon, on the taxa.
    mybitset<256> Normalised(const mybitset<256>& r, const mybitset<256>& r_inv) const;
    /// The number of @p ref in the splits that do not occur in the data, or npos.
    CTaxonSetTable::id_type FindExtra(const mybitset<256>& ref) const;
    /**
     * @brief Evaluates ahead, on the workers, the splits that the frame will meet as new, so
     * that the depth-first walk finds their counts ready.
     */
    void Speculate(const SearchFrame& frame);
    /// The counts of the new split @p ref of the search, from Speculate() or evaluated now.
    void EvaluateSearchedSplit(const mybitset<256>& ref, splitSupportingPositionsRecord& counts);
    void ReportSearchProgress() const;

    CAnalysis* pana;
    CSequences* pseq;
    CSplits* pspl;
    unsigned numDistCharacters;

    /// The taxa of the analysis.
    mybitset<256> taxaMask;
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
     * @brief Every analysed split that does not occur in the data, on the taxa, numbered,
     * with its distance to the nearest starting point of the search. Only those listed get
     * a record (in multiSplitsAnalysis_records), whose split is kept in extraKeys.
     */
    CTaxonSetTable multiSplitsAnalysis_extraSplitsMap;
    std::vector<unsigned> extraDistance;
    std::deque<mybitset<256>> extraKeys;
    /// The search options of the last search, with the defaults filled in.
    parameters_evolvesearch multiSplitsAnalysis_evolvesearchParameters;

    /// The state of the search in progress.
    unsigned long search_evaluated = 0;
    unsigned long search_startingPoints = 0;
    bool search_cutShort = false;
    bool search_stopped = false;
    std::vector<SearchFrame> search_stack;
    /// Counts of splits evaluated ahead by Speculate(), until the walk reaches them.
    std::unordered_map<mybitset<256>, splitSupportingPositionsRecord, SplitHash> search_ahead;

    bool singleSplitAnalysis_supPosDetermined = false;
    mybitset<256> singleSplitAnalysis_bitset;
    splitSupportingPositionsRecord singleSplitAnalysis_PosSupSplitData;
    std::vector<SplitSupPosEnum> singleSplitAnalysis_DoesPosSupSplit_Ig;
    std::vector<SplitSupPosEnum> singleSplitAnalysis_DoesPosSupSplit_Og;

    /// The index the kernels share, made with the first kernel.
    std::unique_ptr<SupportIndex> tables;
    /// Per worker: the kernel with its scratch status arrays.
    std::vector<std::unique_ptr<CSupportKernel>> kernels;
    std::unique_ptr<CWorkerPool> pool;
    static unsigned numThreads;
};

} // namespace loxa::engine

#endif
