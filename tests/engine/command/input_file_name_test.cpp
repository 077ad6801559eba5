/*
 * Checks how a typed file name is matched to a file on disk, using real files in a scratch folder.
 * A name typed with underscores may find a file with blanks, and a name that fits no file gives
 * `std::nullopt`.
 */
#include "engine/command/input_file_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace loxa::engine {
namespace {

namespace fs = std::filesystem;

TEST(InputFileName, UnderscoresAsTypedThenAsBlanks) {
    // The folder's own name holds an underscore, which must stay.
    const fs::path dir = fs::path(testing::TempDir()) / "loxa_input_file_name";
    // Files left by an earlier run would change which names exist, so the folder starts empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name :
         {"clustalo_primates.aln", "my aln.nex", "both_ways.nex", "both ways.nex"})
        std::ofstream(dir / name) << "x";
    const std::string d = dir.string() + "/";
    const struct {
        const char* typed;
        std::optional<std::string> found;
    } cases[] = {
        {"clustalo_primates.aln", d + "clustalo_primates.aln"},
        {"my_aln.nex", d + "my aln.nex"},
        {"my aln.nex", d + "my aln.nex"},
        // The name as typed wins when both files exist.
        {"both_ways.nex", d + "both_ways.nex"},
        {"missing_file.nex", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ExistingInputFile(d + c.typed), c.found) << c.typed;
    // The message must show the name as typed, underscore included, inside quotes.
    EXPECT_NE(MissingInputFileMessage("a_b.nex").find("\"a_b.nex\""), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
} // namespace loxa::engine
