#ifndef LOXA_ENGINE_COMMAND_MYNEXUSTOKEN_H
#define LOXA_ENGINE_COMMAND_MYNEXUSTOKEN_H

/**
 * @file
 * @brief The engine's tokenizer, which prints the output comments of NEXUS files.
 */

#include "nexus/nxstoken.h"

namespace loxa::engine {

/**
 * @brief An NxsToken that writes every output comment (`[!...]`) to standard output,
 * on a line of its own and not through the log.
 */
class MyNexusToken : public nexus::NxsToken {
public:
    explicit MyNexusToken(std::istream& i) : NxsToken(i) {}

protected:
    void OutputComment(const nexus::NxsString& msg) override;
};

} // namespace loxa::engine

#endif
