/*
 * Checks how the reader hands NEXUS text to its blocks, mostly with small blocks that only record
 * what reached them. RecordingReader turns the callbacks it overrides into lines of a log, so
 * comparing one expected list fixes both which callbacks come and in what order. Blocks are
 * registered by address with Add, text goes in through run or import, and what arrived is then
 * read from the block's words and its count of resets. The checkpoint test at the end uses the
 * engine's blocks instead and checks that their saved state comes back after a failed file.
 */
#include "nexus/nxsreader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "assumptions_test_reader.h"
#include "nexus/nxsassumptionsblock.h"
#include "nexus/nxsblock.h"
#include "nexus/nxscharactersblock.h"
#include "nexus/nxsdatablock.h"
#include "nexus/nxsdistancesblock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxssetsblock.h"
#include "nexus/nxstaxablock.h"
#include "nexus/nxstoken.h"
#include "nexus/nxstreesblock.h"

namespace loxa::nexus {
namespace {

/// A block that keeps the words of its commands; the command FAIL raises an error.
class WordsBlock : public NxsBlock {
public:
    // The reader compares this id with the name after BEGIN and passes it to the entering and
    // exiting callbacks, so the log says "ONE" even where the text says "one".
    explicit WordsBlock(const char* name) { id = name; }

    void Reset() override {
        words.clear();
        // Counted apart from the words, because an empty list alone cannot tell a block that was
        // reset from one the reader left alone.
        ++resets;
    }
    void Read(NxsToken& token) override {
        // Command names are matched whatever their case, so the tests can write "word a;" for
        // WORD.
        static constexpr Command<WordsBlock> commands[] = {{"FAIL", &WordsBlock::HandleFail},
                                                           {"WORD", &WordsBlock::HandleWord}};
        ReadCommands(token, commands, &WordsBlock::HandleEndCommand);
    }
    void HandleFail(NxsToken& token) { ThrowError("FAIL met", token); }
    void HandleWord(NxsToken& token) {
        // On entry the current token is the command name, so the argument has to be fetched first.
        // For "word a;" that is a. It is stored before the semicolon is demanded, so it stays in
        // the list if that check fails.
        token.GetNextToken();
        words.push_back(token.GetToken());
        DemandEndSemicolon(token, "Expecting ';' after WORD, but found ");
    }

    /// Keeps the first word of the file; the word FAIL raises an error.
    void ImportRead(NxsToken& token, NxsReader::ImportOptionsStruct) override {
        isEmpty = false;
        // The reader has already fetched the first word, so it is the current token here. Another
        // GetNextToken would lose "CLUSTAL" from the text "CLUSTAL W".
        if (token.Equals("FAIL")) ThrowError("FAIL imported", token);
        words.push_back(token.GetToken());
    }

    std::vector<std::string> words;
    int resets = 0;
};

/// A block that imports nothing, as the trees and distances blocks.
class PlainBlock : public NxsBlock {
public:
    explicit PlainBlock(const char* name) { id = name; }
    // ImportRead is left as the base class has it, which is the behaviour the import test
    // examines.
    void Reset() override { ++resets; }
    int resets = 0;
};

/// A reader that records every callback as a line of text.
class RecordingReader : public NxsReader {
public:
    void DebugReportBlock(NxsBlock& b) override { log.push_back("debug " + b.GetID()); }
    void ExecuteStarting() override { log.push_back("starting"); }
    void ExecuteStopping() override { log.push_back("stopping"); }
    bool EnteringBlock(const NxsToken&, NxsString name) override {
        log.push_back("entering " + name);
        // Returning false makes the reader pass over the block. The comparison is exact and the
        // name is the block's id, so refuse must be "ONE" even where the text has "one".
        return name != refuse;
    }
    void ExitingBlock(const NxsToken&, NxsString name) override {
        log.push_back("exiting " + name);
    }
    // The place is joined to the message so that one string checks both. The column is one past
    // the last character read, which includes the character that ended the token: in "begin two;
    // word b; fail;" the semicolon is the 24th character, which gives "FAIL met @3:25".
    void NexusError(NxsString msg, file_pos, long line, long col) override {
        msg << " @" << line << ":" << col;
        log.push_back("error " + msg);
    }
    void SkippingDisabledBlock(NxsString name) override { log.push_back("disabled " + name); }
    void SkippingBlock(NxsString name) override { log.push_back("skipping " + name); }

    // The log is emptied first, so the result holds the callbacks of this text alone. The blocks
    // are not touched here: they keep the words of earlier runs until the reader resets them.
    std::vector<std::string> run(const std::string& text) {
        log.clear();
        std::istringstream in(text);
        NxsToken token(in);
        Execute(token, true);
        return log;
    }

    // Differs from run in that the text needs no #NEXUS header and kind, not a BEGIN command,
    // decides which block receives it.
    std::vector<std::string> import(const std::string& text, ImportKindOptionsEnum kind) {
        log.clear();
        std::istringstream in(text);
        NxsToken token(in);
        ImportOptionsStruct options;
        options.kind = kind;
        Import(token, options, true);
        return log;
    }

    std::vector<std::string> log;
    std::string refuse;
};

using Log = std::vector<std::string>;

class NxsReaderTest : public ::testing::Test {
protected:
    // The reader is given the addresses of blocks that the fixture owns, so TearDown detaches them
    // while all three objects are still alive.
    void SetUp() override {
        reader.Add(&one);
        reader.Add(&two);
    }
    void TearDown() override {
        reader.Detach(&one);
        reader.Detach(&two);
    }

    WordsBlock one{"ONE"};
    WordsBlock two{"TWO"};
    RecordingReader reader;
};

TEST_F(NxsReaderTest, DispatchesBlocksByNameInAnyCase) {
    // The log shows the ids of the blocks and not the spelling of the text. The two blocks also
    // show that END and ENDBLOCK both close a block.
    EXPECT_EQ(reader.run("#nexus\nbegin one; word a; end;\nBEGIN Two; word b; endblock;\n"),
              (Log{"starting", "entering ONE", "exiting ONE", "entering TWO", "exiting TWO",
                   "stopping"}));
    EXPECT_EQ(one.words, (std::vector<std::string>{"a"}));
    EXPECT_EQ(two.words, (std::vector<std::string>{"b"}));

    // A second block of one kind replaces the first one's contents.
    reader.run("#NEXUS\nbegin one; word a; end; begin one; word c; end;");
    EXPECT_EQ(one.words, (std::vector<std::string>{"c"}));
}

TEST_F(NxsReaderTest, FileWithoutHeaderOrWithHeaderOnly) {
    // The header is checked before ExecuteStarting is called, so without it the log holds the
    // error alone. For the empty text the token found is empty as well, which leaves two blanks
    // before "instead".
    EXPECT_EQ(reader.run("begin one; end;"),
              (Log{"error Expecting #NEXUS to be the first token in the file, but found begin "
                   "instead @1:7"}));
    EXPECT_EQ(reader.run(""),
              (Log{"error Expecting #NEXUS to be the first token in the file, but found  "
                   "instead @1:1"}));
    EXPECT_EQ(reader.run("#NEXUS"), (Log{"starting", "stopping"}));
    // A UTF-8 byte-order mark before the header is no part of the text.
    EXPECT_EQ(reader.run("\xEF\xBB\xBF#NEXUS\nbegin one; word a; end;"),
              (Log{"starting", "entering ONE", "exiting ONE", "stopping"}));
    // End of input right after "[" fails on the very first token: reported without a place.
    EXPECT_EQ(reader.run("["), (Log{"error Unexpected end of file inside comment @0:0"}));
}

TEST_F(NxsReaderTest, UnknownBlocksAreSkippedToTheirEnd) {
    // A skipped block is logged as the text spells it, since no registered block supplies an id.
    // The semicolons after a and b c do not end it; only END does.
    EXPECT_EQ(
        reader.run("#NEXUS\nbegin private_notes; a; b c; end;\nbegin one; word x; end;"),
        (Log{"starting", "skipping private_notes", "entering ONE", "exiting ONE", "stopping"}));
    EXPECT_EQ(reader.run("#NEXUS\nbegin other; x;\n"),
              (Log{"starting", "skipping other",
                   "error Encountered end of file before END or ENDBLOCK in block other @3:1"}));
    // END closes even a skipped block only together with its semicolon. The error stops the run,
    // so block ONE behind it is not entered.
    EXPECT_EQ(reader.run("#NEXUS\nbegin other; end x; begin one; end;"),
              (Log{"starting", "skipping other",
                   "error Expecting ';' after END or ENDBLOCK command, but found x instead "
                   "@2:20"}));
}

TEST_F(NxsReaderTest, RefusedAndDisabledBlocks) {
    reader.refuse = "ONE";
    // EnteringBlock is asked before the block is skipped, so a refused block leaves two lines:
    // first its id ONE, then the text's own spelling, one.
    EXPECT_EQ(reader.run("#NEXUS begin one; word a; end; begin two; end;"),
              (Log{"starting", "entering ONE", "skipping one", "entering TWO", "exiting TWO",
                   "stopping"}));
    EXPECT_TRUE(one.words.empty());
    reader.refuse.clear();

    two.Disable();
    // The earlier run has already entered TWO, so its count need not be zero. Comparing with the
    // value just before this run shows that a disabled block is not even reset.
    const int resets = two.resets;
    EXPECT_EQ(reader.run("#NEXUS begin Two; word b; end; begin one; end;"),
              (Log{"starting", "disabled Two", "entering ONE", "exiting ONE", "stopping"}));
    EXPECT_EQ(two.resets, resets);
    two.Enable();
}

TEST_F(NxsReaderTest, ErrorInABlockStopsTheFile) {
    // Neither "exiting TWO" nor "stopping" follows the error, and the third block is not read, or
    // ONE would hold c and not a. TWO keeps b because that word was stored before FAIL was met.
    EXPECT_EQ(
        reader.run("#NEXUS\nbegin one; word a; end;\nbegin two; word b; fail; end;\n"
                   "begin one; word c; end;"),
        (Log{"starting", "entering ONE", "exiting ONE", "entering TWO", "error FAIL met @3:25"}));
    EXPECT_EQ(one.words, (std::vector<std::string>{"a"}));
    EXPECT_EQ(two.words, (std::vector<std::string>{"b"}));
    EXPECT_EQ(two.errormsg, "FAIL met");

    // A block without END runs into the end of input.
    EXPECT_EQ(reader.run("#NEXUS\nbegin one; word a;"),
              (Log{"starting", "entering ONE", "error Unexpected end of file encountered @2:19"}));
}

TEST_F(NxsReaderTest, CommandCommentsBetweenBlocks) {
    // SHOWALL reports the registered blocks in the order they were added, before the first is
    // entered. LEAVE counts as a normal end of the file, so "stopping" is logged although TWO is
    // not reached.
    EXPECT_EQ(
        reader.run("#NEXUS [&SHOWALL] begin one; end; [&LEAVE] begin two; end;"),
        (Log{"starting", "debug ONE", "debug TWO", "entering ONE", "exiting ONE", "stopping"}));
    // Inside a block the same text is an ordinary comment.
    EXPECT_EQ(reader.run("#NEXUS begin one; [&LEAVE] word a; end; begin two; end;"),
              (Log{"starting", "entering ONE", "exiting ONE", "entering TWO", "exiting TWO",
                   "stopping"}));
    EXPECT_EQ(one.words, (std::vector<std::string>{"a"}));
}

TEST(NxsReader, ImportGoesToTheBlockOfItsKind) {
    WordsBlock data("DATA");
    PlainBlock distances("DISTANCES");
    PlainBlock trees("Trees"); // identifiers are compared without regard to case
    RecordingReader reader;
    // DATA is added last, behind two blocks that import nothing, so the reader has to find it by
    // its kind and not by its place in the list.
    reader.Add(&distances);
    reader.Add(&trees);
    reader.Add(&data);

    const NxsReader::ImportOptionsStruct none;
    EXPECT_FALSE(none.datatype.has_value());
    EXPECT_EQ(none.kind, NxsReader::undefined_kind);
    EXPECT_EQ(none.format, undefined_format);

    EXPECT_EQ(reader.import("CLUSTAL W\nA ACGT\n", NxsReader::characters_kind),
              (Log{"starting", "entering DATA", "exiting DATA", "stopping"}));
    EXPECT_EQ(data.words, (std::vector<std::string>{"CLUSTAL"}));
    EXPECT_EQ(data.resets, 1);

    // Blocks that cannot import are reset and stay empty.
    EXPECT_EQ(reader.import("x", NxsReader::distances_kind),
              (Log{"starting", "entering DISTANCES", "exiting DISTANCES", "stopping"}));
    EXPECT_EQ(reader.import("x", NxsReader::trees_kind),
              (Log{"starting", "entering Trees", "exiting Trees", "stopping"}));
    EXPECT_EQ(distances.resets, 1);
    EXPECT_EQ(trees.resets, 1);
    EXPECT_TRUE(distances.IsEmpty());
    EXPECT_TRUE(trees.IsEmpty());

    // No kind, or no block of it: nothing is read.
    EXPECT_EQ(reader.import("x", NxsReader::undefined_kind), (Log{"starting", "stopping"}));
    // With this block gone its kind has no receiver. That is also why the end of the test detaches
    // only the other two.
    reader.Detach(&trees);
    EXPECT_EQ(reader.import("x", NxsReader::trees_kind), (Log{"starting", "stopping"}));

    // A refused block is not read; a disabled one is reported with the word in its place.
    reader.refuse = "DATA";
    // A refused import leaves no "skipping" line, whereas a refused block in a NEXUS file does.
    EXPECT_EQ(reader.import("y", NxsReader::characters_kind),
              (Log{"starting", "entering DATA", "stopping"}));
    reader.refuse.clear();
    data.Disable();
    // No "entering" line appears, because a disabled block is ruled out before EnteringBlock is
    // asked.
    EXPECT_EQ(reader.import("y", NxsReader::characters_kind),
              (Log{"starting", "disabled y", "stopping"}));
    data.Enable();
    // The word of the first import is still there and y is not, so the refused and the disabled
    // import neither reset the block nor passed it anything.
    EXPECT_EQ(data.words, (std::vector<std::string>{"CLUSTAL"}));

    // An error is reported with its place; the import stops without ExecuteStopping.
    EXPECT_EQ(reader.import("\n  FAIL", NxsReader::characters_kind),
              (Log{"starting", "entering DATA", "error FAIL imported @2:7"}));
    reader.Detach(&distances);
    reader.Detach(&data);
}

TEST(NxsReader, AddAndDetach) {
    WordsBlock a("A"), b("B"), c("C");
    RecordingReader reader;
    reader.Add(&a);
    reader.Add(&b);
    reader.Add(&c);
    // The block in the middle is the one removed, so the run below must find both of its
    // neighbours still registered.
    reader.Detach(&b);
    reader.Detach(&b); // not registered any more: left alone
    EXPECT_EQ(reader.run("#NEXUS begin a; end; begin b; end; begin c; end;"),
              (Log{"starting", "entering A", "exiting A", "skipping b", "entering C", "exiting C",
                   "stopping"}));
    reader.Detach(&a);
    reader.Detach(&c);
}

/// The blocks of the engine, registered as it registers them.
class DataReader : public testing::ErrorKeepingReader {
public:
    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so taxa and assumptions exist before the blocks that take their addresses and
    // outlive them.
    NxsTaxaBlock taxa;
    NxsTreesBlock trees{&taxa};
    NxsAssumptionsBlock assumptions{&taxa};
    NxsCharactersBlock characters{&taxa, &assumptions};
    NxsDistancesBlock distances{&taxa};
    NxsDataBlock data{&taxa, &assumptions};
    NxsSetsBlock sets{&assumptions};

    DataReader() {
        // The element type has to be written out: the addresses have different pointer types, from
        // which the compiler could not deduce one list type.
        for (NxsBlock* b : std::initializer_list<NxsBlock*>{&taxa, &trees, &assumptions,
                                                            &characters, &distances, &data, &sets})
            Add(b);
    }

    /// What every block holds, as its report shows it.
    std::string Contents() {
        // The sets block is left out because the sets it reads are stored in the assumptions
        // block, whose report shows them.
        std::string s;
        for (NxsBlock* b : std::initializer_list<NxsBlock*>{&taxa, &trees, &assumptions,
                                                            &characters, &distances, &data})
            s += Report(*b);
        return s;
    }
};

TEST(NxsReaderCheckpoint, RestoringUndoesWhatAFailedFileChanged) {
    DataReader r;
    ASSERT_TRUE(r.Run(std::string(testing::kTaxaAndCharacters) +
                      "begin sets; charset a = 1-3; taxset t = 1 2; end;\n"
                      "begin trees; tree one = ((Homo,Pan),'Gorilla gorilla',Pongo); end;\n"
                      "begin distances; matrix\nHomo 0\nPan 1 0\n'Gorilla gorilla' 2 2 0\n"
                      "Pongo 3 3 3 0\n; end;\n"))
        << r.error;
    // This exclusion comes from a call and not from the file, so the checkpoint has to carry it
    // too. The index counts from 0: this is the character that the text would call 5.
    r.characters.ExcludeCharacter(4);
    const std::string before = r.Contents();

    NxsReader::Checkpoint checkpoint = r.SaveBlocks();
    // Sets are added and applied, the taxa replaced, and a matrix read in part.
    EXPECT_FALSE(r.Run("begin assumptions; charset b = 4; exset * e = 1-2; end;\n"
                       "begin sets; charset a = 9; end;\n"
                       "begin taxa; dimensions ntax=2; taxlabels x y; end;\n"
                       "begin trees; tree two = (x,y); end;\n"
                       "begin characters; dimensions nchar=4; format datatype=dna;\n"
                       "  matrix x ACGT y AC!T; end;\n"));
    // Guards the comparison after the restore, which would pass even if RestoreBlocks did nothing,
    // had the failed file changed nothing.
    ASSERT_NE(r.Contents(), before);
    r.RestoreBlocks(checkpoint);
    EXPECT_EQ(r.Contents(), before);
    EXPECT_TRUE(r.characters.HasMatrix());
    // The failed file had redefined a as 9, which would read {8} here; the 1-3 of the first file
    // is back.
    EXPECT_EQ(r.assumptions.GetCharSet("a"), (NxsUnsignedSet{0, 1, 2}));
    // The starred exset 1-2 covered index 0, so an active character here shows that its effect was
    // undone along with its definition.
    EXPECT_TRUE(r.characters.IsActiveChar(0));
    EXPECT_FALSE(r.characters.IsActiveChar(4));

    // The blocks read on as before; a checkpoint restored is used up.
    EXPECT_TRUE(r.Run("begin sets; charset c = 10; end;")) << r.error;
    EXPECT_EQ(r.assumptions.GetCharSet("c"), (NxsUnsignedSet{9}));
    // The set c was defined after the checkpoint was taken, so it would vanish here if the
    // checkpoint still restored anything.
    r.RestoreBlocks(checkpoint);
    EXPECT_EQ(r.assumptions.GetCharSet("c"), (NxsUnsignedSet{9}));
}

} // namespace
} // namespace loxa::nexus
