#ifndef LOXA_ENGINE_OUTPUT_SPLIT_SUPPORT_ROWS_H
#define LOXA_ENGINE_OUTPUT_SPLIT_SUPPORT_ROWS_H

/**
 * @file
 * @brief The rows of the split support table and of its taxon list, formatted into a
 * buffer: tables of millions of splits are written at the speed of the file.
 */

#include <string>

#include "engine/output/taxa_list_labels.h"
#include "engine/support/split_supporting_positions_record.h"

namespace loxa::engine {

/**
 * @brief Appends the table row of @p rec, a split of @p numTaxa taxa, to @p out (no end of
 * line).
 *
 * Bits 2, 4 and 8 of @p flag: the split (one character per taxon), the name (@p name,
 * right-aligned in 5 characters; dropped when null) and the origin; then the total in 10
 * characters and the eight side counts in 18 each. With @p reversed the groups are shown
 * exchanged.
 */
void AppendSupportRow(std::string& out, const splitSupportingPositionsRecord& rec, unsigned numTaxa,
                      unsigned flag, bool reversed, const char* name);

/**
 * @brief Appends the taxon-list line of split number @p number: the number left-aligned in
 * @p numberWidth characters, then "(" the labels of the shown ingroup joined by ",", "), ("
 * those of the shown outgroup, ")" and an end of line.
 *
 * @p labels holds the label of each taxon in row order; with @p reversed the outgroup of
 * @p split is shown first.
 */
void AppendTaxaListLine(std::string& out, unsigned number, unsigned numberWidth,
                        const TaxonSet& split, const TaxaListLabels& labels, bool reversed);

} // namespace loxa::engine

#endif
