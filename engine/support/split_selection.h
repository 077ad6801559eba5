#ifndef LOXA_ENGINE_SUPPORT_SPLIT_SELECTION_H
#define LOXA_ENGINE_SUPPORT_SPLIT_SELECTION_H

namespace loxa::engine {

/// The splits a multi-split analysis evaluates.
enum class SplitSelection {
    /// Every split that occurs at some position.
    occurring,
    /// Every bipartition of the taxa (at most MAX_TAXA_ALL_SPLITS taxa).
    all,
    /// The occurring splits, then those a search finds from the best of them.
    search
};

/// The most taxa for which every split can be analysed (2^(n-1) - 1 splits).
inline constexpr unsigned MAX_TAXA_ALL_SPLITS = 20;

} // namespace loxa::engine

#endif
