#ifndef LOXA_ENGINE_UTIL_GENERATED_FILE_NAME_H
#define LOXA_ENGINE_UTIL_GENERATED_FILE_NAME_H

#include "nexus/nxsstring.h"

namespace loxa::engine {

/**
 * @brief The first of @p base-1, @p base-2, ... that names no existing file.
 *
 * The number goes after the whole name, extension included: result.txt gives result.txt-1.
 */
nexus::NxsString GeneratedFileName(const nexus::NxsString& base);

} // namespace loxa::engine

#endif
