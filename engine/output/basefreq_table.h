#ifndef LOXA_ENGINE_OUTPUT_BASEFREQ_TABLE_H
#define LOXA_ENGINE_OUTPUT_BASEFREQ_TABLE_H

/**
 * @file
 * @brief The base-frequency table of an analysis.
 */

#include <ostream>

#include "engine/core/canalysis.h"

namespace loxa::engine {

/// The forms of the base-frequency table.
enum class BasefreqTable {
    /// The count of each real character, their total, and the count of the gap and missing
    /// symbols.
    absolute,
    /// The relative frequency of each real character and, for nucleotides, the sums A+T and
    /// C+G.
    relative,
    /// The relative frequency of index 0 plus index 3 (A+T).
    relativeAT,
    /// The relative frequency of index 1 plus index 2 (C+G).
    relativeCG
};

/**
 * @brief Whether OutputBasefrequencies() can write @p table for @p analysis: the base
 * frequencies must exist, and the sums of @p table relativeAT or relativeCG need nucleotide
 * data. Prints why not.
 */
bool CanOutputBasefrequencies(const CAnalysis& analysis, BasefreqTable table);

/**
 * @brief Writes the base-frequency table: a header line and one line per taxon, in a first
 * column as wide as the longest label and a blank, then columns of 10 characters; relative
 * values have six decimals. Writes nothing when CanOutputBasefrequencies() is false.
 */
void OutputBasefrequencies(std::ostream& os, const CAnalysis& analysis, BasefreqTable table);

} // namespace loxa::engine

#endif
