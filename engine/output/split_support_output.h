#ifndef LOXA_ENGINE_OUTPUT_SPLIT_SUPPORT_OUTPUT_H
#define LOXA_ENGINE_OUTPUT_SPLIT_SUPPORT_OUTPUT_H

/**
 * @file
 * @brief The printed results of the split support of an analysis: the split support table
 * with its parameter header, and the views of the last single-split analysis.
 */

#include <ostream>

#include "engine/core/canalysis.h"
#include "engine/output/split_support_table.h"
#include "engine/output/split_support_tsv.h"
#include "engine/support/parameters_printmultisplits.h"

namespace loxa::engine {

/// The sentence that says how the table of @p sort_flag is sorted; empty for unknown flags.
const char* getSortSpecificationString(unsigned sort_flag);

/**
 * @brief The parameter header of the split support table: the global and split-support
 * parameters of @p analysis, how the ingroup is chosen, how the splits are sorted and, with
 * print_split_occurrence, what the origin column means.
 */
void printCurrentParameterValues(std::ostream& os, const CAnalysis& analysis,
                                 const parameters_printMultiSplits& param_pr);

/**
 * @brief The last single-split analysis in the view @p view, then a line end (the table of
 * the tsv view, whose comments name @p source, has none); without split support or without
 * a result the message why there is none.
 */
void OutputVorura_SingleSplitSupPos(std::ostream& os, const CAnalysis& analysis,
                                    SingleSplitView view, const TableSource& source = {});

/**
 * @brief The split support table of the last multi-split analysis in @p format: the fixed
 * layout, then a line end, or tab-separated values whose comments name @p source; without
 * split support or without results the message why there is none.
 *
 * The records are sorted as @p param_pr asks and keep that order.
 */
void OutputVorura_MultiSplitsSupPos(std::ostream& os, CAnalysis& analysis,
                                    const parameters_printMultiSplits& param_pr,
                                    SupportTableFormat format = SupportTableFormat::text,
                                    const TableSource& source = {});

} // namespace loxa::engine

#endif
