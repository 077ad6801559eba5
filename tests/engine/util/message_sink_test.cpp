/*
 * Checks which channels of a sink each call reaches: the console messages, the results stream and
 * an optional log file. StringSink captures the first two in memory, while the log is a real file
 * that is read back after CloseLog(). The tests also cover the error count and a log that fails in
 * use.
 */
#include "engine/util/message_sink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tests/engine/util/string_sink.h"

namespace loxa::engine {
namespace {

// A file that cannot be opened reads as empty text here, not as a failure.
std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MessageSinkTest : public testing::Test {
protected:
    // The path holds the process id but no test name, so a log left by one test would be met by
    // the next in the same process.
    void TearDown() override { std::remove(path.c_str()); }

    std::unique_ptr<OutputFile> Log() {
        return std::make_unique<OutputFile>(path, OutputFile::Mode::replace);
    }

    std::string path =
        testing::TempDir() + "message_sink_test." + std::to_string(getpid()) + ".log";
    StringSink out;
};

TEST_F(MessageSinkTest, EachKindOfTextGoesToItsChannels) {
    MessageSink& sink = out.sink;
    sink.Message("before the log\n");
    EXPECT_FALSE(sink.IsLogOpen());
    sink.OpenLog(Log());
    EXPECT_TRUE(sink.IsLogOpen());
    sink.Message("a message ");
    sink.Line("a line");
    sink.Error("an error\n");
    sink.Console("a question ");
    sink.ToLog("a copy\n");
    sink.Results() << "a table\n";
    sink.CloseLog();
    EXPECT_FALSE(sink.IsLogOpen());
    sink.Message("after the log\n");

    EXPECT_EQ(out.Messages(), "before the log\na message a line\nan error\na question after the "
                              "log\n");
    EXPECT_EQ(out.Results(), "a table\n");
    EXPECT_EQ(Contents(path), "a message a line\nan error\na copy\n");
}

TEST_F(MessageSinkTest, OnlyErrorsCount) {
    MessageSink& sink = out.sink;
    sink.Message("Warning: a warning\n");
    // The count follows the call that was used, not the wording of the text.
    sink.Line("Error: in words only");
    sink.Console("a question ");
    EXPECT_EQ(sink.ErrorCount(), 0u);
    sink.OpenLog(Log());
    sink.Error("logged\n");
    sink.ConsoleError("not logged\n");
    sink.CloseLog();
    EXPECT_EQ(sink.ErrorCount(), 2u);
    EXPECT_EQ(Contents(path), "logged\n");
}

TEST_F(MessageSinkTest, LogThatCannotBeWrittenStopsWithAMessage) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    MessageSink& sink = out.sink;
    // The device opens normally but fails writes with ENOSPC. The first line still reaches the
    // console, followed by one error, and the sink drops the log, so the next line brings no
    // second error.
    sink.OpenLog(std::make_unique<OutputFile>("/dev/full", OutputFile::Mode::append));
    ASSERT_TRUE(sink.IsLogOpen());
    sink.Line("lost");
    EXPECT_FALSE(sink.IsLogOpen());
    sink.Line("next");
    EXPECT_EQ(out.Messages(), "lost\n\nError: Could not write to the log file \"/dev/full\" (No "
                              "space left on device). "
                              "Logging has stopped.\nnext\n");
}

} // namespace
} // namespace loxa::engine
