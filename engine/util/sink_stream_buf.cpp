/*
 * Collects characters in a fixed block and passes them to the sink when the block fills, on a
 * flush, and at destruction.
 */
#include "engine/util/sink_stream_buf.h"

#include <string_view>

namespace loxa::engine {

namespace {

constexpr std::size_t BLOCK = std::size_t{1} << 20;

} // namespace

SinkStreamBuf::SinkStreamBuf(MessageSink& param_sink, Target param_target)
    : sink(param_sink), target(param_target), block(BLOCK) {
    setp(block.data(), block.data() + block.size());
}

SinkStreamBuf::~SinkStreamBuf() {
    sync();
}

// sync empties the block first, so there is room for c; an eof argument asks for the flush alone,
// and not_eof keeps the return value from reading as a failure.
SinkStreamBuf::int_type SinkStreamBuf::overflow(int_type c) {
    sync();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int SinkStreamBuf::sync() {
    if (pptr() > pbase()) {
        const std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        if (target == Target::console)
            sink.Console(text);
        else
            sink.ToLog(text);
    }
    setp(block.data(), block.data() + block.size());
    return 0;
}

} // namespace loxa::engine
