/*
 * Packs the labels into one buffer of equal slots, blank at first, then overwritten by label and
 * comma.
 */
#include "engine/output/taxa_list_labels.h"

#include <algorithm>

namespace loxa::engine {

TaxaListLabels::TaxaListLabels(const std::vector<std::string_view>& labels) {
    std::size_t longest = 0;
    for (const std::string_view label : labels) longest = std::max(longest, label.size());
    // Adds the comma and rounds up to a multiple of 8: a longest label of 7 gives 8, one of 8
    // gives 16.
    slotWidth = (longest + 1 + 7) / 8 * 8;
    slots.assign(labels.size() * slotWidth, ' ');
    for (std::size_t t = 0; t < labels.size(); ++t) {
        char* slot = slots.data() + t * slotWidth;
        std::copy(labels[t].begin(), labels[t].end(), slot);
        slot[labels[t].size()] = ',';
        length.push_back(labels[t].size() + 1);
        totalLength += labels[t].size() + 1;
    }
}

} // namespace loxa::engine
