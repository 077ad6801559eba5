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

/// Writes a line of 77 asterisks, @p title, and a second line of 77 asterisks.
void PrintAsteriskBanner(std::ostream& os, const char* title);

/**
 * @brief Writes the split support table and the numbered taxon list of @p records, in
 * their order, as far as @p param_pr's output_flag asks for them.
 *
 * Both walk the records with the same rule: at most nbest splits, only those whose ingroup
 * and outgroup both have at least minTaxaInIgOrOg of the @p taxa, numbered from 1 (skipped
 * splits take no number), each shown with its groups exchanged when the outgroup has more
 * support and reverse_if_Og_TotalSup_gt_Ig_TotalSup is set. The table ends with an empty
 * line; the list does not.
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
    sequencesInterleaved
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
