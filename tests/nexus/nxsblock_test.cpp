#include "nexus/nxsblock.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "read_block.h"

#include "nexus/nxsassumptionsblock.h"
#include "nexus/nxscharactersblock.h"
#include "nexus/nxsdatablock.h"
#include "nexus/nxsdistancesblock.h"
#include "nexus/nxstaxablock.h"
#include "nexus/nxstreesblock.h"

namespace loxa::nexus {
namespace {

/// A block that records the commands it skips.
template <class Block> struct Recording : Block {
    using Block::Block;
    std::vector<std::string> skipped;
    void SkippingCommand(NxsString name) override { skipped.push_back(name); }
};

struct Outcome {
    std::string error;
    std::vector<std::string> skipped;
    bool userSupplied = false;
    bool empty = true;
};

/// Reads @p text into a fresh block of the kind, bound to a taxa block of two taxa.
template <class Block> Outcome readAs(const std::string& text) {
    NxsTaxaBlock taxa;
    fillTaxa(taxa, {"a", "b"});
    const auto read = [&](auto& b) {
        Outcome o;
        o.error = readBlock(b, text);
        o.skipped = b.skipped;
        o.userSupplied = b.IsUserSupplied();
        o.empty = b.IsEmpty();
        return o;
    };
    if constexpr (std::is_same_v<Block, NxsTaxaBlock>) {
        Recording<Block> b;
        return read(b);
    } else if constexpr (std::is_constructible_v<Block, NxsTaxaBlock*, NxsAssumptionsBlock*>) {
        Recording<Block> b(&taxa, nullptr);
        return read(b);
    } else {
        Recording<Block> b(&taxa);
        return read(b);
    }
}

// Every block reads its commands through one loop: the ";" after the block name, commands
// up to END or ENDBLOCK, unknown commands skipped to their ";" with their name reported as
// written, end of input where a command is expected refused. Only the texts differ.
TEST(NxsBlock, EveryBlockSharesTheCommandLoop) {
    const char* const endOrEndblock = "Expecting ';' to terminate the END or ENDBLOCK command, "
                                      "but found ";
    const char* const endblockOnly = "Expecting ';' to terminate the ENDBLOCK command, but found ";
    const char* const end = "Expecting ';' to terminate the END command, but found ";
    const struct {
        const char* id;
        Outcome (*read)(const std::string&);
        const char* afterEnd;
        const char* afterEndblock;
        const char* nameTail; // ends the missing-";" message after the block name
    } blocks[] = {
        {"TAXA", &readAs<NxsTaxaBlock>, endblockOnly, endblockOnly, " instead"},
        {"CHARACTERS", &readAs<NxsCharactersBlock>, endOrEndblock, endOrEndblock, " instead"},
        {"DATA", &readAs<NxsDataBlock>, endOrEndblock, endOrEndblock, " instead"},
        {"ASSUMPTIONS", &readAs<NxsAssumptionsBlock>, endOrEndblock, endOrEndblock, " instead"},
        {"TREES", &readAs<NxsTreesBlock>, end, endblockOnly, " instead."},
        {"DISTANCES", &readAs<NxsDistancesBlock>, end, endblockOnly, " instead"},
    };
    const std::string eof = "Unexpected end of file encountered";
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.id);
        const Outcome read = b.read("; Foo_Bar 'x;y' [a comment;] z; Other; End;");
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.skipped, (std::vector<std::string>{"Foo Bar", "Other"}));
        EXPECT_TRUE(read.userSupplied);
        EXPECT_FALSE(read.empty);
        EXPECT_EQ(b.read(";\nENDBLOCK\n;").error, "");

        EXPECT_EQ(b.read("x; end;").error, std::string("Expecting ';' after ") + b.id +
                                               " block name, but found x" + b.nameTail);
        EXPECT_EQ(b.read("; end x").error, std::string(b.afterEnd) + "x instead");
        EXPECT_EQ(b.read("; endblock").error, std::string(b.afterEndblock) + " instead");
        EXPECT_EQ(b.read(";").error, eof);
        EXPECT_EQ(b.read("; foo bar").error, eof);
        const Outcome skipping = b.read("; foo bar");
        EXPECT_EQ(skipping.skipped, (std::vector<std::string>{"foo"}));
        // An "end" inside a skipped command does not end the block.
        EXPECT_EQ(b.read("; foo end; end;").error, "");
    }
}

} // namespace
} // namespace loxa::nexus
