#ifndef LOXA_ENGINE_OUTPUT_STREAM_FORMAT_GUARD_H
#define LOXA_ENGINE_OUTPUT_STREAM_FORMAT_GUARD_H

#include <ios>
#include <ostream>

namespace loxa::engine {

/// Keeps a stream's format flags, precision and fill for the lifetime of the object.
class StreamFormatGuard {
public:
    explicit StreamFormatGuard(std::ostream& os)
        : os(os), flags(os.flags()), precision(os.precision()), fill(os.fill()) {}
    ~StreamFormatGuard() {
        os.flags(flags);
        os.precision(precision);
        os.fill(fill);
    }
    StreamFormatGuard(const StreamFormatGuard&) = delete;
    StreamFormatGuard& operator=(const StreamFormatGuard&) = delete;

private:
    std::ostream& os;
    std::ios_base::fmtflags flags;
    std::streamsize precision;
    char fill;
};

} // namespace loxa::engine

#endif
