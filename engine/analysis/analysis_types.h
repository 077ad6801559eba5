#ifndef LOXA_ENGINE_ANALYSIS_ANALYSIS_TYPES_H
#define LOXA_ENGINE_ANALYSIS_ANALYSIS_TYPES_H

/**
 * @file
 * @brief The cell type of the recoded alignment and the data type of an alignment.
 */

namespace loxa::engine {

/**
 * @brief Symbol index of one cell of the recoded alignment.
 *
 * An index into the analysis' symbol list: the real characters first, then the gap (when it
 * is a state of its own), then the missing-data symbol.
 */
using chartype = unsigned char;

/// Data type of an alignment, numbered as the characters block numbers its data types.
enum class DataTypesEnum {
    standard = 1,
    dna = 2,
    rna = 3,
    nucleotide = 4,
    protein = 5,
    continuous = 6
};

} // namespace loxa::engine

#endif
