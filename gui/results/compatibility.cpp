/*
 * Tests pairs of splits for compatibility with word-wise set operations and marks the rows of a
 * table by the result. computeCompatibility walks the rows once in ascending order and compares
 * each later row with split 1 and with the splits accepted so far, so the tree depends on that
 * order. The flags are indexed by row, while the lists hold split numbers.
 */
#include "gui/results/compatibility.h"

#include <algorithm>

namespace loxa::gui {

namespace {

/// One group of a pattern: its set taxa, or (complemented) the others within its width.
struct Group {
    const TaxonPattern* pattern;
    bool complemented;

    std::uint64_t word(std::size_t k) const {
        if (k >= pattern->words.size()) return 0;
        const std::uint64_t bits = pattern->words[k];
        if (!complemented) return bits;
        // A width of 70 leaves 6 bits in the second word, mask 63. A full word is handled apart
        // because shifting by 64 is undefined.
        const int rest = pattern->width - static_cast<int>(k) * 64;
        const std::uint64_t mask = rest >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << rest) - 1;
        return ~bits & mask;
    }
};

bool subset(const Group& x, const Group& y, std::size_t words) {
    for (std::size_t k = 0; k < words; ++k)
        if (x.word(k) & ~y.word(k)) return false;
    return true;
}

/// The smaller of the two groups lies inside the other: one is a subset of the other.
bool nested(const Group& x, const Group& y, std::size_t words) {
    return subset(x, y, words) || subset(y, x, words);
}

} // namespace

bool compatible(const TaxonPattern& a, const TaxonPattern& b) {
    const std::size_t words = std::max(a.words.size(), b.words.size());
    // Patterns 1100 and 0011 pass because one is the other's complement; 1100 and 0110 fail in all
    // four pairings.
    for (const bool ca : {false, true})
        for (const bool cb : {false, true})
            if (nested(Group{&a, ca}, Group{&b, cb}, words)) return true;
    return false;
}

CompatibilityLists computeCompatibility(const SplitTable& table) {
    CompatibilityLists lists;
    const auto& rows = table.rows();
    lists.rowIncompatibleWithBest.assign(rows.size(), 0);
    lists.rowOutsideTree.assign(rows.size(), 0);
    const SplitRow* bestRow = table.row(1);
    // An empty pattern lies inside every group, so without split 1 no row is marked as
    // incompatible with it.
    const TaxonPattern best = bestRow ? table.pattern(*bestRow) : TaxonPattern{};
    lists.treeList.push_back(1);
    std::vector<TaxonPattern> tree{best};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].number < 2) continue;
        const TaxonPattern current = table.pattern(rows[r]);
        if (!compatible(best, current)) {
            lists.nonBestSplitCompatibleList.push_back(rows[r].number);
            lists.rowIncompatibleWithBest[r] = 1;
        }
        // The tree starts with the best split, so a row incompatible with that one is rejected
        // here too.
        const bool fits = std::all_of(tree.begin(), tree.end(), [&](const TaxonPattern& t) {
            return compatible(t, current);
        });
        if (fits) {
            lists.treeList.push_back(rows[r].number);
            tree.push_back(current);
        } else {
            lists.nonTreeCompatibleList.push_back(rows[r].number);
            lists.rowOutsideTree[r] = 1;
        }
    }
    return lists;
}

} // namespace loxa::gui
