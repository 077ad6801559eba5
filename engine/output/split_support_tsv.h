#ifndef LOXA_ENGINE_OUTPUT_SPLIT_SUPPORT_TSV_H
#define LOXA_ENGINE_OUTPUT_SPLIT_SUPPORT_TSV_H

/**
 * @file
 * @brief The split support tables as tab-separated values, for scripts.
 *
 * Beside the fixed layout that the front-end reads (split_support_table.h), every table of
 * split support can be written for R, Python and spreadsheets: comment lines that say how
 * the numbers came about, a header row and one row per split, with the columns of
 * WriteSplitTableHeader().
 */

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/canalysis.h"
#include "engine/output/tsv_writer.h"
#include "engine/support/parameters_printmultisplits.h"
#include "engine/support/split_supporting_positions_record.h"

namespace loxa::engine {

/// How a table of split support is written: the fixed layout, or tab-separated values.
enum class SupportTableFormat { text, tsv };

/// Where the numbers of a table come from, for the comment lines that let it be reproduced.
struct TableSource {
    /// The file the alignment was read from.
    std::string inputFile;
    /// The original numbers of the excluded characters, as ranges ("1-10 333"); empty: none.
    std::string excludedCharacters;
    /// The labels of the deleted taxa, separated by blanks; empty: none.
    std::string deletedTaxa;
};

/**
 * @brief The comment lines that begin a table of split support: the program and its version
 * with what the table holds (@p table), the input file, the excluded characters, the deleted
 * taxa, the global and split-support parameters of @p analysis, and the taxa in the order of
 * the split column.
 */
void WriteSplitTableComments(TsvWriter& tsv, const CAnalysis& analysis, const TableSource& source,
                             std::string_view table);
/// The same comments with the parameters @p parameters and @p voruraParameters, those the
/// numbers were computed with, in place of the current ones of @p analysis.
void WriteSplitTableComments(TsvWriter& tsv, const CAnalysis& analysis, const TableSource& source,
                             std::string_view table, const CAnalysis_Parameters& parameters,
                             const CVorura_Parameters& voruraParameters);

/// The comment lines that say how the splits of a table were chosen and ordered
/// (@p param_pr's sort_flag, nbest and minTaxaInIgOrOg), how its ingroup is chosen (its
/// output_flag) and what the occurrence column means.
void WriteSplitSelectionComments(TsvWriter& tsv, const parameters_printMultiSplits& param_pr);

/**
 * @brief The header of a table of splits. Its columns: number; split (the taxa in row order,
 * 1 for the ingroup and 0 for the outgroup, after the letter s, which keeps the column text);
 * occurrence (o, a or s); total_support; for the ingroup and then the outgroup the support,
 * the binary, the noisy-outgroup and the noisy in- and outgroup positions; and the labels of
 * the ingroup and of the outgroup taxa, separated by blanks. The columns @p more of a table
 * that tells more about each split come before the two columns of taxa.
 */
void WriteSplitTableHeader(TsvWriter& tsv, const std::vector<std::string>& more = {});

/// The row of split @p number; with @p reversed the groups are shown exchanged. @p more
/// writes the fields of the columns that WriteSplitTableHeader() was given.
void WriteSplitRow(TsvWriter& tsv, unsigned number, const splitSupportingPositionsRecord& record,
                   const CTaxa& taxa, bool reversed,
                   const std::function<void(TsvWriter&)>& more = {});

/**
 * @brief The split support table of @p records (sorted already) as tab-separated values:
 * the comments, also how the splits are sorted, how the ingroup is chosen and which splits
 * are shown, then a row per split shown, as in the fixed layout (ForEachPrintedSplit()).
 */
void PrintSplitSupportTsv(std::ostream& os, const CAnalysis& analysis,
                          const std::vector<splitSupportingPositionsRecord*>& records,
                          const parameters_printMultiSplits& param_pr, const TableSource& source);

/// The result of a single-split analysis as tab-separated values: the comments and the row
/// of the split, its ingroup as given.
void PrintSingleSplitTsv(std::ostream& os, const CAnalysis& analysis,
                         const splitSupportingPositionsRecord& record, const TableSource& source);

} // namespace loxa::engine

#endif
