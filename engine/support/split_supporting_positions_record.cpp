/*
 * Clears the counts of a record for reuse and derives the origin of its split from the two split
 * pointers.
 */
#include "engine/support/split_supporting_positions_record.h"

#include <algorithm>

namespace loxa::engine {

void splitSupportingPositionsRecord::init() {
    SupPosTotal = 0;
    std::fill(std::begin(Ig_SupNumbers), std::end(Ig_SupNumbers), 0u);
    std::fill(std::begin(Og_SupNumbers), std::end(Og_SupNumbers), 0u);
}

// The ancestral split stays as it was, so origin() then compares it with the new split.
void splitSupportingPositionsRecord::init(const TaxonSet* refS) {
    init();
    refSplit = refS;
}

char splitSupportingPositionsRecord::origin() const {
    if (!ancestralSplit) return 'a';
    if (ancestralSplit == refSplit || *ancestralSplit == *refSplit) return 'o';
    return 's';
}

} // namespace loxa::engine
