#ifndef LOXA_ENGINE_COMMAND_MYNEXUSTOKEN_H
#define LOXA_ENGINE_COMMAND_MYNEXUSTOKEN_H

/**
 * @file
 * @brief The engine's tokenizer, which prints the output comments of NEXUS files.
 */

#include "engine/util/message_sink.h"
#include "nexus/nxstoken.h"

namespace loxa::engine {

/**
 * @brief An NxsToken that writes every output comment (`[!...]`) to the result channel of
 * its sink, on a line of its own and not to the log.
 */
class MyNexusToken : public nexus::NxsToken {
public:
    MyNexusToken(std::istream& i, MessageSink& param_sink) : NxsToken(i), sink(param_sink) {}

protected:
    void OutputComment(const nexus::NxsString& msg) override;

private:
    MessageSink& sink;
};

} // namespace loxa::engine

#endif
