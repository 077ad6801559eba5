#include "engine/command/console.h"

#include <cstdio>
#include <iostream>

namespace loxa::engine {

LineEnd ReadInputLine(std::string& line, std::size_t maxlen) {
    line.clear();
    std::streambuf* in = std::cin.rdbuf();
    for (;;) {
        const int c = in->sbumpc();
        if (c == std::char_traits<char>::eof()) return LineEnd::eof;
        if (c == '\n' || c == '\r') return LineEnd::newline;
        if (line.size() >= maxlen) return LineEnd::overflow;
        line.push_back(static_cast<char>(c));
    }
}

bool UserQuery(const nexus::NxsString& message, const nexus::NxsString& title, int choices) {
    std::string answer;
    if (choices == enum_uq_ok) {
        std::cerr << '\n' << title << "\n  " << message << " (press return to acknowledge) ";
        ReadInputLine(answer, std::string::npos);
        return true;
    }
    for (;;) {
        std::cerr << '\n' << title << "\n  " << message << " (y/n) ";
        const LineEnd end = ReadInputLine(answer, std::string::npos);
        if (answer == "y") return true;
        if (answer == "n" || end == LineEnd::eof) return false;
        std::cerr << "\nMust answer by typing either y or n and then pressing the Enter key\n\n";
    }
}

} // namespace loxa::engine
