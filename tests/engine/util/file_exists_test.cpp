/*
 * Checks on real files that a path counts as existing even when it is unreadable or a folder, and
 * that generated names take the first free number after the base name. Each test works in its own
 * scratch folder, which TearDown() removes.
 */
#include "engine/util/file_exists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/util/generated_file_name.h"

namespace loxa::engine {
namespace {

namespace fs = std::filesystem;

class FileExistsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("loxa_exists_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error_code neither call throws, which matters because only one of the tests
        // creates locked.txt.
        std::error_code ec;
        fs::permissions(dir_ / "locked.txt", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(FileExistsTest, ExistingMeansExistingReadableOrNot) {
    std::ofstream(path("data.nex")) << "#NEXUS\n";
    std::ofstream(path("locked.txt")) << "keep";
    fs::permissions(path("locked.txt"), fs::perms::none);

    EXPECT_TRUE(FileExists(path("data.nex").c_str()));
    // A file nobody may read must never be overwritten as if it were absent.
    EXPECT_TRUE(FileExists(path("locked.txt").c_str()));
    EXPECT_TRUE(FileExists(dir_.string().c_str()));
    EXPECT_FALSE(FileExists(path("missing.nex").c_str()));
    EXPECT_FALSE(FileExists(path("missing/data.nex").c_str()));
    // data.nex is a regular file, so nothing can lie below it.
    EXPECT_FALSE(FileExists(path("data.nex/inside").c_str()));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(FileExistsTest, GeneratedNameCountsPastEveryExistingName) {
    EXPECT_EQ(GeneratedFileName(path("out.txt")), path("out.txt-1"));
    std::ofstream(path("out.txt-1"));
    fs::create_directory(path("out.txt-2"));
    std::ofstream(path("out.txt-4"));
    // 1 and 4 are files and 2 is a folder, so 3 is the first gap; the search does not go on from
    // the highest number.
    EXPECT_EQ(GeneratedFileName(path("out.txt")), path("out.txt-3"));
}

} // namespace
} // namespace loxa::engine
