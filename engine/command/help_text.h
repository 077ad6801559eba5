#ifndef LOXA_ENGINE_COMMAND_HELP_TEXT_H
#define LOXA_ENGINE_COMMAND_HELP_TEXT_H

/**
 * @file
 * @brief The help texts, made from the command table and the option tables that the
 * interpreter parses with, so that help and parser cannot disagree.
 */

#include <string>
#include <vector>

#include "engine/command/option_table.h"

namespace loxa::engine {

/// What help tells about a command: a row of the command table.
struct CommandDescription {
    /// The stored keyword; its capitals are the shortest form accepted.
    const char* keyword;
    /// What the command does, in one line.
    const char* purpose;
    /// What follows the keyword other than options ("CHARACTERS [/ only]"); null for none.
    const char* arguments;
    /// The options of the command; null for a command without options.
    std::vector<OptionInfo> (*options)();
};

/// The list of @p commands, one line each with its purpose.
std::string CommandListText(const std::vector<CommandDescription>& commands);

/// The help of one command: its purpose, how it is written, and every option with its values
/// and default.
std::string CommandHelpText(const CommandDescription& command);

/// Where the user guide is: the installed one beside the program, else the one of the source
/// tree the program was built from, else where it is in the distribution.
std::string UserGuidePath();

} // namespace loxa::engine

#endif
