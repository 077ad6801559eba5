/*
 * Output comments reach the sink's Results() stream, each ended by a newline.
 */
#include "engine/command/mynexustoken.h"

namespace loxa::engine {

void MyNexusToken::OutputComment(const nexus::NxsString& msg) {
    sink.Results() << msg << '\n';
}

} // namespace loxa::engine
