#ifndef LOXA_ENGINE_ANALYSIS_CVORURA_H
#define LOXA_ENGINE_ANALYSIS_CVORURA_H

/**
 * @file
 * @brief The split-support analysis of one analysis object.
 */

#include <ostream>
#include <vector>

#include "engine/analysis/cvorura_parameters.h"
#include "engine/analysis/mybitset.h"
#include "engine/analysis/parameters_evolvesearch.h"
#include "engine/analysis/parameters_printmultisplits.h"
#include "engine/analysis/split_supporting_positions_record.h"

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

private:
    CAnalysis* pana;
    CSequences* pseq;
    CSplits* pspl;
    unsigned numDistCharacters;
};

} // namespace loxa::engine

#endif
