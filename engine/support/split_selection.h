#ifndef LOXA_ENGINE_SUPPORT_SPLIT_SELECTION_H
#define LOXA_ENGINE_SUPPORT_SPLIT_SELECTION_H

namespace loxa::engine {

/// The splits a multi-split analysis evaluates.
enum class SplitSelection {
    /// Every split that occurs at some position.
    occurring,
    /// Every bipartition of the taxa (at most 20 taxa).
    all,
    /// The occurring splits, then those a search finds from the best of them.
    search
};

} // namespace loxa::engine

#endif
