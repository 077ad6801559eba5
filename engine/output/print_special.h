#ifndef LOXA_ENGINE_OUTPUT_PRINT_SPECIAL_H
#define LOXA_ENGINE_OUTPUT_PRINT_SPECIAL_H

/**
 * @file
 * @brief Selected alignment columns laid out under their position numbers.
 */

#include <ostream>
#include <vector>

#include "engine/core/csequences.h"
#include "engine/core/ctaxa.h"

namespace loxa::engine {

/**
 * @brief Writes one line per taxon of @p taxa_vec: optionally its label, then its symbols at
 * the positions of @p pos_vec.
 *
 * With @p printTaxonLabels the label, cut to @p maxTaxonLabelLength characters, fills a
 * left-aligned column of @p taxonLabelPrintWidth characters (no separating blank when the
 * width is not larger than the cut length). Each cell is written as @p symbolsList[index].
 * The stream's format flags are left as they were.
 */
void PrintSpecial_TaxaSeq(std::ostream& os, const std::vector<unsigned>& taxa_vec,
                          const std::vector<unsigned>& pos_vec, const CTaxa* ptaxa,
                          const CSequences* pseq, const char* symbolsList, bool printTaxonLabels,
                          unsigned taxonLabelPrintWidth, unsigned maxTaxonLabelLength);

/**
 * @brief Writes the original numbers of the positions in @p pos_vec vertically, one text row
 * per decimal digit, each number in the column of its position.
 *
 * Each row starts with "[ " (with @p UseNexusComments, which also closes the row with "]") or
 * a blank, right-aligned in @p taxonLabelPrintWidth characters, so that the digits stand
 * above the symbols written by PrintSpecial_TaxaSeq with the same width. Leading zeros of a
 * number are blank; zeros after the first digit written in a row, to its right, are written.
 * The positions are expected in increasing order; an empty list writes nothing. The stream's
 * format flags are left as they were.
 */
void PrintSpecial_PosNumbers(std::ostream& os, std::vector<unsigned> pos_vec,
                             const CSequences* pseq, unsigned taxonLabelPrintWidth,
                             bool UseNexusComments);

} // namespace loxa::engine

#endif
