#ifndef LOXA_ENGINE_COMMAND_IMPORT_HINT_H
#define LOXA_ENGINE_COMMAND_IMPORT_HINT_H

/**
 * @file
 * @brief What to tell a user who gave EXEcute an alignment in a format that IMPort reads.
 */

#include <istream>
#include <string>

namespace loxa::engine {

/**
 * @brief The IMPort format word ("fasta", "phylip" or "clustal") of the text @p in starts
 * with, judged from its first line; empty when that line starts no such alignment (or a
 * NEXUS file).
 */
std::string ImportFormatOf(std::istream& in);

/**
 * @brief The line that says how to read the file @p name when it is a regular file holding
 * an alignment that IMPort reads; empty otherwise.
 */
std::string ImportHint(const std::string& name);

} // namespace loxa::engine

#endif
