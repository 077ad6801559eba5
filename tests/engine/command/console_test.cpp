#include "engine/command/console.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "tests/engine/util/string_sink.h"

namespace loxa::engine {
namespace {

/// Puts @p buf under standard input for one scope.
class StdinFrom {
public:
    explicit StdinFrom(std::streambuf* buf) : old_(std::cin.rdbuf(buf)) {}
    ~StdinFrom() { std::cin.rdbuf(old_); }

private:
    std::streambuf* old_;
};

/// Reads lines of @p input until its end; each as "text|how it ended".
std::vector<std::string> lines(const std::string& input, std::size_t maxlen) {
    std::istringstream in(input);
    StdinFrom redirect(in.rdbuf());
    std::vector<std::string> out;
    for (;;) {
        std::string line;
        const LineEnd end = ReadInputLine(line, maxlen);
        out.push_back(line + (end == LineEnd::newline    ? "|nl"
                              : end == LineEnd::overflow ? "|overflow"
                                                         : "|eof"));
        if (end == LineEnd::eof) return out;
    }
}

TEST(ReadInputLine, LineEndsOverflowAndEndOfInput) {
    using V = std::vector<std::string>;
    EXPECT_EQ(lines("", 10), (V{"|eof"}));
    EXPECT_EQ(lines("log\nquit", 10), (V{"log|nl", "quit|eof"}));
    // A carriage return ends a line of its own: CR LF gives an empty line after it.
    EXPECT_EQ(lines("a\rb\r\nc\n", 10), (V{"a|nl", "b|nl", "|nl", "c|nl", "|eof"}));
    // The character that does not fit is dropped; the rest of the line comes next.
    EXPECT_EQ(lines("abcdefgh\n", 3), (V{"abc|overflow", "efg|overflow", "|nl", "|eof"}));
    EXPECT_EQ(lines("abc\n", 3), (V{"abc|nl", "|eof"}));
    // Every byte but a line end is kept, NUL and non-ASCII bytes included.
    EXPECT_EQ(lines(std::string("a\0\xff", 3), 10), (V{std::string("a\0\xff|eof", 7)}));
}

/// A stream buffer whose reads fail the way a file buffer's do when the system refuses.
class FailingBuf : public std::streambuf {
protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }
};

TEST(ReadInputLine, ReadErrorIsTheEndOfInput) {
    FailingBuf failing;
    StdinFrom redirect(&failing);
    std::string line = "old";
    EXPECT_EQ(ReadInputLine(line, 10), LineEnd::eof);
    EXPECT_EQ(line, "");
}

/// Asks @p choices with @p answers on standard input; returns the answer and the text shown.
std::pair<bool, std::string> ask(int choices, const std::string& answers) {
    std::istringstream in(answers);
    StdinFrom redirect(in.rdbuf());
    StringSink out;
    const bool answer =
        UserQuery(out.sink, "Ok to replace?", "File specified already exists", choices);
    return {answer, out.Messages()};
}

TEST(UserQuery, YesNoAsksUntilAnswered) {
    const std::string question = "\nFile specified already exists\n  Ok to replace? (y/n) ";
    const std::string again =
        "\nMust answer by typing either y or n and then pressing the Enter key\n\n";
    EXPECT_EQ(ask(enum_uq_yes + enum_uq_no, "y\n"), std::make_pair(true, question));
    EXPECT_EQ(ask(enum_uq_yes + enum_uq_no, "n\n"), std::make_pair(false, question));
    // Only a lower-case letter alone on its line is an answer.
    EXPECT_EQ(
        ask(enum_uq_yes + enum_uq_no, "Y\nyes\n y\ny\n"),
        std::make_pair(true, question + again + question + again + question + again + question));
    // End of input answers "n" instead of asking for ever.
    EXPECT_EQ(ask(enum_uq_yes + enum_uq_no, "maybe\n"),
              std::make_pair(false, question + again + question));
    EXPECT_EQ(ask(enum_uq_yes + enum_uq_no, ""), std::make_pair(false, question));
}

TEST(UserQuery, AcknowledgeTakesAnyLine) {
    const std::string shown =
        "\nFile specified already exists\n  Ok to replace? (press return to acknowledge) ";
    EXPECT_EQ(ask(enum_uq_ok, "whatever\n"), std::make_pair(true, shown));
    EXPECT_EQ(ask(enum_uq_ok, ""), std::make_pair(true, shown));
}

} // namespace
} // namespace loxa::engine
