#ifndef LOXA_NEXUS_NXSSETSBLOCK_H
#define LOXA_NEXUS_NXSSETSBLOCK_H

/**
 * @file
 * @brief The SETS block, where most programs write their character and taxon sets.
 */

#include "nexus/nxsblock.h"

namespace loxa::nexus {

class NxsAssumptionsBlock;

/**
 * @brief Reads CHARSET and TAXSET into the sets of an assumptions block, exactly as if they
 * stood in an ASSUMPTIONS block, so that every command that names a set finds them there.
 *
 * The other commands of the block (CHARPARTITION, TAXPARTITION, TREESET, ...) are skipped,
 * each with a notice through the reader's NexusNotice(). The block holds nothing of its own:
 * resetting it leaves the sets alone, which belong to the assumptions block.
 */
class NxsSetsBlock : public NxsBlock {
public:
    /// The sets are read into @p sets (not owned).
    explicit NxsSetsBlock(NxsAssumptionsBlock* sets);

    void Reset() override;
    void Read(NxsToken& token) override;
    void SkippingCommand(NxsString commandName) override;

private:
    void HandleCharset(NxsToken& token);
    void HandleTaxset(NxsToken& token);
    void HandleEndblock(NxsToken& token);

    NxsAssumptionsBlock* sets;
};

} // namespace loxa::nexus

#endif
