#ifndef LOXA_TESTS_ENGINE_WRITTEN_H
#define LOXA_TESTS_ENGINE_WRITTEN_H

#include <sstream>
#include <string>

namespace loxa::engine {

/// What @p write writes to the stream it is given.
template <class F> std::string Written(F&& write) {
    std::ostringstream os;
    write(os);
    return os.str();
}

} // namespace loxa::engine

#endif
