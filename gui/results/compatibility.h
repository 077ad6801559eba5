#ifndef LOXA_GUI_RESULTS_COMPATIBILITY_H
#define LOXA_GUI_RESULTS_COMPATIBILITY_H

/**
 * @file
 * @brief Which splits of a table are not compatible with its best split, and which do not
 * fit into the tree built greedily from the best split down.
 *
 * Two splits are compatible when a group of one lies inside a group of the other. The
 * splits are taken in the order of their numbers, the table's order, so that the tree is
 * the greedy one: split 1, then every split compatible with all splits accepted before it.
 */

#include <cstdint>
#include <vector>

#include "gui/results/split_table.h"

namespace loxa::gui {

struct CompatibilityLists {
    /// Split numbers accepted into the tree, split 1 first.
    std::vector<int> treeList;
    /// Split numbers, ascending, not compatible with split 1.
    std::vector<int> nonBestSplitCompatibleList;
    /// Split numbers, ascending, rejected by the greedy tree.
    std::vector<int> nonTreeCompatibleList;

    /// Per row of the table (in the table's row order): not compatible with split 1.
    std::vector<std::uint8_t> rowIncompatibleWithBest;
    /// Per row: rejected by the tree.
    std::vector<std::uint8_t> rowOutsideTree;
};

/**
 * @brief True when a group of @p a lies inside a group of @p b; a group is the set of taxa
 * with bit 1 or its complement within the pattern's width.
 */
bool compatible(const TaxonPattern& a, const TaxonPattern& b);

/// The lists for @p table. A table without split 1 compares with an empty pattern.
CompatibilityLists computeCompatibility(const SplitTable& table);

} // namespace loxa::gui

#endif
