/*
 * Checks the choice, opening and closing of an output file against a real file system. A test
 * parses options into a CHandle_out_file, opens it with scripted answers on standard input,
 * writes, closes and reads the file back. The fixture makes a scratch folder the working folder,
 * so plain file names stay inside it. Closing ends the output with a line break, which the
 * expected contents include.
 */
#include "engine/command/chandle_out_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <unistd.h>

#include "engine/command/cspect.h"
#include "engine/command/options.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {
namespace {

namespace fs = std::filesystem;
using nexus::NxsException;
using nexus::NxsToken;

/// A scratch folder that is the working folder for one test.
class OutFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("loxa_outfile_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        // Leaves the folder before removing it, as some systems refuse to delete the working
        // folder.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    // The temporary stream is destroyed at the end of the statement, which flushes the text before
    // the caller goes on.
    static void write(const char* name, const char* text) { std::ofstream(name) << text; }
    static std::string read(const char* name) {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    /// Parses the output-file options of @p options; returns the error text, if any.
    std::string parse(CHandle_out_file& out, const std::string& options) {
        std::istringstream in(options);
        NxsToken token(in);
        try {
            token.GetNextToken();
            while (NextOption(token))
                if (!out.isOutFileToken(token)) ThrowOnUnknownOption(token, "PrTest");
        } catch (const NxsException& x) {
            return x.msg;
        }
        return "";
    }

    /// Runs open() with @p answers on standard input.
    bool openWith(CHandle_out_file& out, const std::string& answers) {
        std::istringstream in(answers);
        // Replacing the buffer also clears the state of std::cin, so an end of input met in one
        // call does not spoil the next. The old buffer has to go back before the local stream is
        // destroyed.
        std::streambuf* old = std::cin.rdbuf(in.rdbuf());
        testing::internal::CaptureStderr();
        const bool ok = out.open();
        stderr_ = testing::internal::GetCapturedStderr();
        std::cin.rdbuf(old);
        return ok;
    }

    CSpect spect_;
    std::string stderr_;
    fs::path old_, dir_;
};

TEST_F(OutFileTest, ConflictsWhateverTheOrder) {
    const struct {
        const char* options;
        const char* error;
    } cases[] = {
        {"file=x replace genfilename;",
         "Cannot specify REPLACE and GENFILENAME at the same time. Output command aborted!"},
        {"genfilename file=x replace;",
         "Cannot specify REPLACE and GENFILENAME at the same time. Output command aborted!"},
        {"append replace;",
         "Cannot specify APPEND and REPLACE at the same time. Output command aborted!"},
        {"append genf;",
         "Cannot specify APPEND and GENFILENAME at the same time. Output command aborted!"},
        {"replace=no genfilename;", ""},
        {"append=no replace;", ""},
    };
    for (const auto& c : cases) {
        CHandle_out_file out(spect_);
        EXPECT_EQ(parse(out, c.options), c.error) << c.options;
        // spect_ is shared by the cases and may still hold the message of an earlier one, so it is
        // compared only where an error is expected.
        if (*c.error) {
            EXPECT_EQ(spect_.errormsg, c.error);
        }
    }
}

TEST_F(OutFileTest, GeneratedNameSkipsExistingFiles) {
    write("out.txt", "keep");
    write("out.txt-1", "keep");
    write("out.txt-2", "keep");
    CHandle_out_file out(spect_);
    ASSERT_EQ(parse(out, "file=out.txt genf;"), "");
    // No answer is supplied, and end of input at the question counts as a refusal, so success
    // shows that a generated name raises no question.
    ASSERT_TRUE(openWith(out, ""));
    EXPECT_EQ(out.getFilename(), "out.txt-3");
    out.getOstream() << "new";
    EXPECT_TRUE(out.close());
    EXPECT_EQ(read("out.txt-3"), "new\n");
    EXPECT_EQ(read("out.txt"), "keep");
}

// The blocks run in order on one file. Appending gives "old\n", "more" and the closing line break;
// replacing with nothing written leaves just the line break. The third block restores the old
// text, and the fourth relies on it still being there.
TEST_F(OutFileTest, AppendReplaceAndTheOverwriteQuestion) {
    write("a.txt", "old\n");
    {
        CHandle_out_file out(spect_);
        parse(out, "file=a.txt append;");
        ASSERT_TRUE(openWith(out, ""));
        out.getOstream() << "more";
        out.close();
        EXPECT_EQ(read("a.txt"), "old\nmore\n");
    }
    {
        CHandle_out_file out(spect_);
        parse(out, "file=a.txt replace;");
        ASSERT_TRUE(openWith(out, ""));
        out.close();
        EXPECT_EQ(read("a.txt"), "\n");
    }
    {
        // "Y" and "yes" are not answers; "n" declines and leaves the file alone.
        write("a.txt", "old\n");
        CHandle_out_file out(spect_);
        parse(out, "file=a.txt;");
        EXPECT_FALSE(openWith(out, "Y\nyes\nn\n"));
        EXPECT_EQ(read("a.txt"), "old\n");
        EXPECT_NE(stderr_.find("Must answer by typing either y or n"), std::string::npos);
        EXPECT_NE(stderr_.find("Saving to file aborted"), std::string::npos);
    }
    {
        // End of input at the question counts as "n".
        CHandle_out_file out(spect_);
        parse(out, "file=a.txt;");
        EXPECT_FALSE(openWith(out, ""));
        EXPECT_EQ(read("a.txt"), "old\n");
    }
    {
        CHandle_out_file out(spect_);
        parse(out, "file=a.txt;");
        EXPECT_TRUE(openWith(out, "y\n"));
        out.close();
        EXPECT_EQ(read("a.txt"), "\n");
    }
}

TEST_F(OutFileTest, UnwritableFileIsReported) {
    CHandle_out_file out(spect_);
    parse(out, "file=no/such/dir/x.txt replace;");
    EXPECT_FALSE(openWith(out, ""));
    EXPECT_EQ(stderr_, "\nError: Could not open the file \"no/such/dir/x.txt\" for writing.\n");
}

TEST_F(OutFileTest, FailedWriteIsReportedAtClose) {
    // /dev/full, found on Linux and some other systems, opens normally but fails writes for lack
    // of space.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CHandle_out_file out(spect_);
    parse(out, "file=/dev/full append;");
    ASSERT_TRUE(openWith(out, ""));
    // So short a text can wait in the stream's buffer, and the failure may surface only when close
    // flushes it; the result of close is therefore what a caller has to look at.
    out.getOstream() << "table";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(out.close());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nError: Could not write to the file \"/dev/full\"; the file is incomplete.\n");
    EXPECT_FALSE(out());
}

} // namespace
} // namespace loxa::engine
