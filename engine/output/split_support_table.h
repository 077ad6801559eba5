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
 * @brief Writes the column titles of the split support table for the columns @p output_flag
 * shows (number, split, origin) and the count columns, without a line end; the split column is
 * as wide as a split of @p numTaxa taxa, and at least 6.
 */
void PrintSplitSupportTitle(std::ostream& os, unsigned output_flag, unsigned numTaxa);

/// Writes a line of 77 asterisks, @p title, and a second line of 77 asterisks.
void PrintAsteriskBanner(std::ostream& os, const char* title);

/**
 * @brief Writes the split support table and the numbered taxon list of @p records, in
 * their order, as far as @p param_pr's output_flag asks for them.
 *
 * Both walk the records as ForEachPrintedSplit() does. The table ends with an empty line;
 * the list does not. Large tables are formatted on @p numThreads threads (0: every
 * processor the run may use); the output does not depend on them.
 */
void PrintSplitSupportTableAndTaxaList(std::ostream& os,
                                       const std::vector<splitSupportingPositionsRecord*>& records,
                                       const CTaxa& taxa,
                                       const parameters_printMultiSplits& param_pr,
                                       unsigned numThreads = 1);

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
