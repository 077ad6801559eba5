/*
 * Measures the taxon labels and sorts them, in row order, onto the two sides of a split.
 */
#include "engine/core/ctaxa.h"

#include <algorithm>

namespace loxa::engine {

unsigned CTaxa::GetMaxTaxonLabelLength() const {
    std::size_t longest = 0;
    for (const std::string& name : taxaNames) longest = std::max(longest, name.size());
    return static_cast<unsigned>(longest);
}

void CTaxa::GetNamesOfTaxaInSplit(const TaxonSet& split, std::string delim, std::string& taxaInIg,
                                  std::string& taxaInOg) const {
    taxaInIg.clear();
    taxaInOg.clear();
    // These flags, not the emptiness of the strings, decide about the delimiter, so that an empty
    // first label is still followed by one.
    bool igEmpty = true;
    bool ogEmpty = true;
    for (unsigned i = 0; i < taxaNum; ++i) {
        const bool inIg = split.test(i);
        std::string& side = inIg ? taxaInIg : taxaInOg;
        bool& empty = inIg ? igEmpty : ogEmpty;
        if (!empty) side += delim;
        side += taxaNames[i];
        empty = false;
    }
}

} // namespace loxa::engine
