#ifndef LOXA_ENGINE_UTIL_ANALYSIS_CONTROL_H
#define LOXA_ENGINE_UTIL_ANALYSIS_CONTROL_H

/**
 * @file
 * @brief What a long analysis reports to its caller and asks it, while it runs.
 */

#include <cstdint>
#include <functional>

namespace loxa::engine {

/**
 * @brief Hooks that the caller of a long analysis may set; each is skipped when empty.
 *
 * All are called from the thread that called the analysis, never from its workers.
 */
struct AnalysisControl {
    /// The share done: @p done of @p total units of work (splits evaluated); called often,
    /// so it should be cheap, and may be called with the same values again.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    /// Called with true when an interruptible stretch begins (the split search) and with
    /// false when it ends, so that the caller can let an interrupt stop it and restore the
    /// usual meaning of an interrupt afterwards.
    std::function<void(bool)> interruptible;
    /// Polled during an interruptible stretch: whether to stop early with what was found.
    std::function<bool()> stopRequested;
};

} // namespace loxa::engine

#endif
