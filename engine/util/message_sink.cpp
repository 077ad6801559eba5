#include "engine/util/message_sink.h"

#include <string>
#include <utility>

namespace loxa::engine {

namespace {

/// A progress line shown in place is cut to this width, so that it never wraps on a
/// terminal of 80 columns (a wrapped line cannot be rewritten with a carriage return).
constexpr std::size_t PROGRESS_WIDTH = 79;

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
    if (log) log->Close();
    log.reset();
}

void MessageSink::WriteConsole(std::string_view text) {
    const std::lock_guard lock(consoleMutex);
    ClearProgressLine();
    messages << text;
    messages.flush();
}

void MessageSink::WriteToLog(std::string_view text) {
    if (!log) return;
    log->Stream() << text;
    if (log->Flush()) return;
    const std::string name = log->Name();
    log.reset();
    ConsoleError("\nError: Could not write to the log file \"" + name +
                 "\". Logging has stopped.\n");
}

void MessageSink::ShowProgress(const std::string& line) {
    const std::lock_guard lock(consoleMutex);
    if (!consoleIsTerminal) {
        messages << line << '\n';
    } else {
        const std::string shown = line.substr(0, PROGRESS_WIDTH);
        messages << '\r' << shown;
        // Blanks over what is left of a longer line before.
        if (shown.size() < progressShown)
            messages << std::string(progressShown - shown.size(), ' ') << '\r' << shown;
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
    messages << '\r' << std::string(progressShown, ' ') << '\r';
    progressShown = 0;
}

} // namespace loxa::engine
