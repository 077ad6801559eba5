#ifndef LOXA_NEXUS_NXSDATABLOCK_H
#define LOXA_NEXUS_NXSDATABLOCK_H

/**
 * @file
 * @brief The DATA block: a CHARACTERS block that defines its own taxa.
 */

#include "nexus/nxscharactersblock.h"

namespace loxa::nexus {

/**
 * @brief Reads a DATA block, which is a CHARACTERS block with NEWTAXA always in effect.
 *
 * After a file has been executed the engine moves its contents into the characters block
 * (TransferTo()), so that every alignment is found in one place.
 */
class NxsDataBlock : public NxsCharactersBlock {
public:
    NxsDataBlock(NxsTaxaBlock* tb, NxsAssumptionsBlock* ab);

    /// The characters block's reset, with NEWTAXA set.
    void Reset() override;
    std::unique_ptr<NxsBlock> SaveContents() const override { return CopyContents(*this); }
    void RestoreContents(NxsBlock& saved) override { MoveContents(*this, saved); }
    /// Resets @p target and hands it everything this block holds; this block ends up empty.
    void TransferTo(NxsCharactersBlock& target);
};

} // namespace loxa::nexus

#endif
