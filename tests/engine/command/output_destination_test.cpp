/*
 * Checks how an output destination decides whether and where to write: append, replace, ask first,
 * or choose an unused name. Each test runs in a scratch folder of its own, made the working folder
 * for that time, so relative names meet no other files. Open settles the questions and refusals
 * through the sink; the stream is written only after it has returned yes, and Close tells whether
 * the writing worked. Answers come from a string that takes the place of standard input.
 */
#include "engine/command/output_destination.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <unistd.h>

#include "tests/engine/util/string_sink.h"

namespace loxa::engine {
namespace {

namespace fs = std::filesystem;
using Mode = OutputDestination::Mode;
using Opened = OutputDestination::Opened;

/// A scratch folder that is the working folder for one test.
class OutputDestinationTest : public testing::Test {
protected:
    void SetUp() override {
        old = fs::current_path();
        // The process id and the test name keep the folders of tests running at the same time
        // apart.
        dir = fs::temp_directory_path() /
              ("loxa_destination_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override {
        // The old working folder is restored before the removal, so that the process is not left
        // in a folder that no longer exists.
        fs::current_path(old);
        fs::remove_all(dir);
    }

    static void Write(const char* name, const char* text) { std::ofstream(name) << text; }
    static std::string Read(const char* name) {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    /// Opens @p out with @p answers on standard input; what was asked goes to asked.
    Opened OpenWith(OutputDestination& out, const std::string& answers) {
        std::istringstream in(answers);
        // Open reads its answers from std::cin, whose buffer is swapped for this one call. It must
        // be put back before returning, because the replacement belongs to the local stream and
        // dies with it.
        std::streambuf* saved = std::cin.rdbuf(in.rdbuf());
        StringSink sink;
        const Opened opened = out.Open(sink.sink, "File specified already exists");
        std::cin.rdbuf(saved);
        // Overwritten by each call, so asked holds only what the latest opening has written.
        asked = sink.Messages();
        return opened;
    }
    /// Opens @p name in @p mode, writes @p text and closes it; false when that failed.
    bool WriteTo(const char* name, Mode mode, const char* text, const std::string& answers = "") {
        OutputDestination out(name, mode);
        // Declined and failed both end as false here; tests that must tell them apart call
        // OpenWith directly.
        if (OpenWith(out, answers) != Opened::yes) return false;
        out.Stream() << text;
        return out.Close();
    }

    std::string asked;
    fs::path old, dir;
};

TEST_F(OutputDestinationTest, ModesOfTheOutputOptions) {
    EXPECT_EQ(OutputDestination::ModeFor(false, false, false), Mode::ask);
    EXPECT_EQ(OutputDestination::ModeFor(true, false, false), Mode::append);
    EXPECT_EQ(OutputDestination::ModeFor(false, true, false), Mode::replace);
    EXPECT_EQ(OutputDestination::ModeFor(false, false, true), Mode::generateName);
}

TEST_F(OutputDestinationTest, AppendReplaceAndTheOverwriteQuestion) {
    Write("a.txt", "old\n");
    EXPECT_TRUE(WriteTo("a.txt", Mode::append, "more\n"));
    EXPECT_EQ(Read("a.txt"), "old\nmore\n");
    EXPECT_TRUE(WriteTo("a.txt", Mode::replace, "new\n"));
    EXPECT_EQ(Read("a.txt"), "new\n");
    EXPECT_EQ(asked, "") << "only Mode::ask asks";

    // "Y" and "yes" are not answers; "n" declines and leaves the file alone, and so does the
    // end of input.
    const std::string question = "\nFile specified already exists\n  Ok to replace? (y/n) ";
    for (const char* answers : {"Y\nyes\nn\n", ""}) {
        OutputDestination out("a.txt", Mode::ask);
        EXPECT_EQ(OpenWith(out, answers), Opened::declined) << answers;
        EXPECT_TRUE(out.Existed());
        // rfind with position 0 is a prefix test: what is written after the first question, once
        // an answer was not understood, is left open.
        EXPECT_EQ(asked.rfind(question, 0), 0u) << asked;
        EXPECT_EQ(Read("a.txt"), "new\n");
    }
    EXPECT_TRUE(WriteTo("a.txt", Mode::ask, "asked\n", "y\n"));
    EXPECT_EQ(Read("a.txt"), "asked\n");
    EXPECT_EQ(asked, question);

    // A file that does not exist is written without a question.
    OutputDestination fresh("b.txt", Mode::ask);
    EXPECT_EQ(OpenWith(fresh, ""), Opened::yes);
    EXPECT_FALSE(fresh.Existed());
    EXPECT_EQ(asked, "");
}

TEST_F(OutputDestinationTest, GeneratedNameSkipsExistingFiles) {
    Write("out.txt", "keep");
    Write("out.txt-1", "keep");
    Write("out.txt-2", "keep");
    OutputDestination out("out.txt", Mode::generateName);
    ASSERT_EQ(OpenWith(out, ""), Opened::yes);
    // The suffixes -1 and -2 are taken, so the number goes up to the first free name, and Name
    // returns that name instead of the one asked for.
    EXPECT_EQ(out.Name(), "out.txt-3");
    out.Stream() << "new";
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(Read("out.txt-3"), "new");
    EXPECT_EQ(Read("out.txt"), "keep");
}

TEST_F(OutputDestinationTest, FailuresAndHandingTheFileOver) {
    OutputDestination missing("no/such/dir/x.txt", Mode::replace);
    EXPECT_EQ(OpenWith(missing, ""), Opened::failed);
    EXPECT_FALSE(missing.Close());

    OutputDestination log("log.txt", Mode::replace);
    ASSERT_EQ(OpenWith(log, ""), Opened::yes);
    // Release passes ownership of the open file to the caller, who can go on writing to it and
    // must close it; the destination has nothing left to close.
    std::unique_ptr<OutputFile> file = log.Release();
    ASSERT_TRUE(file);
    EXPECT_FALSE(log.Close()) << "the destination has handed its file over";
    file->Stream() << "kept";
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(Read("log.txt"), "kept");

    // On Linux /dev/full can be opened but refuses data as if the disk were full, so the error
    // appears only when the text is written out.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_FALSE(WriteTo("/dev/full", Mode::append, "table"));
}

TEST_F(OutputDestinationTest, DevicesAreWrittenWithoutAQuestion) {
    // Nothing is replaced there, so there is nothing to ask, nor to refuse in batch mode.
    for (const bool batch : {false, true}) {
        StringSink sink;
        sink.sink.SetBatch(batch);
        OutputDestination out("/dev/null", Mode::ask);
        EXPECT_EQ(out.Open(sink.sink, "File specified already exists"), Opened::yes);
        // Existed is false although /dev/null is there, since a device has no earlier content that
        // could be lost.
        EXPECT_FALSE(out.Existed());
        out.Stream() << "table";
        EXPECT_TRUE(out.Close());
        EXPECT_EQ(sink.Messages(), "");
        EXPECT_EQ(sink.sink.ErrorCount(), 0u);
    }
}

TEST_F(OutputDestinationTest, TheOpenLogIsNoOutputFile) {
    StringSink sink;
    auto log = std::make_unique<OutputFile>("log.txt", OutputFile::Mode::replace);
    ASSERT_TRUE(log->Commit());
    sink.sink.OpenLog(std::move(log));
    // A hard link is a second name for the same file. Together with "./log.txt" it shows that the
    // log must be recognised by the file itself, as comparing names would miss both.
    fs::create_hard_link("log.txt", "alias.txt");
    for (const Mode mode : {Mode::replace, Mode::append, Mode::ask}) {
        for (const char* name : {"log.txt", "./log.txt", "alias.txt"}) {
            OutputDestination out(name, mode);
            // Taken anew for each opening, so that every refusal is shown to count as exactly one
            // error.
            const unsigned errors = sink.sink.ErrorCount();
            EXPECT_EQ(out.Open(sink.sink, "File specified already exists"), Opened::declined)
                << name;
            EXPECT_EQ(sink.sink.ErrorCount(), errors + 1);
        }
    }
    EXPECT_NE(sink.Messages().find("Error: The file \"alias.txt\" is the open log file."),
              std::string::npos)
        << sink.Messages();
    sink.sink.CloseLog();
    // The log is read only after CloseLog, as text could still be waiting in a buffer before that.
    EXPECT_EQ(Read("log.txt"), sink.Messages()) << "the log holds the refusals, nothing else";

    // Another file is written as ever, and so is the former log once it is closed.
    EXPECT_TRUE(WriteTo("alias.txt", Mode::replace, "table"));
    EXPECT_EQ(Read("alias.txt"), "table");
}

} // namespace
} // namespace loxa::engine
