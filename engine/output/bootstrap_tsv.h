#ifndef LOXA_ENGINE_OUTPUT_BOOTSTRAP_TSV_H
#define LOXA_ENGINE_OUTPUT_BOOTSTRAP_TSV_H

/**
 * @file
 * @brief The bootstrap table as tab-separated values, for scripts.
 */

#include <ostream>

#include "engine/bootstrap/cvorura_bootstrap.h"
#include "engine/core/canalysis.h"
#include "engine/output/split_support_tsv.h"
#include "engine/support/parameters_printmultisplits.h"

namespace loxa::engine {

/**
 * @brief The bootstrap table of @p container as tab-separated values: the comments of a
 * split support table (with the parameters the splits were evaluated with), how the
 * replicates came about, the confidence limit and how the splits were frozen; then a row per
 * frozen split, in container order, with the columns of WriteSplitTableHeader() and, before
 * the taxa, the minimum, lower limit, mean, upper limit and maximum over the replicates of
 * the total, ingroup and outgroup support (bootstrap_total_min ... bootstrap_outgroup_max),
 * empty without replicates.
 *
 * The groups of a row are exchanged as in the text table (@p param_pr's output_flag); the
 * comparison matrix is left to the text table.
 */
void PrintBootstrapTsv(std::ostream& os, const CAnalysis& analysis,
                       const CVorura_Bootstrap& container,
                       const parameters_printMultiSplits& param_pr, double confidence_limit,
                       const TableSource& source);

} // namespace loxa::engine

#endif
