/*
 * Keeps newtaxa true after construction and each reset, so the inherited ReadRowLabel() adds
 * first-page row labels to the taxa block.
 */
#include "nexus/nxsdatablock.h"

namespace loxa::nexus {

NxsDataBlock::NxsDataBlock(NxsTaxaBlock* tb, NxsAssumptionsBlock* ab) : NxsCharactersBlock(tb, ab) {
    id = "DATA";
    newtaxa = true;
}

void NxsDataBlock::Reset() {
    NxsCharactersBlock::Reset();
    newtaxa = true;
}

void NxsDataBlock::TransferTo(NxsCharactersBlock& target) {
    target.Reset();
    target.Consume(*this);
}

} // namespace loxa::nexus
