/*
 * Dispatches the contents of a file to registered block objects, which form a list linked through
 * their own next pointers. Execute() looks up the name after each BEGIN in that list and either
 * lets the block read or passes over its text with SkipBlock(); Import() picks one block by the
 * kind of data. Both read through ReadBlock(), which turns NEXUS errors and exhausted memory into
 * a NexusError() call and a false result, and records the block in failedBlock. Progress is told
 * to derived classes through virtual callbacks that do nothing by default.
 */
#include "nexus/nxsreader.h"

#include <new>

#include "nexus/nxsblock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

void NxsReader::Add(NxsBlock* b) {
    b->SetNexus(this);
    // The block becomes the end of the list, so it must not be registered already: clearing its
    // link would cut off the blocks behind it.
    b->next = nullptr;
    if (!blockList) {
        blockList = b;
        return;
    }
    NxsBlock* last = blockList;
    while (last->next) last = last->next;
    last->next = b;
}

void NxsReader::Detach(NxsBlock* b) {
    // Walks the links rather than the blocks, so that removing the first block needs no case of
    // its own. A block that is not in the list is left untouched.
    for (NxsBlock** p = &blockList; *p; p = &(*p)->next) {
        if (*p == b) {
            *p = b->next;
            b->next = nullptr;
            b->SetNexus(nullptr);
            return;
        }
    }
}

bool NxsReader::SkipBlock(NxsToken& token, const NxsString& name) {
    for (;;) {
        token.GetNextToken();
        // The last token of a file can arrive with the end already reached; only an empty token
        // means that nothing is left.
        if (token.AtEOF() && token.GetTokenLength() == 0) {
            NexusError(NxsString("Encountered end of file before END or ENDBLOCK in block ") + name,
                       token.GetFilePosition(), token.GetFileLine(), token.GetFileColumn());
            return false;
        }
        if (token.Equals("END") || token.Equals("ENDBLOCK")) break;
    }
    token.GetNextToken();
    if (!token.Equals(";")) {
        NexusError(NxsString("Expecting ';' after END or ENDBLOCK command, but found ") +
                       token.GetToken() + " instead",
                   token.GetFilePosition(), token.GetFileLine(), token.GetFileColumn());
        return false;
    }
    return true;
}

// Runs the given read with currBlock set to the block. ExitingBlock() is called only when the read
// succeeds; after a failure the block keeps whatever the read had put into it, which is what
// RestoreBlocks() is for.
template <class Read>
bool NxsReader::ReadBlock(NxsToken& token, NxsBlock* b, bool blockMessage, Read read) {
    currBlock = b;
    try {
        read();
    } catch (const NxsException& x) {
        // Import() asks for the block's own errormsg, with the exception's text as the fallback;
        // Execute() takes the exception's text. currBlock is still set during the call, so an
        // override of NexusError() can see which block failed.
        NexusError(blockMessage && !b->errormsg.empty() ? b->errormsg : x.msg, x.pos, x.line,
                   x.col);
        currBlock = nullptr;
        failedBlock = b;
        return false;
    } catch (const std::bad_alloc&) {
        currBlock = nullptr;
        failedBlock = b;
        NexusError(NxsString("Not enough memory to read the ") + b->id + " block. " +
                       NxsBlock::kFreeMemoryAdvice,
                   token.GetFilePosition(), token.GetFileLine(), token.GetFileColumn());
        return false;
    } catch (...) {
        // Other exceptions go on to the caller unreported, but FailedBlock() still names the block
        // they came from.
        currBlock = nullptr;
        failedBlock = b;
        throw;
    }
    ExitingBlock(token, b->id);
    return true;
}

// A false return leaves at once, without ExecuteStopping(), even when ExecuteStarting() was
// called; overrides that pair the two must allow for that.
bool NxsReader::Execute(NxsToken& token, bool notifyStartStop) {
    currBlock = nullptr;
    failedBlock = nullptr;
    try {
        token.GetNextToken();
    } catch (const NxsException&) {
        NexusError(token.errormsg, 0, 0, 0);
        return false;
    }
    if (!token.Equals("#NEXUS")) {
        NexusError(NxsString("Expecting #NEXUS to be the first token in the file, but found ") +
                       token.GetToken() + " instead",
                   token.GetFilePosition(), token.GetFileLine(), token.GetFileColumn());
        return false;
    }
    if (notifyStartStop) ExecuteStarting();

    for (;;) {
        // Requested anew before each token at this level, because the &SHOWALL and &LEAVE branches
        // below need command comments to arrive as tokens.
        token.SetLabileFlagBit(NxsToken::saveCommandComments);
        token.GetNextToken();
        if (token.AtEOF() && token.GetTokenLength() == 0) break;

        if (token.Equals("BEGIN")) {
            token.GetNextToken();
            const NxsString name = token.GetToken();
            // The first block whose id matches decides: if it is disabled, a later one with the
            // same id is not tried.
            NxsBlock* b = blockList;
            while (b && !b->id.EqualsCaseInsensitive(name)) b = b->next;

            if (b && !b->IsEnabled()) {
                SkippingDisabledBlock(name);
                if (!SkipBlock(token, name)) return false;
            } else if (b && EnteringBlock(token, b->id)) {
                b->BeginRead();
                if (!ReadBlock(token, b, false, [&] { b->Read(token); })) return false;
            } else {
                // Reached both for a name without a registered block and for a block that
                // EnteringBlock() refused.
                NxsString skipped = name;
                skipped.BlanksToUnderscores();
                SkippingBlock(skipped);
                if (!SkipBlock(token, skipped)) return false;
            }
        } else if (token.Equals("&SHOWALL")) {
            for (NxsBlock* b = blockList; b; b = b->next) DebugReportBlock(*b);
        } else if (token.Equals("&LEAVE")) {
            // Leaving early counts as success: ExecuteStopping() still runs and the result is
            // true.
            break;
        }
        currBlock = nullptr;
    }

    if (notifyStartStop) ExecuteStopping();
    currBlock = nullptr;
    return true;
}

bool NxsReader::Import(NxsToken& token, ImportOptionsStruct options, bool notifyStartStop) {
    currBlock = nullptr;
    failedBlock = nullptr;
    const char* id = nullptr;
    switch (options.kind) {
    case characters_kind:
        id = "DATA";
        break;
    case distances_kind:
        id = "DISTANCES";
        break;
    case trees_kind:
        id = "TREES";
        break;
    case undefined_kind:
        break;
    }
    if (notifyStartStop) ExecuteStarting();

    // The first word of the file; the block's reader knows what it means in its format.
    token.GetNextToken();
    // With undefined_kind there is no id, so no block is found and the import succeeds without
    // reading data.
    NxsBlock* b = id ? blockList : nullptr;
    while (b && !b->id.EqualsCaseInsensitive(id)) b = b->next;
    if (b && !b->IsEnabled()) {
        SkippingDisabledBlock(token.GetToken());
    } else if (b && EnteringBlock(token, b->id)) {
        // The block is emptied first, and its ImportRead() starts with the first word of the file
        // as the current token.
        b->Reset();
        if (!ReadBlock(token, b, true, [&] { b->ImportRead(token, options); })) return false;
    }

    if (notifyStartStop) ExecuteStopping();
    currBlock = nullptr;
    return true;
}

NxsReader::Checkpoint NxsReader::SaveBlocks() const {
    Checkpoint c;
    // Blocks that return null from SaveContents() get no entry, so RestoreBlocks() leaves them as
    // they are.
    for (NxsBlock* b = blockList; b; b = b->next)
        if (std::unique_ptr<NxsBlock> contents = b->SaveContents())
            c.saved.emplace_back(b, std::move(contents));
    return c;
}

void NxsReader::RestoreBlocks(Checkpoint& checkpoint) {
    for (auto& [block, contents] : checkpoint.saved) block->RestoreContents(*contents);
    // The contents are released once put back, so restoring the same checkpoint again does
    // nothing.
    checkpoint.saved.clear();
}

void NxsReader::DebugReportBlock(NxsBlock&) {}

void NxsReader::ExecuteStarting() {}

void NxsReader::ExecuteStopping() {}

// Accepts each block unless overridden, so that a plain reader fills all enabled blocks it meets.
bool NxsReader::EnteringBlock(const NxsToken&, NxsString) {
    return true;
}

void NxsReader::ExitingBlock(const NxsToken&, NxsString) {}

void NxsReader::OutputComment(const NxsString&) {}

void NxsReader::NexusError(NxsString, file_pos, long, long) {}

void NxsReader::NexusNotice(NxsString) {}

void NxsReader::SkippingDisabledBlock(NxsString) {}

void NxsReader::SkippingBlock(NxsString) {}

} // namespace loxa::nexus
