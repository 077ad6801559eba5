#ifndef LOXA_ENGINE_COMMAND_SUGGESTIONS_H
#define LOXA_ENGINE_COMMAND_SUGGESTIONS_H

/**
 * @file
 * @brief What a word that names no command, option or value could have meant, for the
 * messages that refuse it.
 */

#include <string>
#include <string_view>
#include <vector>

namespace loxa::engine {

/**
 * @brief The keywords of @p keywords, in their order, that @p word could stand for, without
 * regard to case: those it begins (a word too short to be accepted, such as "ex" for EXEcute,
 * EXSet and EXClude), else those it misspells by a letter or two (the nearest only).
 */
std::vector<std::string> Candidates(std::string_view word,
                                    const std::vector<std::string>& keywords);

/// @p words joined as "A", "A or B", "A, B or C" (with @p conjunction in place of "or").
std::string Alternatives(const std::vector<std::string>& words, const char* conjunction = "or");

/**
 * @brief The sentence that follows a refusal of @p word among @p keywords: "\"ex\" could be
 * EXEcute, EXSet or EXClude." when it could stand for some, else "@p listing A, B and C."
 */
std::string SuggestionSentence(std::string_view word, const std::vector<std::string>& keywords,
                               const char* listing);

} // namespace loxa::engine

#endif
