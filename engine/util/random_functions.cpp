/*
 * Makes one bounded draw, working out the rejection limit on each call.
 */
#include "engine/util/random_functions.h"

#include "engine/util/internal_error.h"

namespace loxa::engine {

std::uint64_t RandomGenerator::random_ul(std::uint64_t upper) {
    // For upper 3 the limit is 2^64 - 2, so a single engine value is redrawn.
    return Bounded(upper, Limit(upper));
}

void RandomGenerator::EmptyRange() {
    throw InternalError("Internal error. A random number was to be drawn from an empty range.");
}

} // namespace loxa::engine
