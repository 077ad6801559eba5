/*
 * Tabulates how often each column occurs in each resampled replicate. Draw fills a new table one
 * replicate at a time. Weights are written through Store, which keeps the bytes, the exact counts
 * and the maxima in step, and Weight reads the exact counts once they exist.
 */
#include "engine/bootstrap/replicate_weights.h"

#include <algorithm>

#include "engine/util/internal_error.h"

namespace loxa::engine {

// The stride rounds up to whole blocks: 33 replicates give (33 + 31) / 32 * 32 = 64 bytes a
// column.
ReplicateWeights::ReplicateWeights(unsigned param_numPos, unsigned param_numReps)
    : numPos(param_numPos), numReps(param_numReps),
      stride((param_numReps + STRIDE_ALIGN - 1) / STRIDE_ALIGN * STRIDE_ALIGN),
      bytes(std::size_t{param_numPos} * stride, 0), columnMax(param_numPos, 0) {
    if (numReps > MAX_REPS)
        throw InternalError("Internal error. Too many bootstrap replicates in one batch.");
}

ReplicateWeights ReplicateWeights::Draw(RandomGenerator& random, unsigned numPos,
                                        unsigned numReps) {
    ReplicateWeights w(numPos, numReps);
    // A replicate is counted in an array of its own, which stays in the cache, and then
    // written into the weights in column order, a stride at a time.
    std::vector<std::uint32_t> count(numPos);
    for (unsigned r = 0; r < numReps; ++r) {
        std::fill(count.begin(), count.end(), 0u);
        random.random_ul(numPos, numPos, [&](std::uint64_t c) { ++count[c]; });
        for (unsigned c = 0; c < numPos; ++c) w.Store(c, r, count[c]);
    }
    return w;
}

unsigned ReplicateWeights::Weight(unsigned c, unsigned r) const {
    const std::size_t i = std::size_t{c} * stride + r;
    return exact.empty() ? bytes[i] : exact[i];
}

void ReplicateWeights::Add(unsigned c, unsigned r) {
    Store(c, r, Weight(c, r) + 1);
}

void ReplicateWeights::Store(unsigned c, unsigned r, std::uint32_t weight) {
    const std::size_t i = std::size_t{c} * stride + r;
    // Until now every byte was exact, so the copy loses nothing; storing 256 then leaves 256 in
    // exact and 255 in bytes.
    if (exact.empty() && weight > 255) exact.assign(bytes.begin(), bytes.end());
    if (!exact.empty()) exact[i] = weight;
    bytes[i] = static_cast<std::uint8_t>(std::min<std::uint32_t>(weight, 255));
    // The maxima only grow, so storing a smaller weight leaves them as upper bounds.
    maxWeight = std::max<unsigned>(maxWeight, bytes[i]);
    columnMax[c] = std::max(columnMax[c], bytes[i]);
}

std::vector<unsigned> ReplicateWeights::Sources(unsigned r) const {
    std::vector<unsigned> sources;
    sources.reserve(numPos);
    // Weights 2, 0, 1 give the columns 0, 0, 2.
    for (unsigned c = 0; c < numPos; ++c) sources.insert(sources.end(), Weight(c, r), c);
    return sources;
}

} // namespace loxa::engine
