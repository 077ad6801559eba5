#include "engine/util/message_sink.h"

#include <algorithm>
#include <string>
#include <utility>

namespace loxa::engine {

namespace {

/// A progress line shown in place is cut to this width, so that it never wraps on a
/// terminal of 80 columns (a wrapped line cannot be rewritten with a carriage return).
constexpr std::size_t PROGRESS_WIDTH = 79;

/// The longest line left open (without its line end) that comes back after a progress line.
constexpr std::size_t OPEN_LINE_KEPT = PROGRESS_WIDTH;

} // namespace

MessageSink::MessageSink(std::ostream& param_messages, std::ostream& param_results)
    : messages(param_messages), results(param_results) {}

void MessageSink::Message(std::string_view text) {
    WriteConsole(text);
    WriteToLog(text);
}

void MessageSink::Line(std::string_view text) {
    Message(std::string(text) + '\n');
}

void MessageSink::Error(std::string_view text) {
    ++errors;
    Message(text);
}

void MessageSink::ConsoleError(std::string_view text) {
    ++errors;
    Console(text);
}

void MessageSink::Console(std::string_view text) {
    WriteConsole(text);
}

void MessageSink::ToLog(std::string_view text) {
    WriteToLog(text);
}

void MessageSink::Flush() {
    results.flush();
}

void MessageSink::OpenLog(std::unique_ptr<OutputFile> file) {
    CloseLog();
    log = std::move(file);
}

void MessageSink::CloseLog() {
    if (!log) return;
    const bool closed = log->Close();
    const std::unique_ptr<OutputFile> file = std::move(log);
    if (!closed) ReportLogFailure(*file);
}

bool MessageSink::IsLogFile(const std::string& name) const {
    return log && log->IsFile(name);
}

void MessageSink::ReportLogFailure(const OutputFile& file) {
    ConsoleError("\nError: Could not write to the log file \"" + file.Name() + "\" (" +
                 file.Failure() + "). Logging has stopped.\n");
}

void MessageSink::WriteConsole(std::string_view text) {
    const std::lock_guard lock(consoleMutex);
    ClearProgressLine();
    messages << text;
    messages.flush();
    const std::size_t end = text.rfind('\n');
    if (end == std::string_view::npos)
        openLine += text;
    else
        openLine = text.substr(end + 1);
    // A line too long to come back whole after a progress line is not brought back.
    if (openLine.size() > OPEN_LINE_KEPT) openLine.clear();
}

void MessageSink::WriteToLog(std::string_view text) {
    if (!log) return;
    log->Stream() << text;
    if (log->Flush()) return;
    const std::unique_ptr<OutputFile> file = std::move(log);
    ReportLogFailure(*file);
}

void MessageSink::ShowProgress(const std::string& line) {
    const std::lock_guard lock(consoleMutex);
    if (!consoleIsTerminal) {
        // A line left open (marks growing along it) goes on after the progress line.
        if (!openLine.empty()) messages << '\n';
        messages << line << '\n' << openLine;
    } else {
        // After a line left open, on the same line, when both fit; else over it.
        const bool after = !openLine.empty() && openLine.size() + 2 + line.size() <= PROGRESS_WIDTH;
        const std::string shown = ((after ? openLine + "  " : "") + line).substr(0, PROGRESS_WIDTH);
        // What the line shows now: the progress line before, or the line left open.
        const std::size_t visible = progressShown ? progressShown : openLine.size();
        messages << '\r' << shown;
        // Blanks over what is left of a longer line before.
        if (shown.size() < visible)
            messages << std::string(visible - shown.size(), ' ') << '\r' << shown;
        progressShown = std::max<std::size_t>(shown.size(), 1);
    }
    messages.flush();
}

void MessageSink::EndProgress() {
    const std::lock_guard lock(consoleMutex);
    ClearProgressLine();
    messages.flush();
}

void MessageSink::ClearProgressLine() {
    if (progressShown == 0) return;
    // The line the progress line was shown over comes back, to go on where it was.
    messages << '\r' << std::string(progressShown, ' ') << '\r' << openLine;
    progressShown = 0;
}

} // namespace loxa::engine
