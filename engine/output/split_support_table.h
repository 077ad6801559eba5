#ifndef LOXA_ENGINE_OUTPUT_SPLIT_SUPPORT_TABLE_H
#define LOXA_ENGINE_OUTPUT_SPLIT_SUPPORT_TABLE_H

/**
 * @file
 * @brief The text of the split support table, its taxon list and the single-split views.
 *
 * The front-end reads the table from the files the engine writes, so every literal, width
 * and line break here is part of a file format. The functions take the records, labels and
 * alignment they print, not the analysis, so that their layout can be checked on
 * hand-made records.
 */

#include <ostream>
#include <vector>

#include "engine/core/csequences.h"
#include "engine/core/ctaxa.h"
#include "engine/support/parameters_printmultisplits.h"
#include "engine/support/split_supporting_positions_record.h"

namespace loxa::engine {

/**
 * @brief Calls @p f(number, record, reversed) for every split the table of @p records shows,
 * in their order.
 *
 * Stops after nbest splits; splits with fewer than minTaxaInIgOrOg of the @p numTaxa taxa on
 * a side are skipped without taking a number; a split is shown reversed (its groups
 * exchanged) when its outgroup has more support and reverse_if_Og_TotalSup_gt_Ig_TotalSup is
 * set.
 */
template <class F>
void ForEachPrintedSplit(const std::vector<splitSupportingPositionsRecord*>& records,
                         unsigned numTaxa, const parameters_printMultiSplits& param_pr, F&& f) {
    const bool mayReverse = param_pr.output_flag & reverse_if_Og_TotalSup_gt_Ig_TotalSup;
    unsigned number = 0;
    for (const splitSupportingPositionsRecord* rec : records) {
        if (number >= param_pr.nbest) break;
        const unsigned inIg = rec->taxaInIg();
        if (inIg < param_pr.minTaxaInIgOrOg || numTaxa - inIg < param_pr.minTaxaInIgOrOg) continue;
        ++number;
        f(number, *rec, mayReverse && rec->getOgSupport() > rec->getIgSupport());
    }
}

/// Writes a line of 77 asterisks, @p title, and a second line of 77 asterisks.
void PrintAsteriskBanner(std::ostream& os, const char* title);

/**
 * @brief Writes the split support table and the numbered taxon list of @p records, in
 * their order, as far as @p param_pr's output_flag asks for them.
 *
 * Both walk the records as ForEachPrintedSplit() does. The table ends with an empty line;
 * the list does not.
 */
void PrintSplitSupportTableAndTaxaList(std::ostream& os,
                                       const std::vector<splitSupportingPositionsRecord*>& records,
                                       const CTaxa& taxa,
                                       const parameters_printMultiSplits& param_pr);

/// The views of a single-split analysis.
enum class SingleSplitView {
    /// The taxa of both sides, the counts and the supporting positions.
    summary,
    /// The columns of the positions that support the ingroup, in one block.
    sequences,
    /// The same columns in blocks of 50.
    sequencesInterleaved,
    /// The counts as the row of a tab-separated table (split_support_tsv.h).
    tsv
};

/**
 * @brief Writes the result of a single-split analysis in the view @p view.
 *
 * @p status_Ig and @p status_Og hold the status of each of @p seq's positions for the
 * ingroup and the outgroup of @p record's split; withdrawn positions are not listed.
 * @p symbolsList gives the character of each symbol index.
 */
void PrintSingleSplitAnalysis(std::ostream& os, const splitSupportingPositionsRecord& record,
                              const SplitSupPosEnum* status_Ig, const SplitSupPosEnum* status_Og,
                              const CTaxa& taxa, const CSequences& seq, const char* symbolsList,
                              SingleSplitView view);

} // namespace loxa::engine

#endif
