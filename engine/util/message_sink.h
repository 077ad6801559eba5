#ifndef LOXA_ENGINE_UTIL_MESSAGE_SINK_H
#define LOXA_ENGINE_UTIL_MESSAGE_SINK_H

/**
 * @file
 * @brief The one way in which the engine reports to the user.
 */

#include <memory>
#include <ostream>
#include <string_view>

#include "engine/util/output_file.h"

namespace loxa::engine {

/**
 * @brief Where everything the engine reports goes: the message channel, the result channel
 * and the log.
 *
 * The interpreter owns the one sink of a program run and hands it by reference to the
 * analysis object and to everything that reports. Messages (progress, warnings, errors,
 * parameter listings) go to the message channel (standard error) and, while a log is open,
 * to the log as well; results (tables, sequences) go to the result channel (standard
 * output) unless a command writes them to a file. No other code writes to the console or to
 * the log.
 *
 * What a program run reports is decided here, which is where throttled progress lines (that
 * never reach the log), a quiet mode and the counting of errors for an exit status belong.
 */
class MessageSink {
public:
    /// A sink that writes messages to @p messages and results to @p results.
    MessageSink(std::ostream& messages, std::ostream& results);
    MessageSink(const MessageSink&) = delete;
    MessageSink& operator=(const MessageSink&) = delete;

    /// Writes @p text, as it is, to the message channel and, while a log is open, to the log.
    void Message(std::string_view text);
    /// Message() of @p text followed by a line end.
    void Line(std::string_view text);
    /// A message that reports an error of a command or of an analysis; goes where Message()
    /// goes.
    void Error(std::string_view text);
    /// Writes @p text to the message channel only: the prompt, questions, and texts that the
    /// log does not keep.
    void Console(std::string_view text);
    /// Writes @p text to the log only, while one is open: the log's copy of what a command
    /// showed on the result channel.
    void ToLog(std::string_view text);
    /// The result channel: tables and sequences that a command writes without an output file.
    std::ostream& Results() { return results; }
    /// Writes what the result channel holds back.
    void Flush();

    /// Makes @p log, an open file, the log; every message is copied to it from now on.
    void OpenLog(std::unique_ptr<OutputFile> log);
    /// Closes the log, if one is open.
    void CloseLog();
    bool IsLogOpen() const { return log != nullptr; }

private:
    /// Writes @p text to the log; a failed write closes the log with an error message.
    void WriteToLog(std::string_view text);

    std::ostream& messages;
    std::ostream& results;
    std::unique_ptr<OutputFile> log;
};

} // namespace loxa::engine

#endif
