#ifndef LOXA_ENGINE_UTIL_SINK_STREAM_BUF_H
#define LOXA_ENGINE_UTIL_SINK_STREAM_BUF_H

/**
 * @file
 * @brief A stream buffer that writes into the message sink.
 */

#include <streambuf>
#include <vector>

#include "engine/util/message_sink.h"

namespace loxa::engine {

/**
 * @brief A stream buffer that hands what is written to one part of the message sink: the
 * message channel alone, or the log alone.
 *
 * Code that writes to a stream reaches the sink through it: the log's copy of a long result
 * (a split support table of millions of rows) a block at a time, without holding it whole
 * in memory; and the questions of a reader that asks through a stream, on the message
 * channel. Each flush passes on what has been written.
 */
class SinkStreamBuf : public std::streambuf {
public:
    enum class Target {
        /// MessageSink::Console(): the message channel, not the log.
        console,
        /// MessageSink::ToLog(): the log, while one is open.
        log
    };

    SinkStreamBuf(MessageSink& sink, Target target);
    ~SinkStreamBuf() override;
    SinkStreamBuf(const SinkStreamBuf&) = delete;
    SinkStreamBuf& operator=(const SinkStreamBuf&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    MessageSink& sink;
    Target target;
    std::vector<char> block;
};

} // namespace loxa::engine

#endif
