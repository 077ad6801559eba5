#ifndef LOXA_NEXUS_NXSBLOCK_H
#define LOXA_NEXUS_NXSBLOCK_H

/**
 * @file
 * @brief Base class of every object that reads one kind of NEXUS block.
 */

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>
#include <type_traits>
#include <utility>

#include "nexus/nxsdefs.h"
#include "nexus/nxsreader.h"
#include "nexus/nxsstring.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

class NxsReader;

/**
 * @brief Reads the commands of one block kind, identified by @c id (upper case).
 *
 * Derived blocks follow one shape in Read(): a ";" after the block name, then commands
 * compared as whole words without regard to case, up to END or ENDBLOCK; unknown commands
 * are passed to SkippingCommand() and skipped to their ";". A block describes its commands
 * in a table of Command entries and reads them with ReadCommands(). Errors are stored in
 * @c errormsg and thrown as NxsException at the token's position.
 */
class NxsBlock {
    friend class NxsReader;
    friend class NxsFormatReader;

public:
    NxsBlock() = default;
    virtual ~NxsBlock() = default;

    /// 1-based number of a character label, 0 when there is none.
    virtual unsigned CharLabelToNumber(NxsString label);
    /// 1-based number of a taxon label, 0 when there is none.
    virtual unsigned TaxonLabelToNumber(NxsString label);
    /// Called for a command the block does not know.
    virtual void SkippingCommand(NxsString commandName);
    /// Prints a summary of the block's contents.
    virtual void Report(std::ostream& out);
    /// Returns to the empty state.
    virtual void Reset();
    /// Called by the reader when a block of this kind begins, before Read(): Reset() here; a
    /// block whose definitions add up over several blocks of its kind keeps them.
    virtual void BeginRead() { Reset(); }
    /// Reads the block from the token after its name up to and including END;.
    virtual void Read(NxsToken& token);
    /**
     * @brief Reads a foreign file (not NEXUS) whose first word @p token holds; does nothing
     * here, so that a block that cannot import stays empty.
     */
    virtual void ImportRead(NxsToken& token, NxsReader::ImportOptionsStruct options);

    /**
     * @brief A copy of the block's contents, to be put back with RestoreContents() when what
     * is read next fails; nullptr (here) for a block that holds nothing to protect.
     *
     * The copy is not registered with a reader. Large contents that never change once read
     * (the cells of a matrix) are shared with the copy, not duplicated.
     */
    virtual std::unique_ptr<NxsBlock> SaveContents() const;
    /// Puts back the contents of @p saved, which this block's SaveContents() returned.
    virtual void RestoreContents(NxsBlock& saved);

    void SetNexus(NxsReader* nxsptr) { nexus = nxsptr; }
    NxsString GetID() const { return id; }
    bool IsEmpty() const { return isEmpty; }
    void Enable() { isEnabled = true; }
    void Disable() { isEnabled = false; }
    bool IsEnabled() const { return isEnabled; }
    bool IsUserSupplied() const { return isUserSupplied; }

    NxsString errormsg;

protected:
    /// Copy and assignment copy the contents of a block (SaveContents()), never its place in
    /// a reader's list of blocks: a copy is not registered, and an assigned block keeps its
    /// reader and its successor.
    NxsBlock(const NxsBlock& other)
        : errormsg(other.errormsg), sourceFormat(other.sourceFormat), isEmpty(other.isEmpty),
          isEnabled(other.isEnabled), isUserSupplied(other.isUserSupplied), id(other.id) {}
    NxsBlock& operator=(const NxsBlock& other) {
        errormsg = other.errormsg;
        sourceFormat = other.sourceFormat;
        isEmpty = other.isEmpty;
        isEnabled = other.isEnabled;
        isUserSupplied = other.isUserSupplied;
        return *this;
    }
    /// SaveContents() and RestoreContents() of a block of type @p Block.
    template <class Block> static std::unique_ptr<NxsBlock> CopyContents(const Block& b) {
        return std::unique_ptr<NxsBlock>(new Block(b));
    }
    template <class Block> static void MoveContents(Block& b, NxsBlock& saved) {
        b = std::move(static_cast<Block&>(saved));
    }

    /// What a message about exhausted memory advises.
    static constexpr const char* kFreeMemoryAdvice =
        "Close other programs to free memory, or read a smaller data set.";

    /// A row of a block's command table: the keyword, matched as a whole word without regard
    /// to case, and the member that reads the rest of the command up to and including its ";".
    template <class Block> struct Command {
        const char* keyword;
        void (Block::*handle)(NxsToken&);
    };

    /**
     * @brief The shared part of Read(): marks the block as read from input, demands the ";"
     * after the block name (DemandBlockNameSemicolon() with @p nameTail), then reads the
     * commands. Each command keyword goes to its row of @p commands; END and ENDBLOCK go to
     * @p end, and then the block ends; any other command goes to SkippingCommand() and is
     * skipped to its ";". End of input where a keyword is expected raises "Unexpected end of
     * file encountered". Memory that runs out in a command is that command's error.
     */
    template <class Block, std::size_t N>
    void ReadCommands(NxsToken& token, const Command<Block> (&commands)[N],
                      std::type_identity_t<void (Block::*)(NxsToken&)> end,
                      const char* nameTail = " instead");
    /// END or ENDBLOCK for a block whose message names the command read: raises "Expecting
    /// ';' to terminate the " + END or ENDBLOCK + " command, but found " + token + " instead"
    /// unless the next token is ";".
    void HandleEndCommand(NxsToken& token);

    /// Stores @p msg in errormsg and throws it at the token's place.
    [[noreturn]] void ThrowError(const NxsString& msg, const NxsToken& token);
    /// Reads the token after END or ENDBLOCK; raises @p message + token + " instead" unless ";".
    void DemandEndSemicolon(NxsToken& token, const char* message);
    /// Skips tokens up to the next ";"; end of input raises "Unexpected end of file encountered".
    void SkipToSemicolon(NxsToken& token);
    /// Raises "Unexpected end of file encountered" when the tokenizer is at end of input.
    void DemandNotEOF(NxsToken& token);
    /// Reads the next token, which must be "="; raises @p errorStart + token + " instead"
    /// otherwise, or the end-of-file error at end of input.
    void DemandEquals(NxsToken& token, const NxsString& errorStart);
    /// Reads the token after the block name; raises "Expecting ';' after " + id +
    /// " block name, but found " + token + @p tail unless it is ";".
    void DemandBlockNameSemicolon(NxsToken& token, const char* tail = " instead");

    sourceFormatEnum sourceFormat = nexus_format;
    bool isEmpty = true;
    bool isEnabled = true;
    bool isUserSupplied = false;
    NxsReader* nexus = nullptr;
    NxsBlock* next = nullptr;
    NxsString id;
};

template <class Block, std::size_t N>
void NxsBlock::ReadCommands(NxsToken& token, const Command<Block> (&commands)[N],
                            std::type_identity_t<void (Block::*)(NxsToken&)> end,
                            const char* nameTail) {
    isEmpty = false;
    isUserSupplied = true;
    DemandBlockNameSemicolon(token, nameTail);
    Block& self = static_cast<Block&>(*this);
    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);
        if (token.Equals("END") || token.Equals("ENDBLOCK")) {
            (self.*end)(token);
            return;
        }
        const Command<Block>* command =
            std::find_if(std::begin(commands), std::end(commands),
                         [&](const Command<Block>& c) { return token.Equals(c.keyword); });
        if (command != std::end(commands)) {
            try {
                (self.*command->handle)(token);
            } catch (const std::bad_alloc&) {
                ThrowError(NxsString("Not enough memory for the ") + command->keyword +
                               " command of the " + id + " block. " + kFreeMemoryAdvice,
                           token);
            }
        } else {
            SkippingCommand(token.GetToken());
            SkipToSemicolon(token);
        }
    }
}

} // namespace loxa::nexus

#endif
