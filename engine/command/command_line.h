#ifndef LOXA_ENGINE_COMMAND_COMMAND_LINE_H
#define LOXA_ENGINE_COMMAND_COMMAND_LINE_H

/**
 * @file
 * @brief The command line of the engine: its flags and the start file.
 */

#include <optional>
#include <string>
#include <vector>

namespace loxa::engine {

/// What the command line asks for.
struct CommandLine {
    enum class Action {
        /// Run the interpreter.
        run,
        /// Show the usage and end.
        help,
        /// Show the version and end.
        version,
        /// A flag that is not known: end with the usage error in @c error.
        badFlag,
        /// More than one file name.
        tooManyFiles
    };
    Action action = Action::run;
    /// -q, --quiet: no banner and no progress.
    bool quiet = false;
    /// -b, --batch: never wait for an answer.
    bool batch = false;
    /// -t N, --threads N (or --threads=N): the threads of the analyses; 0, the default, takes
    /// every processor the process may run on.
    unsigned threads = 0;
    /// The start file, when one is given.
    std::optional<std::string> file;
    /// For Action::badFlag: what to tell.
    std::string error;
};

/**
 * @brief Reads the arguments after the program name. Flags may come before or after the
 * file name; "--" ends the flags, so that a file name after it may begin with "-". The first
 * of --help and --version wins over everything after it, except a bad flag before it.
 */
CommandLine ParseCommandLine(const std::vector<std::string>& args);

/// What --help shows: the usage, the flags, the exit status, the commands and the guide.
std::string UsageText();

/// What --version shows.
std::string VersionText();

} // namespace loxa::engine

#endif
