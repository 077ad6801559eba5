#ifndef LOXA_NEXUS_NXSBLOCK_H
#define LOXA_NEXUS_NXSBLOCK_H

/**
 * @file
 * @brief Base class of every object that reads one kind of NEXUS block.
 */

#include <ostream>

#include "nexus/nxsdefs.h"
#include "nexus/nxsreader.h"
#include "nexus/nxsstring.h"

namespace loxa::nexus {

class NxsReader;
class NxsToken;

/**
 * @brief Reads the commands of one block kind, identified by @c id (upper case).
 *
 * Derived blocks follow one shape in Read(): a ";" after the block name, then commands
 * compared as whole words without regard to case, up to END or ENDBLOCK; unknown commands
 * are passed to SkippingCommand() and skipped to their ";". Errors are stored in
 * @c errormsg and thrown as NxsException at the token's position.
 */
class NxsBlock {
    friend class NxsReader;

public:
    NxsBlock() = default;
    virtual ~NxsBlock() = default;
    NxsBlock(const NxsBlock&) = delete;
    NxsBlock& operator=(const NxsBlock&) = delete;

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
    /// Reads the block from the token after its name up to and including END;.
    virtual void Read(NxsToken& token);
    /**
     * @brief Reads a foreign file (not NEXUS) whose first word @p token holds; does nothing
     * here, so that a block that cannot import stays empty.
     */
    virtual void ImportRead(NxsToken& token, NxsReader::ImportOptionsStruct options);

    void SetNexus(NxsReader* nxsptr) { nexus = nxsptr; }
    NxsString GetID() const { return id; }
    bool IsEmpty() const { return isEmpty; }
    void Enable() { isEnabled = true; }
    void Disable() { isEnabled = false; }
    bool IsEnabled() const { return isEnabled; }
    bool IsUserSupplied() const { return isUserSupplied; }

    NxsString errormsg;

protected:
    /// Stores @p msg in errormsg and throws it at the token's place.
    [[noreturn]] void ThrowError(const NxsString& msg, const NxsToken& token);
    /// Reads the token after END or ENDBLOCK; raises @p message + token + " instead" unless ";".
    void DemandEndSemicolon(NxsToken& token, const char* message);
    /// Skips tokens up to the next ";"; end of input raises "Unexpected end of file encountered".
    void SkipToSemicolon(NxsToken& token);
    /// Raises "Unexpected end of file encountered" when the tokenizer is at end of input.
    void DemandNotEOF(NxsToken& token);
    /// Reads the token after the block name; raises "Expecting ';' after " + id +
    /// " block name, but found " + token + @p tail unless it is ";".
    void DemandBlockNameSemicolon(NxsToken& token, const char* tail = " instead");
    /**
     * @brief For a command name the block does not handle itself: END or ENDBLOCK read
     * their ";" and return true (the block ends); any other command goes to
     * SkippingCommand() and is skipped to its ";", and false is returned.
     */
    bool HandleEndOrUnknownCommand(NxsToken& token);

    sourceFormatEnum sourceFormat = nexus_format;
    bool isEmpty = true;
    bool isEnabled = true;
    bool isUserSupplied = false;
    NxsReader* nexus = nullptr;
    NxsBlock* next = nullptr;
    NxsString id;
};

} // namespace loxa::nexus

#endif
