#ifndef LOXA_ENGINE_OUTPUT_TAXA_LIST_LABELS_H
#define LOXA_ENGINE_OUTPUT_TAXA_LIST_LABELS_H

/**
 * @file
 * @brief The taxon labels laid out for the lines of the taxon list of the split support table.
 */

#include <cstddef>
#include <string_view>
#include <vector>

namespace loxa::engine {

/**
 * @brief The label of each taxon followed by a comma, in slots of one width, so that a line of
 * the taxon list is built by copying whole slots (a few words each) instead of appending
 * labels one by one: a table of millions of splits lists billions of labels.
 */
class TaxaListLabels {
public:
    /// The labels of the taxa in row order.
    explicit TaxaListLabels(const std::vector<std::string_view>& labels);

    unsigned NumTaxa() const { return static_cast<unsigned>(length.size()); }
    /// Bytes per slot: a multiple of 8, more than the longest label.
    std::size_t SlotWidth() const { return slotWidth; }
    /// The slot of taxon @p t: its label, a comma and padding.
    const char* Slot(unsigned t) const { return slots.data() + t * slotWidth; }
    /// The length of the label of taxon @p t and its comma.
    std::size_t Length(unsigned t) const { return length[t]; }
    /// The length of all labels with their commas.
    std::size_t TotalLength() const { return totalLength; }

private:
    std::size_t slotWidth = 8;
    std::size_t totalLength = 0;
    std::vector<char> slots;
    std::vector<std::size_t> length;
};

} // namespace loxa::engine

#endif
