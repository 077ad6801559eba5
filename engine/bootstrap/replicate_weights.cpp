#include "engine/bootstrap/replicate_weights.h"

#include <algorithm>

#include "engine/util/internal_error.h"

namespace loxa::engine {

ReplicateWeights::ReplicateWeights(unsigned param_numPos, unsigned param_numReps)
    : numPos(param_numPos), numReps(param_numReps),
      stride((param_numReps + STRIDE_ALIGN - 1) / STRIDE_ALIGN * STRIDE_ALIGN),
      bytes(std::size_t{param_numPos} * stride, 0) {
    if (numReps > MAX_REPS)
        throw InternalError("Internal error. Too many bootstrap replicates in one batch.");
}

ReplicateWeights ReplicateWeights::Draw(RandomGenerator& random, unsigned numPos,
                                        unsigned numReps) {
    ReplicateWeights w(numPos, numReps);
    for (unsigned r = 0; r < numReps; ++r)
        for (unsigned c = 0; c < numPos; ++c)
            w.Add(static_cast<unsigned>(random.random_ul(numPos)), r);
    return w;
}

unsigned ReplicateWeights::Weight(unsigned c, unsigned r) const {
    const std::size_t i = std::size_t{c} * stride + r;
    return exact.empty() ? bytes[i] : exact[i];
}

void ReplicateWeights::Add(unsigned c, unsigned r) {
    const std::size_t i = std::size_t{c} * stride + r;
    if (exact.empty() && bytes[i] == 255) exact.assign(bytes.begin(), bytes.end());
    if (!exact.empty()) ++exact[i];
    if (bytes[i] < 255) ++bytes[i];
    maxWeight = std::max<unsigned>(maxWeight, bytes[i]);
}

std::vector<unsigned> ReplicateWeights::Sources(unsigned r) const {
    std::vector<unsigned> sources;
    sources.reserve(numPos);
    for (unsigned c = 0; c < numPos; ++c) sources.insert(sources.end(), Weight(c, r), c);
    return sources;
}

} // namespace loxa::engine
