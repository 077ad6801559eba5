#include "engine/command/console.h"

#include <ios>
#include <iostream>

namespace loxa::engine {

namespace {

/// The next character of standard input; a read error (a terminal that has gone away)
/// counts as the end of input, so that the prompt loop ends instead of the program aborting.
int nextInputChar(std::streambuf* in) {
    try {
        return in->sbumpc();
    } catch (const std::ios_base::failure&) {
        return std::char_traits<char>::eof();
    }
}

} // namespace

LineEnd ReadInputLine(std::string& line, std::size_t maxlen) {
    line.clear();
    std::streambuf* in = std::cin.rdbuf();
    for (;;) {
        const int c = nextInputChar(in);
        if (c == std::char_traits<char>::eof()) return LineEnd::eof;
        if (c == '\n' || c == '\r') return LineEnd::newline;
        if (line.size() >= maxlen) return LineEnd::overflow;
        line.push_back(static_cast<char>(c));
    }
}

bool UserQuery(MessageSink& sink, const nexus::NxsString& message, const nexus::NxsString& title,
               int choices) {
    // Nobody answers in batch mode; whoever asks reports what it did instead.
    if (sink.IsBatch()) return choices == enum_uq_ok;
    std::string answer;
    if (choices == enum_uq_ok) {
        sink.Console("\n" + title + "\n  " + message + " (press return to acknowledge) ");
        ReadInputLine(answer, std::string::npos);
        return true;
    }
    for (;;) {
        sink.Console("\n" + title + "\n  " + message + " (y/n) ");
        const LineEnd end = ReadInputLine(answer, std::string::npos);
        if (answer == "y") return true;
        if (answer == "n" || end == LineEnd::eof) return false;
        sink.Console("\nMust answer by typing either y or n and then pressing the Enter key\n\n");
    }
}

} // namespace loxa::engine
