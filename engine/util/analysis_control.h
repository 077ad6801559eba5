#ifndef LOXA_ENGINE_UTIL_ANALYSIS_CONTROL_H
#define LOXA_ENGINE_UTIL_ANALYSIS_CONTROL_H

/**
 * @file
 * @brief What a long analysis asks its caller while it runs.
 */

#include <functional>

namespace loxa::engine {

/**
 * @brief Hooks that the caller of a long analysis may set; each is skipped when empty.
 *
 * Both are called from the thread that called the analysis, never from its workers.
 * (Progress goes through the message sink.)
 */
struct AnalysisControl {
    /// Called with true when an interruptible stretch begins (the split search) and with
    /// false when it ends, so that the caller can let an interrupt stop it and restore the
    /// usual meaning of an interrupt afterwards.
    std::function<void(bool)> interruptible;
    /// Polled during an interruptible stretch: whether to stop early with what was found.
    std::function<bool()> stopRequested;
};

} // namespace loxa::engine

#endif
