// The interpreter's characters and data blocks: which block holds the current alignment
// after files have been executed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/command/cspect.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {
namespace {

namespace fs = std::filesystem;
using nexus::NxsCharactersBlock;
using nexus::NxsException;

// The alignments differ in shape and labels, so a test can tell which one is current: TAXA with
// CHARACTERS gives 2 taxa and 3 characters, DATA gives 2 taxa named x and y and 4 characters.
const char* const kTaxa = "begin taxa; dimensions ntax=2; taxlabels a b; end;\n";
const char* const kCharacters =
    "begin characters; dimensions nchar=3; format datatype=dna; matrix a ACG b ACT; end;\n";
const char* const kData =
    "begin data; dimensions ntax=2 nchar=4; format datatype=dna; matrix x ACGT y ACGA; end;\n";

/// Runs the interpreter on typed lines that execute the given files in turn, then asks it for
/// the current alignment.
class Session {
public:
    explicit Session(const std::vector<std::string>& files) {
        // The random suffix keeps sessions that run at the same time out of each other's folder.
        dir = fs::temp_directory_path() /
              ("loxa_cspect_blocks_" + std::to_string(std::random_device()()));
        fs::create_directories(dir);
        std::string typed;
        for (std::size_t k = 0; k < files.size(); ++k) {
            const fs::path p = dir / ("f" + std::to_string(k) + ".nex");
            // The temporary stream is closed at the end of this statement, so the file is complete
            // on disk before the interpreter opens it.
            std::ofstream(p) << "#NEXUS\n" << files[k];
            typed += "exe '" + p.string() + "'\n";
        }
        // Ends the typed input with a command that leaves Run(), after all files have been
        // executed in the same interpreter.
        typed += "quit\n";

        std::istringstream in(typed);
        std::ostringstream err;
        std::streambuf* oldIn = std::cin.rdbuf(in.rdbuf());
        std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
        spect.Run(nullptr);
        // Both buffers must be put back before in and err go out of scope, or the global streams
        // would keep pointing at destroyed buffers.
        std::cin.rdbuf(oldIn);
        std::cerr.rdbuf(oldErr);
        messages = err.str();

        std::istringstream none;
        nexus::NxsToken token(none);
        // Without an alignment the request throws. Its message is kept and current stays null, so
        // tests check the pointer first and print the message when it is unexpectedly null.
        try {
            current = spect.RequestCurCharactersblock(token);
        } catch (const NxsException& x) {
            requestError = x.msg;
        }
    }
    ~Session() { fs::remove_all(dir); }

    CSpect spect;
    fs::path dir;
    std::string messages;
    // Obtained from spect and never deleted here; use it only while the session exists.
    NxsCharactersBlock* current = nullptr;
    std::string requestError;
};

// Compared as a whole, so it has to match the engine's message letter for letter.
const std::string kNoAlignment = "No CHARACTERS block or DATA block has been red in.\n"
                                 "Use the command \"exe filename\" to read in a nexus file with\n"
                                 "a CHARACTERS or DATA block before executing this command.";

TEST(CSpectBlocks, ADataBlockEndsUpInTheCharactersBlock) {
    Session s({kData});
    ASSERT_NE(s.current, nullptr) << s.requestError << s.messages;
    // The block reports the CHARACTERS name although the file said DATA; IsFormerlyDataBlock() is
    // what still tells the two apart.
    EXPECT_EQ(s.current->GetID(), "CHARACTERS");
    EXPECT_TRUE(s.current->IsFormerlyDataBlock());
    EXPECT_EQ(s.current->GetNChar(), 4u);
    // Taxon indices start at 0: x is 0 and y is 1.
    EXPECT_EQ(s.current->GetTaxonLabel(1), "y");
    EXPECT_NE(s.messages.find("Reading DATA block."), std::string::npos);
}

TEST(CSpectBlocks, CharactersBlocksNeedATaxaBlock) {
    Session s({kCharacters});
    EXPECT_EQ(s.current, nullptr);
    EXPECT_EQ(s.requestError, kNoAlignment);
    EXPECT_NE(s.messages.find("\nA CHARACTERS block in a NEXUS file must be proceeded by a TAXA "
                              "block.\nThis problem can be solved by either providing a TAXA "
                              "block or by\nrename the CHARACTERS block to a DATA block.\nFile: "),
              std::string::npos)
        << s.messages;
    EXPECT_NE(s.messages.find("Line:   2\nColumn: 18\n"), std::string::npos) << s.messages;

    Session t({std::string(kTaxa) + kCharacters});
    ASSERT_NE(t.current, nullptr) << t.requestError;
    EXPECT_FALSE(t.current->IsFormerlyDataBlock());
    EXPECT_EQ(t.current->GetNChar(), 3u);
}

TEST(CSpectBlocks, HalfReadBlocksAreNoAlignment) {
    const std::vector<std::string> files[] = {
        // A DATA block that failed before its matrix, and one that failed inside it.
        {"begin data; dimensions ntax=2 nchar=4; format datatype=dna gap=(;"},
        {"begin data; dimensions ntax=2 nchar=4; format datatype=dna; matrix x ACGT y AC"},
        // A good alignment is replaced by a block without a matrix.
        {std::string(kTaxa) + kCharacters, "begin data; dimensions ntax=2; end;"},
        // A new TAXA block clears the alignment read before it.
        {std::string(kTaxa) + kCharacters + kTaxa},
    };
    // The first two rows have no earlier alignment to fall back on. In the third, the second file
    // closes its block properly, so it replaces the good alignment instead of being undone.
    for (const auto& f : files) {
        Session s(f);
        EXPECT_EQ(s.current, nullptr) << f.back();
        EXPECT_EQ(s.requestError, kNoAlignment) << f.back();
    }
}

TEST(CSpectBlocks, AFailedFileLeavesTheDataAsTheyWere) {
    const char* const failures[] = {
        // New taxa, and an alignment that breaks off.
        "begin taxa; dimensions ntax=3; taxlabels p q r; end;\n"
        "begin characters; dimensions nchar=3; format datatype=dna; matrix p ACG q AC",
        // An error of the reader itself, before any block.
        "begin data; dimensions ntax=1 nchar=1; matrix z A; end; begin characters;",
    };
    for (const char* failure : failures) {
        Session s({kData, failure});
        ASSERT_NE(s.current, nullptr) << failure << s.messages;
        // The failing files declare 3 taxa by 3 characters and 1 by 1, so the counts 2 and 4 can
        // only come from the first file. The active counts below show that nothing has been
        // deselected either.
        EXPECT_EQ(s.current->GetNTax(), 2u) << failure;
        EXPECT_EQ(s.current->GetNChar(), 4u) << failure;
        EXPECT_EQ(s.current->GetTaxonLabel(1), "y") << failure;
        EXPECT_EQ(s.current->GetNumActiveChar(), 4u) << failure;
        EXPECT_EQ(s.current->GetNumActiveTaxa(), 2u) << failure;
        EXPECT_NE(s.messages.find("The data are left as they were before \""), std::string::npos)
            << failure;
    }
}

TEST(CSpectBlocks, AFailedCommandInAFileKeepsWhatTheFileDidBefore) {
    // Of 4 characters, the starred set excludes 1 and 2 and the command excludes 3, which leaves
    // one; deleting y leaves one taxon. Excluding 99 then fails because there is no such
    // character, yet the earlier steps remain.
    Session s({kData, "begin assumptions; exset * e = 1-2; end;\n"
                      "begin loxa; delete y; exclude 3; exclude 99; end;"});
    ASSERT_NE(s.current, nullptr) << s.messages;
    EXPECT_EQ(s.current->GetNumActiveChar(), 1u);
    EXPECT_EQ(s.current->GetNumActiveTaxa(), 1u);
    // Unlike a failure while reading data, a failed command does not restore the earlier state, so
    // the message about that must be absent.
    EXPECT_EQ(s.messages.find("The data are left as they were"), std::string::npos);
}

} // namespace
} // namespace loxa::engine
