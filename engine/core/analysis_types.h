#ifndef LOXA_ENGINE_CORE_ANALYSIS_TYPES_H
#define LOXA_ENGINE_CORE_ANALYSIS_TYPES_H

/**
 * @file
 * @brief The cell type of the recoded alignment and the data type of an alignment.
 */

#include "nexus/nxscharactersblock.h"

namespace loxa::engine {

/**
 * @brief Symbol index of one cell of the recoded alignment.
 *
 * An index into the analysis' symbol list: the real characters first, then the gap (when it
 * is a state of its own), then the missing-data symbol.
 */
using chartype = unsigned char;

/// Data type of an alignment: the characters block's data types.
using DataTypesEnum = nexus::NxsCharactersBlock::DataTypesEnum;

} // namespace loxa::engine

#endif
