#ifndef LOXA_TESTS_FUZZ_INTERPRETER_RUN_H
#define LOXA_TESTS_FUZZ_INTERPRETER_RUN_H

/**
 * @file
 * @brief A program run of the interpreter inside the fuzz target's process.
 */

#include <string>

namespace loxa::fuzz {

/// Whether questions are answered from the typed lines or, as in a batch run, not asked.
enum class Questions { answered, notAsked };

/**
 * @brief Runs a fresh interpreter on @p typed, as the prompt of a program run reads it from
 * standard input; "quit" follows it. Both channels are discarded, unless LOXA_FUZZ_ECHO=1 is
 * set, which shows them (to see what an input does).
 */
void RunInterpreter(const std::string& typed, Questions questions);

} // namespace loxa::fuzz

#endif
