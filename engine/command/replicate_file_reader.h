#ifndef LOXA_ENGINE_COMMAND_REPLICATE_FILE_READER_H
#define LOXA_ENGINE_COMMAND_REPLICATE_FILE_READER_H

/**
 * @file
 * @brief The reader of a file of bootstrap replicates: each CHARACTERS or DATA block is one
 * replicate data set.
 */

#include <functional>

#include "engine/util/message_sink.h"
#include "nexus/nxscharactersblock.h"
#include "nexus/nxsdatablock.h"
#include "nexus/nxsreader.h"
#include "nexus/nxstaxablock.h"

namespace loxa::engine {

/**
 * @brief Reads a NEXUS file of replicate data sets into blocks of its own.
 *
 * Only TAXA, CHARACTERS and DATA blocks are read, into this reader's blocks, never into the
 * interpreter's: whatever the file holds, and wherever it fails, the interpreter's blocks and
 * analysis stay as they are. Every other block (LOXA blocks among them: their commands would
 * run against data the interpreter does not hold) is skipped with a message. After each
 * CHARACTERS or DATA block the data set just read is handed to the replicate's analysis, so
 * that a file may mix the two; a TAXA block only supplies the taxa of the CHARACTERS blocks
 * after it.
 */
class CReplicateFileReader : public nexus::NxsReader {
public:
    struct Events {
        /// The number of the replicate about to be read, for the messages.
        std::function<unsigned()> replicateNumber;
        /// Analyses @p block, just read, as one replicate; may raise an NxsException, which
        /// ends the reading.
        std::function<void(const nexus::NxsToken& token, nexus::NxsCharactersBlock& block)> analyse;
        /// Reports an error in the file.
        std::function<void(const nexus::NxsString& msg, nexus::file_pos pos, long line, long col)>
            error;
    };

    CReplicateFileReader(MessageSink& sink, Events events);
    ~CReplicateFileReader() override;
    CReplicateFileReader(const CReplicateFileReader&) = delete;
    CReplicateFileReader& operator=(const CReplicateFileReader&) = delete;

    bool EnteringBlock(const nexus::NxsToken& token, nexus::NxsString blockName) override;
    void ExitingBlock(const nexus::NxsToken& token, nexus::NxsString blockName) override;
    void SkippingBlock(nexus::NxsString blockName) override;
    void NexusError(nexus::NxsString msg, nexus::file_pos pos, long line, long col) override;

private:
    MessageSink& sink;
    Events events;
    nexus::NxsTaxaBlock taxa;
    nexus::NxsCharactersBlock characters;
    nexus::NxsDataBlock data;
};

} // namespace loxa::engine

#endif
