#ifndef LOXA_ENGINE_COMMAND_CONSTANTS_H
#define LOXA_ENGINE_COMMAND_CONSTANTS_H

/**
 * @file
 * @brief Program-wide constants of the engine.
 */

namespace loxa::engine {

/// Longest command line in characters; longer lines are cut and the rest read as the next line.
inline constexpr unsigned COMMAND_MAXLEN = 16000;
inline constexpr const char* PROMPT = "LOXA> ";
/// The NEXUS block name of the interpreter.
inline constexpr const char* BLOCKID = "LOXA";
inline constexpr const char* PROGRAMNAME = "LOXA";

/// The exit status of a run without errors (an interactive session's errors do not count).
inline constexpr int EXIT_CLEAN = 0;
/// The exit status of a run in which a command of a script or of standard input failed.
inline constexpr int EXIT_ERRORS = 1;
/// The exit status of a run that could not start: a bad command line or no start file.
inline constexpr int EXIT_NOT_STARTED = 2;

} // namespace loxa::engine

#endif
