#ifndef LOXA_NEXUS_NXSREADER_H
#define LOXA_NEXUS_NXSREADER_H

/**
 * @file
 * @brief Walks a NEXUS file and hands each block to the registered block object.
 */

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "nexus/nxsdefs.h"
#include "nexus/nxsstring.h"

namespace loxa::nexus {

class NxsBlock;
class NxsToken;

/**
 * @brief Keeps the registered blocks and reads NEXUS files through them.
 *
 * Blocks are not owned. What happens during a read is reported through the virtual
 * callbacks, which the engine's interpreter overrides; the reader never throws on its
 * own account.
 */
class NxsReader {
public:
    /// The data types, for the data type of an import.
    using enum DataTypesEnum;
    /// The kind of data an import reads, which selects the block that receives it.
    enum ImportKindOptionsEnum {
        undefined_kind = 0,
        characters_kind = 1, ///< the DATA block
        distances_kind = 2,  ///< the DISTANCES block
        trees_kind = 3       ///< the TREES block
    };

    /// What Import() reads: all undefined after construction.
    struct ImportOptionsStruct {
        /// The data type of the alignment; the importing block's default when not given.
        std::optional<DataTypesEnum> datatype;
        ImportKindOptionsEnum kind = undefined_kind;
        sourceFormatEnum format = undefined_format;
    };

    NxsReader() = default;
    virtual ~NxsReader() = default;
    NxsReader(const NxsReader&) = delete;
    NxsReader& operator=(const NxsReader&) = delete;

    /// Appends @p b to the block list; registration order is dispatch order.
    void Add(NxsBlock* b);
    /// Unlinks @p b if it is registered.
    void Detach(NxsBlock* b);
    /// Reads one NEXUS file from @p token; false when an error has been reported and the
    /// rest of the file left unread.
    bool Execute(NxsToken& token, bool notifyStartStop = true);
    /// The block whose reading ended the last Execute() or Import() with an error (also an
    /// error that is no NEXUS error); null after a read that succeeded or that failed outside
    /// every block.
    const NxsBlock* FailedBlock() const { return failedBlock; }
    /**
     * @brief Reads one foreign file (Clustal, FASTA, PHYLIP) from @p token into the block
     * that @p options.kind selects, through that block's ImportRead().
     *
     * The block is announced with EnteringBlock() and ExitingBlock() as in Execute(), and an
     * error of its ImportRead() is reported through NexusError(); no block for the kind means
     * that nothing is read. False when an error has been reported.
     */
    bool Import(NxsToken& token, ImportOptionsStruct options, bool notifyStartStop = true);

    /// The contents of the registered blocks at one moment (SaveBlocks()).
    class Checkpoint {
        friend class NxsReader;
        std::vector<std::pair<NxsBlock*, std::unique_ptr<NxsBlock>>> saved;
    };
    /**
     * @brief Saves the contents of every registered block that has contents to protect
     * (NxsBlock::SaveContents()), so that a read that fails can be undone: a caller that
     * keeps the data of a failed file unchanged saves before Execute() or Import() and
     * restores when it returns false.
     */
    Checkpoint SaveBlocks() const;
    /// Puts back the contents @p checkpoint holds into the blocks they were saved from,
    /// which must still be registered.
    void RestoreBlocks(Checkpoint& checkpoint);

    virtual void DebugReportBlock(NxsBlock& b);
    virtual void ExecuteStarting();
    virtual void ExecuteStopping();
    /// Called before a registered block reads; false refuses the block.
    virtual bool EnteringBlock(const NxsToken& token, NxsString blockName);
    virtual void ExitingBlock(const NxsToken& token, NxsString blockName);
    virtual void OutputComment(const NxsString& msg);
    virtual void NexusError(NxsString msg, file_pos pos, long line, long col);
    /// A notice about what is being read that is not an error: a command passed over, or a
    /// choice made where the file left it open. Does nothing here.
    virtual void NexusNotice(NxsString msg);
    virtual void SkippingDisabledBlock(NxsString blockName);
    virtual void SkippingBlock(NxsString blockName);

protected:
    NxsBlock* blockList = nullptr;
    NxsBlock* currBlock = nullptr;

private:
    /// Lets @p b read through @p read between EnteringBlock() and ExitingBlock(); false after
    /// an error report (of the block's errormsg where @p blockMessage and it has one), with
    /// failedBlock set.
    template <class Read>
    bool ReadBlock(NxsToken& token, NxsBlock* b, bool blockMessage, Read read);
    NxsBlock* failedBlock = nullptr;

    /// Skips an unread block up to END or ENDBLOCK and its ";"; false after an error report.
    bool SkipBlock(NxsToken& token, const NxsString& name);
};

} // namespace loxa::nexus

#endif
