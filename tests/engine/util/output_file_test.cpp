/*
 * Checks how an output file comes to hold its text. For a regular file, text counts only once
 * Close() or Commit() has succeeded: an abandoned or failed write leaves the old contents, while
 * after Commit() the file grows in place with Flush(). Devices and pipes are written directly
 * instead. Besides the text, the tests compare permission bits and the names in the scratch
 * folder, where a leftover temporary file would show.
 */
#include "engine/util/output_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace loxa::engine {
namespace {

namespace fs = std::filesystem;
using Mode = OutputFile::Mode;

/// A scratch folder of one test, with the umask set to 022 while it runs.
class OutputFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("loxa_output_file_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // umask() returns the mask it replaces, which TearDown() puts back, since the mask belongs
        // to the whole process. With 022, a file created with 0666 ends up as 0644, whatever mask
        // the tests were started under.
        oldMask = ::umask(022);
    }
    void TearDown() override {
        ::umask(oldMask);
        fs::remove_all(dir);
    }

    std::string Path(const char* name) const { return (dir / name).string(); }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
    }
    // On a pipe this blocks until a writer opens it and returns once the writer has closed; a file
    // that cannot be opened reads as empty.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static unsigned Permissions(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    /// The names in the folder: a temporary file left behind shows here.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    mode_t oldMask = 0;
};

TEST_F(OutputFileTest, WrittenFilesAndTheirPermissions) {
    // Each case: what is there before, the mode, what is written; what is there after.
    const struct {
        const char* before; // nullptr: no file
        unsigned mode;      // of the file before
        Mode openMode;
        const char* after;
        // 0640 and 0604 differ from the 0644 of a new file, so a case cannot pass by getting
        // default permissions.
        unsigned modeAfter;
    } cases[] = {
        {nullptr, 0, Mode::replace, "new\n", 0644},
        {"old\n", 0640, Mode::replace, "new\n", 0640},
        {"old\n", 0604, Mode::append, "old\nnew\n", 0604},
        {nullptr, 0, Mode::append, "new\n", 0644},
    };
    for (const auto& c : cases) {
        const std::string path = Path("out.txt");
        fs::remove(path);
        if (c.before) {
            Write(path, c.before);
            ::chmod(path.c_str(), c.mode);
        }
        OutputFile file(path, c.openMode);
        ASSERT_TRUE(file.IsOpen()) << file.Failure();
        EXPECT_EQ(file.Existed(), c.before != nullptr);
        EXPECT_FALSE(file.WritesThrough());
        file.Stream() << "new\n";
        if (c.before && c.openMode == Mode::replace) {
            EXPECT_EQ(Read(path), c.before) << "replaced only when complete";
        }
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(Read(path), c.after);
        EXPECT_EQ(Permissions(path), c.modeAfter) << c.after;
        EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"}) << "no temporary file is left";
    }
}

TEST_F(OutputFileTest, SymbolicLinkStaysALink) {
    Write(Path("real.txt"), "old");
    // The target is relative and is resolved from the folder of the link. Renaming a new file onto
    // the link's own name would replace the link, so the write has to land on real.txt.
    fs::create_symlink("real.txt", Path("link.txt"));
    OutputFile file(Path("link.txt"), Mode::replace);
    file.Stream() << "new";
    ASSERT_TRUE(file.Close());
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(Read(Path("real.txt")), "new");
}

TEST_F(OutputFileTest, AnUnfinishedFileLeavesTheOldOne) {
    const std::string path = Path("out.txt");
    for (const Mode mode : {Mode::replace, Mode::append}) {
        Write(path, "old\n");
        {
            OutputFile file(path, mode);
            file.Stream() << std::string(200000, 'x');
            // Even flushed text must not show in out.txt without Close(), in append mode as well.
            file.Flush();
        } // destroyed without Close(), as when a command ends by an exception
        EXPECT_EQ(Read(path), "old\n");
        EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
    }
}

TEST_F(OutputFileTest, CommittedFileGrowsInPlace) {
    const std::string path = Path("log.txt");
    Write(path, "old log\n");
    OutputFile file(path, Mode::replace);
    file.Stream() << "header\n";
    EXPECT_EQ(Read(path), "old log\n");
    // The old text stays until here; from now on log.txt is the file being written, so a Flush()
    // is enough to make later text readable.
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Read(path), "header\n");
    file.Stream() << "message\n";
    ASSERT_TRUE(file.Flush());
    EXPECT_EQ(Read(path), "header\nmessage\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"log.txt"});
}

/// Lowers the file-size limit of the process while it lives; the signal is ignored, so that
/// a write past the limit fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // The signal is ignored before the limit drops, because its default action ends the
        // process.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit is lowered: an unprivileged process could not raise a lowered hard
        // limit again.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is raised before the old handler returns, so the default action cannot strike
    // while the limit is still low.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*oldHandler)(int);
};

TEST_F(OutputFileTest, FailedWriteLeavesTheOldFileAsItWas) {
    const std::string path = Path("out.txt");
    const std::string old(3000, 'o');
    for (const Mode mode : {Mode::replace, Mode::append}) {
        Write(path, old);
        ::chmod(path.c_str(), 0640);
        bool closed = true;
        std::string failure;
        {
            // The old 3000 bytes fit under 4096 and the 100000 new ones do not, in either mode.
            // Being declared first, the limit outlasts the file, and both are gone before the
            // checks below run.
            const FileSizeLimit limit(4096);
            OutputFile file(path, mode);
            file.Stream() << std::string(100000, 'n');
            closed = file.Close();
            failure = file.Failure();
        }
        EXPECT_FALSE(closed);
        EXPECT_EQ(failure, "File too large");
        EXPECT_EQ(Read(path), old);
        EXPECT_EQ(Permissions(path), 0640u);
        EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
    }
}

TEST_F(OutputFileTest, LargeAndSmallPiecesKeepTheirOrder) {
    // Pieces of a block or more bypass the block; past a few megabytes the writeback of the
    // file is started while it is written.
    const std::string path = Path("out.txt");
    std::string expected;
    const std::string pieces[] = {"head\n",
                                  std::string(200000, 'x'),
                                  "middle",
                                  std::string(65536, 'y'),
                                  std::string(9u << 20, 'z'),
                                  "tail\n"};
    // The expected text is not cleared between the modes: append adds the same 9702736 bytes to
    // the file that replace left, so the second round compares twice that.
    for (const Mode mode : {Mode::replace, Mode::append}) {
        OutputFile file(path, mode);
        for (const std::string& piece : pieces) {
            file.Stream() << piece;
            expected += piece;
        }
        ASSERT_TRUE(file.Close());
        // EXPECT_EQ would print megabytes of text on a failure.
        EXPECT_TRUE(Read(path) == expected) << "the file differs";
    }
}

TEST_F(OutputFileTest, WhatCannotBeOpened) {
    const struct {
        std::string name;
        const char* failure;
    } cases[] = {
        {Path("no/such/folder/out.txt"), "No such file or directory"},
        {dir.string(), "Is a directory"},
    };
    for (const auto& c : cases) {
        OutputFile file(c.name, Mode::replace);
        EXPECT_FALSE(file.IsOpen()) << c.name;
        EXPECT_EQ(file.Failure(), c.failure);
        EXPECT_FALSE(file.Close());
    }
}

TEST_F(OutputFileTest, ReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string locked = Path("locked.txt");
    Write(locked, "keep");
    ::chmod(locked.c_str(), 0444);
    // Renaming over a file needs write permission on its folder, not on the file, so the refusal
    // has to come when the output file is opened.
    for (const Mode mode : {Mode::replace, Mode::append}) {
        OutputFile file(locked, mode);
        EXPECT_FALSE(file.IsOpen()) << "a read-only file is not replaced in a writable folder";
        EXPECT_EQ(file.Failure(), "Permission denied");
    }
    EXPECT_EQ(Read(locked), "keep");
}

TEST_F(OutputFileTest, NonRegularFilesAreWrittenThrough) {
    {
        OutputFile null("/dev/null", Mode::replace);
        EXPECT_TRUE(null.WritesThrough());
        null.Stream() << "gone";
        EXPECT_TRUE(null.Close());
    }
    if (fs::exists("/dev/full")) {
        OutputFile full("/dev/full", Mode::append);
        ASSERT_TRUE(full.IsOpen());
        full.Stream() << "no room";
        // Opening succeeds; the lack of room shows when the text is written out, by Close() at the
        // latest.
        EXPECT_FALSE(full.Close());
        EXPECT_EQ(full.Failure(), "No space left on device");
    }

    // A FIFO is written, not replaced by a regular file.
    const std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening one end of a pipe waits for the other, so the reader needs a thread of its own. It
    // ends when the writer closes, and after join() the received text can be read without a lock.
    std::thread reader([&] { received = Read(fifo); });
    {
        OutputFile file(fifo, Mode::replace);
        // EXPECT and not ASSERT: leaving the test with the reader still joinable would call
        // std::terminate().
        EXPECT_TRUE(file.WritesThrough());
        file.Stream() << "through the pipe\n";
        EXPECT_TRUE(file.Close());
    }
    reader.join();
    EXPECT_EQ(received, "through the pipe\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(OutputFileTest, IsFileKnowsTheFileByAnyName) {
    const std::string path = Path("log.txt");
    OutputFile file(path, Mode::replace);
    ASSERT_TRUE(file.Commit());
    fs::create_hard_link(path, Path("hard.txt"));
    fs::create_symlink("log.txt", Path("soft.txt"));
    Write(Path("other.txt"), "");
    // Four names lead to one file, so the comparison must go by the file and not by the text of
    // the path.
    for (const char* name : {"log.txt", "hard.txt", "soft.txt", "./log.txt"})
        EXPECT_TRUE(file.IsFile((dir / name).string())) << name;
    for (const char* name : {"other.txt", "missing.txt"})
        EXPECT_FALSE(file.IsFile((dir / name).string())) << name;
    EXPECT_FALSE(OutputFile("/dev/null", Mode::append).IsFile("/dev/null"))
        << "only regular files are compared";
}

} // namespace
} // namespace loxa::engine
