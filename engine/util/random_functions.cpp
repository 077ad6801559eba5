#include "engine/util/random_functions.h"

namespace loxa::engine {

std::uint64_t RandomGenerator::random_ul(std::uint64_t upper) {
    return upper == 0 ? 0 : Bounded(upper, Limit(upper));
}

} // namespace loxa::engine
