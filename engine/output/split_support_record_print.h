#ifndef LOXA_ENGINE_OUTPUT_SPLIT_SUPPORT_RECORD_PRINT_H
#define LOXA_ENGINE_OUTPUT_SPLIT_SUPPORT_RECORD_PRINT_H

/**
 * @file
 * @brief The support counts of one split as a row of the split support table or in long form.
 */

#include <ostream>

#include "engine/support/parameters_printmultisplits.h"
#include "engine/support/split_supporting_positions_record.h"

namespace loxa::engine {

/// The bit of the record flag that asks for the long form, one labelled line per count.
inline constexpr unsigned print_long_form = 1;

/**
 * @brief Writes @p record, a split of @p numTaxa taxa, as a table row or, with
 * print_long_form in @p flag, in long form.
 *
 * The bits print_bitset, print_split_numbers and print_split_occurrence of @p flag: the split
 * (one character per taxon), the name (@p splits_name; dropped when null) and the origin. With
 * @p reverseIgOg the groups are shown exchanged.
 */
void PrintSplitSupportRecord(std::ostream& os, const splitSupportingPositionsRecord& record,
                             unsigned numTaxa, unsigned flag, bool reverseIgOg,
                             const char* splits_name);

} // namespace loxa::engine

#endif
