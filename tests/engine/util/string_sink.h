#ifndef LOXA_TESTS_ENGINE_UTIL_STRING_SINK_H
#define LOXA_TESTS_ENGINE_UTIL_STRING_SINK_H

#include <sstream>
#include <string>

#include "engine/util/message_sink.h"

namespace loxa::engine {

/// A message sink whose message and result channels are strings.
struct StringSink {
    std::string Messages() const { return messages.str(); }
    std::string Results() const { return results.str(); }

    std::ostringstream messages;
    std::ostringstream results;
    MessageSink sink{messages, results};
};

} // namespace loxa::engine

#endif
