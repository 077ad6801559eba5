/*
 * Runs tables of argument lists through ParseCommandLine and compares the action, flags, start
 * file and thread number it returns, then searches the usage text for flags and commands. Parsing
 * reports mistakes through the action and an error text in its result.
 */
#include "engine/command/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/command/cspect.h"

namespace loxa::engine {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, FlagsAndTheStartFile) {
    const struct {
        std::vector<std::string> args;
        Action action;
        bool quiet, batch;
        // No file and an empty file name are different results: an empty argument list gives
        // nullopt, one empty argument gives "".
        std::optional<std::string> file;
    } cases[] = {
        {{}, Action::run, false, false, std::nullopt},
        {{""}, Action::run, false, false, ""},
        {{"run.nex"}, Action::run, false, false, "run.nex"},
        {{"-q", "run.nex", "--batch"}, Action::run, true, true, "run.nex"},
        {{"--quiet", "-b"}, Action::run, true, true, std::nullopt},
        {{"--", "-odd name.nex"}, Action::run, false, false, "-odd name.nex"},
        {{"-"}, Action::run, false, false, "-"},
        {{"a.nex", "b.nex"}, Action::tooManyFiles, false, false, std::nullopt},
        {{"-h", "a.nex", "b.nex"}, Action::help, false, false, std::nullopt},
        {{"run.nex", "--version"}, Action::version, false, false, std::nullopt},
        {{"-x", "--help"}, Action::badFlag, false, false, std::nullopt},
        {{"--quite"}, Action::badFlag, false, false, std::nullopt},
        {{"--", "--help"}, Action::run, false, false, "--help"},
    };
    // Several rows fix which rule wins: -h beats two files, but an unknown -x ahead of --help
    // still gives badFlag. After "--", even --help is a file name.
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        std::string args;
        for (const std::string& a : c.args) args += a + " ";
        EXPECT_EQ(line.action, c.action) << args;
        EXPECT_EQ(line.quiet, c.quiet) << args;
        EXPECT_EQ(line.batch, c.batch) << args;
        EXPECT_EQ(line.file, c.file) << args;
    }
    EXPECT_NE(ParseCommandLine({"-x"}).error.find("unknown option \"-x\""), std::string::npos);
}

TEST(CommandLine, Threads) {
    const struct {
        std::vector<std::string> args;
        Action action;
        // 0 stands for no number given, which cannot clash with a request because -t 0 is refused.
        unsigned threads;
    } cases[] = {
        {{"run.nex"}, Action::run, 0},
        {{"-t", "4", "run.nex"}, Action::run, 4},
        {{"run.nex", "--threads", "1"}, Action::run, 1},
        {{"--threads=16"}, Action::run, 16},
        {{"-t"}, Action::badFlag, 0},
        {{"-t", "0"}, Action::badFlag, 0},
        {{"-t", "-2"}, Action::badFlag, 0},
        {{"-t", "4x"}, Action::badFlag, 0},
        {{"--threads="}, Action::badFlag, 0},
        {{"-t", "99999999999"}, Action::badFlag, 0},
    };
    // 99999999999 is beyond a 32-bit unsigned and has to be refused, not wrapped round.
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        // back() needs a non-empty list, which the rows here have.
        EXPECT_EQ(line.action, c.action) << c.args.back();
        if (c.action == Action::run) {
            EXPECT_EQ(line.threads, c.threads) << c.args.back();
        }
    }
    EXPECT_NE(ParseCommandLine({"-t", "x"}).error.find("whole number from 1"), std::string::npos);
}

TEST(CommandLine, UsageNamesEveryFlagAndCommand) {
    const std::string usage = UsageText();
    for (const char* flag :
         {"--help", "--version", "--quiet", "--batch", "--threads", "Exit status"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    // Takes the commands from CSpect's own table, so a command added there without a usage entry
    // fails. The spaces around the keyword keep it from matching inside a longer word.
    for (const CommandDescription& c : CSpect::Commands())
        EXPECT_NE(usage.find(std::string("  ") + c.keyword + " "), std::string::npos) << c.keyword;
}

} // namespace
} // namespace loxa::engine
