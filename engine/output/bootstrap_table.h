#ifndef LOXA_ENGINE_OUTPUT_BOOTSTRAP_TABLE_H
#define LOXA_ENGINE_OUTPUT_BOOTSTRAP_TABLE_H

/**
 * @file
 * @brief The bootstrap table: each frozen split's original counts with the range of its
 * support over the replicates, and the matrix that compares the splits pairwise.
 */

#include <ostream>

#include "engine/bootstrap/cvorura_bootstrap.h"
#include "engine/core/canalysis.h"
#include "engine/output/split_support_tsv.h"
#include "engine/support/parameters_printmultisplits.h"

namespace loxa::engine {

/// Whether the row of @p entry shows its groups exchanged under @p output_flag: with
/// reverse_if_Og_TotalSup_gt_Ig_TotalSup, when its original outgroup has more support.
bool IsShownReversed(const CVorura_BootstrapOfSplit& entry, unsigned output_flag);

/**
 * @brief Writes one row of the bootstrap table: the split's row of the split support table
 * (with the name @p splits_name, dropped when null, and the groups exchanged when
 * @p reverseIgOg), then the minimum, lower limit, mean, upper limit and maximum over the
 * replicates of its total, outgroup and ingroup support (ingroup and outgroup exchanged when
 * reversed), without a line end.
 */
void PrintBootstrapRow(std::ostream& os, const CVorura_BootstrapOfSplit& entry, unsigned numTaxa,
                       unsigned output_flag, double confidence_limit, bool reverseIgOg,
                       const char* splits_name);

/**
 * @brief Writes the matrix whose entry (i, j) is the number of replicates in which split i
 * has more total support than split j, for every pair of the container's splits.
 *
 * It has n x n entries for n frozen splits, so it is computed and written a block of rows at
 * a time, never held whole; the rows of a block are computed on @p numThreads threads (0: every
 * processor available).
 */
void PrintBootstrapComparisonMatrix(std::ostream& os, const CVorura_Bootstrap& container,
                                    unsigned numThreads = 0);

/**
 * @brief Writes what @p param_pr's output_flag asks for: the parameter header of the
 * container's parameters with the confidence limit, the table of every frozen split, and the
 * comparison matrix (on @p numThreads threads, 0: every processor available).
 */
void printBootstrapValues(std::ostream& os, const CVorura_Bootstrap& container,
                          const parameters_printMultiSplits& param_pr, double confidence_limit,
                          unsigned numThreads = 0);

/**
 * @brief printBootstrapValues() and a line end, or with @p format tsv PrintBootstrapTsv()
 * with the comments of @p source; without split support of @p analysis or without a
 * container, the message why there is nothing to print.
 */
void OutputVorura_BootstrapValues(std::ostream& os, const CAnalysis& analysis,
                                  const CVorura_Bootstrap* container,
                                  const parameters_printMultiSplits& param_pr,
                                  double confidence_limit,
                                  SupportTableFormat format = SupportTableFormat::text,
                                  const TableSource& source = {});

} // namespace loxa::engine

#endif
