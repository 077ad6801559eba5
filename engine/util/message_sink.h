#ifndef LOXA_ENGINE_UTIL_MESSAGE_SINK_H
#define LOXA_ENGINE_UTIL_MESSAGE_SINK_H

/**
 * @file
 * @brief The one way in which the engine reports to the user.
 */

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/util/output_file.h"
#include "engine/util/progress.h"

namespace loxa::engine {

/**
 * @brief Where everything the engine reports goes: the message channel, the result channel
 * and the log.
 *
 * The interpreter owns the one sink of a program run and hands it by reference to the
 * analysis object and to everything that reports. Messages (warnings, errors, parameter
 * listings) go to the message channel (standard error) and, while a log is open, to the log
 * as well; results (tables, sequences) go to the result channel (standard output) unless a
 * command writes them to a file. No other code writes to the console or to the log.
 *
 * The sink also holds how the program run reports: whether the message channel is a
 * terminal (progress lines are then rewritten in place), whether the run is quiet (no
 * progress), whether it runs in batch mode (no question is ever asked), and how many errors
 * it has reported, from which the exit status is made.
 */
class MessageSink {
public:
    using Clock = std::chrono::steady_clock;

    /// A sink that writes messages to @p messages and results to @p results.
    MessageSink(std::ostream& messages, std::ostream& results);
    MessageSink(const MessageSink&) = delete;
    MessageSink& operator=(const MessageSink&) = delete;

    /// Writes @p text, as it is, to the message channel and, while a log is open, to the log.
    void Message(std::string_view text);
    /// Message() of @p text followed by a line end.
    void Line(std::string_view text);
    /// A message that reports an error of a command or of an analysis: goes where Message()
    /// goes, and counts for the exit status.
    void Error(std::string_view text);
    /// An error that the log does not keep: goes where Console() goes, and counts.
    void ConsoleError(std::string_view text);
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
    /// Closes the log, if one is open; a failure to write its end is reported.
    void CloseLog();
    bool IsLogOpen() const { return log != nullptr; }
    /// Whether @p name is the open log file, reached by whatever path.
    bool IsLogFile(const std::string& name) const;

    /// The errors reported so far (Error() and ConsoleError()).
    unsigned ErrorCount() const { return errors; }

    /// Whether the message channel is a terminal, where progress is rewritten in place.
    void SetConsoleIsTerminal(bool terminal) { consoleIsTerminal = terminal; }
    /// A quiet run shows no progress.
    void SetQuiet(bool param_quiet) { quiet = param_quiet; }
    bool IsQuiet() const { return quiet; }
    /// In batch mode nobody answers: questions are not asked, and whoever would ask reports
    /// an error instead.
    void SetBatch(bool param_batch) { batch = param_batch; }
    bool IsBatch() const { return batch; }

    /**
     * @brief The progress report of work named @p label with @p total units (0: not known);
     * see progress.h. A quiet sink gives one that reports nothing.
     */
    Progress StartProgress(std::string label, std::uint64_t total);
    /// The clock of the progress reports; tests set one of their own.
    void SetClock(std::function<Clock::time_point()> clock) { now = std::move(clock); }

private:
    friend class Progress;

    /// Writes @p text to the message channel, after clearing a progress line shown in place.
    void WriteConsole(std::string_view text);
    /// Writes @p text to the log; a failed write closes the log with an error message.
    void WriteToLog(std::string_view text);
    /// Reports that writing @p file, the log, failed and that logging has stopped.
    void ReportLogFailure(const OutputFile& file);
    /// Shows the progress line @p line: in place at a terminal (after a line left open when
    /// both fit), else as a line of its own.
    void ShowProgress(const std::string& line);
    /// Clears the progress line shown in place, if any.
    void EndProgress();
    /// Clears the line shown in place; the caller holds consoleMutex.
    void ClearProgressLine();

    std::ostream& messages;
    std::ostream& results;
    std::unique_ptr<OutputFile> log;
    unsigned errors = 0;
    bool consoleIsTerminal = false;
    bool quiet = false;
    bool batch = false;
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    /// Guards the message channel, which progress reaches from worker threads too.
    std::mutex consoleMutex;
    /// The length of the progress line shown in place at the terminal; 0 when none is.
    std::size_t progressShown = 0;
    /// What the message channel shows after its last line end: a progress line is shown
    /// after it (at a terminal) or below it, and it comes back after.
    std::string openLine;
};

} // namespace loxa::engine

#endif
