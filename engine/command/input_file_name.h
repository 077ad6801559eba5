#ifndef LOXA_ENGINE_COMMAND_INPUT_FILE_NAME_H
#define LOXA_ENGINE_COMMAND_INPUT_FILE_NAME_H

/**
 * @file
 * @brief The name of a file that a command reads, as the user meant it.
 */

#include <optional>
#include <string>

namespace loxa::engine {

/**
 * @brief The file to read for the name @p typed, read with its underscores kept.
 *
 * In a NEXUS word an unquoted "_" stands for a blank, but file names such as
 * "clustalo_primates.aln" are common: the name is used as typed when such a file exists,
 * else with the underscores of the file's own name as blanks, else with every underscore as
 * a blank, whichever exists first. None when none does.
 */
std::optional<std::string> ExistingInputFile(const std::string& typed);

/// The report of a file to read that does not exist, naming it as typed and saying how a
/// name with blanks or punctuation is written.
std::string MissingInputFileMessage(const std::string& typed);

} // namespace loxa::engine

#endif
