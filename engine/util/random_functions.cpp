#include "engine/util/random_functions.h"

#include <limits>

namespace loxa::engine {

std::uint64_t RandomGenerator::random_ul(std::uint64_t upper) {
    if (upper == 0) return 0;
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // The largest draw accepted: the accepted draws 0 .. limit are a whole multiple of upper.
    const std::uint64_t limit = max - (max % upper + 1) % upper;
    std::uint64_t x;
    do x = engine();
    while (x > limit);
    return x % upper;
}

} // namespace loxa::engine
