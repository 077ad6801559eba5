#ifndef LOXA_ENGINE_COMMAND_CONSOLE_H
#define LOXA_ENGINE_COMMAND_CONSOLE_H

/**
 * @file
 * @brief Reading lines from standard input and asking the user questions.
 */

#include <cstddef>
#include <string>

#include "engine/util/message_sink.h"
#include "nexus/nxsstring.h"

namespace loxa::engine {

/// How a line of standard input ended.
enum class LineEnd {
    newline,  ///< a line feed or carriage return ended it
    overflow, ///< @c maxlen characters were stored and one more arrived (and was dropped)
    eof       ///< end of input; the line holds what came before it
};

/**
 * @brief Reads one line of standard input into @p line, without its line end.
 *
 * At most @p maxlen characters are stored. A line feed or a carriage return ends the line.
 */
LineEnd ReadInputLine(std::string& line, std::size_t maxlen);

/// The answers a question offers, summed.
enum UserQueryEnum { enum_uq_cancel = 1, enum_uq_ok = 2, enum_uq_yes = 4, enum_uq_no = 8 };

/**
 * @brief Asks a question on the message channel of @p sink (not in the log) and reads the
 * answer from standard input.
 *
 * With @c enum_uq_ok alone the user only acknowledges. Otherwise the answer must be "y" or
 * "n"; anything else asks again. End of input answers "n", so nothing asks for ever. In
 * batch mode (the sink's) nothing is asked and the answer is "n" (or the acknowledgement).
 */
bool UserQuery(MessageSink& sink, const nexus::NxsString& message, const nexus::NxsString& title,
               int choices);

} // namespace loxa::engine

#endif
