/*
 * Turns the noise shares into whole-taxon limits for both sides of a split, rounding required
 * coverage up and tolerated coverage down.
 */
#include "engine/support/support_types.h"

#include <cmath>

namespace loxa::engine {

SupportThresholds SupportThresholds::For(unsigned numTaxaInIg, unsigned numTaxaInOg,
                                         const CVorura_Parameters& par) {
    const auto atLeast = [](unsigned n, double share) {
        const double v = std::ceil(n * share);
        return v <= 0 ? 0u : static_cast<unsigned>(v);
    };
    const auto atMost = [](unsigned n, double share) {
        const double v = std::floor(n * share);
        return v <= 0 ? 0u : static_cast<unsigned>(v);
    };
    // With 10 taxa and both noise shares 0.1, ceil(8.999999999) requires 9 taxa and
    // floor(1.000000001) tolerates 1.
    const double presence = 0.9999999999 - par.ingroup_split_noise;
    const double intrusion = par.outgroup_split_noise + 1e-10;
    return {numTaxaInIg,
            numTaxaInOg,
            atLeast(numTaxaInIg, presence),
            atMost(numTaxaInOg, intrusion),
            atLeast(numTaxaInOg, presence),
            atMost(numTaxaInIg, intrusion)};
}

} // namespace loxa::engine
