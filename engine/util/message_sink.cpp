#include "engine/util/message_sink.h"

#include <string>
#include <utility>

namespace loxa::engine {

MessageSink::MessageSink(std::ostream& param_messages, std::ostream& param_results)
    : messages(param_messages), results(param_results) {}

void MessageSink::Message(std::string_view text) {
    messages << text;
    messages.flush();
    WriteToLog(text);
}

void MessageSink::Line(std::string_view text) {
    Message(std::string(text) + '\n');
}

void MessageSink::Error(std::string_view text) {
    Message(text);
}

void MessageSink::Console(std::string_view text) {
    messages << text;
    messages.flush();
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

void MessageSink::WriteToLog(std::string_view text) {
    if (!log) return;
    log->Stream() << text;
    if (log->Flush()) return;
    const std::string name = log->Name();
    log.reset();
    Console("\nError: Could not write to the log file \"" + name + "\". Logging has stopped.\n");
}

} // namespace loxa::engine
