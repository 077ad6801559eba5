#ifndef LOXA_ENGINE_UTIL_FILE_EXISTS_H
#define LOXA_ENGINE_UTIL_FILE_EXISTS_H

/**
 * @file
 * @brief Whether a file exists.
 */

namespace loxa::engine {

/**
 * @brief True when something exists under @p name, readable or not.
 *
 * Overwrite questions and generated names rely on this: an existing file that cannot be
 * read must never be treated as absent.
 */
bool FileExists(const char* name);

} // namespace loxa::engine

#endif
