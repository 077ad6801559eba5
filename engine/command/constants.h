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

} // namespace loxa::engine

#endif
