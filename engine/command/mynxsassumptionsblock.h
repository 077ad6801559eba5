#ifndef LOXA_ENGINE_COMMAND_MYNXSASSUMPTIONSBLOCK_H
#define LOXA_ENGINE_COMMAND_MYNXSASSUMPTIONSBLOCK_H

/**
 * @file
 * @brief The engine's ASSUMPTIONS block, in which a set may name sets defined before it.
 */

#include "nexus/nxsassumptionsblock.h"

namespace loxa::engine {

/**
 * @brief An NxsAssumptionsBlock whose CHARSET and EXSET may name earlier character sets
 * and whose TAXSET may name earlier taxon sets (`CHARSET b = a 10;`).
 */
class myNxsAssumptionsBlock : public nexus::NxsAssumptionsBlock {
public:
    explicit myNxsAssumptionsBlock(nexus::NxsTaxaBlock* t) : NxsAssumptionsBlock(t) {}

    void HandleCharset(nexus::NxsToken& token) override { ReadCharset(token, true); }
    void HandleTaxset(nexus::NxsToken& token) override { ReadTaxset(token, true); }
    void HandleExset(nexus::NxsToken& token) override { ReadExset(token, true); }
};

} // namespace loxa::engine

#endif
