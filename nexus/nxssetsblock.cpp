#include "nexus/nxssetsblock.h"

#include "nexus/nxsassumptionsblock.h"
#include "nexus/nxsreader.h"

namespace loxa::nexus {

NxsSetsBlock::NxsSetsBlock(NxsAssumptionsBlock* sets) : sets(sets) {
    id = "SETS";
}

void NxsSetsBlock::Reset() {
    errormsg.clear();
    isEnabled = true;
    isEmpty = true;
    isUserSupplied = false;
}

void NxsSetsBlock::Read(NxsToken& token) {
    static constexpr Command<NxsSetsBlock> commands[] = {
        {"CHARSET", &NxsSetsBlock::HandleCharset},
        {"TAXSET", &NxsSetsBlock::HandleTaxset},
    };
    ReadCommands(token, commands, &NxsSetsBlock::HandleEndblock);
}

// The definitions go through the assumptions block's own handlers, so that a variant of
// that block which lets a definition name earlier sets does so here as well.
void NxsSetsBlock::HandleCharset(NxsToken& token) {
    sets->HandleCharset(token);
    sets->NoteSetsRead();
}

void NxsSetsBlock::HandleTaxset(NxsToken& token) {
    sets->HandleTaxset(token);
    sets->NoteSetsRead();
}

void NxsSetsBlock::HandleEndblock(NxsToken& token) {
    DemandEndSemicolon(token, "Expecting ';' to terminate the END or ENDBLOCK command, but found ");
}

void NxsSetsBlock::SkippingCommand(NxsString commandName) {
    if (nexus)
        nexus->NexusNotice("Skipping the " + commandName + " command of the " + id +
                           " block: only its CHARSET and TAXSET definitions are read.");
}

} // namespace loxa::nexus
