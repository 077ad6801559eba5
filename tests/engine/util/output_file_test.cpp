#include "engine/util/output_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace loxa::engine {
namespace {

TEST(OutputFile, ModesAndFailures) {
    const std::string path = testing::TempDir() + "output_file_test.txt";
    const auto contents = [&path] {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    {
        OutputFile file(path, OutputFile::Mode::replace);
        ASSERT_TRUE(file.IsOpen());
        file.Stream() << "first\n";
        EXPECT_TRUE(file.Close());
    }
    {
        OutputFile file(path, OutputFile::Mode::append);
        file.Stream() << "second\n";
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(contents(), "first\nsecond\n");
    {
        OutputFile file(path, OutputFile::Mode::replace);
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(contents(), "");

    EXPECT_FALSE(OutputFile(testing::TempDir(), OutputFile::Mode::replace).IsOpen());
    std::remove(path.c_str());
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    OutputFile full("/dev/full", OutputFile::Mode::append);
    ASSERT_TRUE(full.IsOpen());
    full.Stream() << "no room";
    EXPECT_FALSE(full.Close());
}

} // namespace
} // namespace loxa::engine
