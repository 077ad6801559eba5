/*
 * Connects a NEXUS reader to three blocks it owns and passes on what happens through callbacks.
 * Entering or skipping a block writes a line to the sink, leaving a CHARACTERS or DATA block hands
 * over the block just read, and errors go to the error callback. Leaving a TAXA block starts no
 * analysis.
 */
#include "engine/command/replicate_file_reader.h"

#include <string>
#include <utility>

namespace loxa::engine {

using nexus::NxsString;
using nexus::NxsToken;

CReplicateFileReader::CReplicateFileReader(MessageSink& param_sink, Events param_events)
    : sink(param_sink), events(std::move(param_events)), characters(&taxa, nullptr),
      data(&taxa, nullptr) {
    Add(&taxa);
    Add(&characters);
    Add(&data);
}

CReplicateFileReader::~CReplicateFileReader() {
    // The blocks are members and die before the base class destructor runs, so they are detached
    // while they still exist.
    Detach(&data);
    Detach(&characters);
    Detach(&taxa);
}

bool CReplicateFileReader::EnteringBlock(const NxsToken&, NxsString blockName) {
    sink.Line("Reading " + blockName + " block for bootstrap replicate " +
              std::to_string(events.replicateNumber()) + ".");
    return true;
}

void CReplicateFileReader::ExitingBlock(const NxsToken& token, NxsString blockName) {
    if (blockName == "CHARACTERS")
        events.analyse(token, characters);
    else if (blockName == "DATA")
        events.analyse(token, data);
}

void CReplicateFileReader::SkippingBlock(NxsString blockName) {
    sink.Line("Skipping (" + blockName +
              ") block, which cannot be handled while performing a bootstrap analysis.");
}

void CReplicateFileReader::NexusError(NxsString msg, nexus::file_pos pos, long line, long col) {
    events.error(msg, pos, line, col);
}

} // namespace loxa::engine
