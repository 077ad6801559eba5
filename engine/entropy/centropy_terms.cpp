/*
 * Fills a table of entropy terms, one row per number of taxa with data, and the small-clade
 * factors.
 */
#include "engine/entropy/centropy_terms.h"

#include <cmath>

namespace loxa::engine {

CEntropyTerms::CEntropyTerms(unsigned numTaxa)
    : stride(std::size_t{numTaxa} + 1), terms(stride * stride, 0.0), corrections(stride, 1.0) {
    std::vector<double> xlogx(stride, 0.0);
    for (unsigned i = 1; i <= numTaxa; ++i) xlogx[i] = i * std::log(static_cast<double>(i));
    // Starts at 1, so row 0 keeps its zeros and ln 0 is not taken.
    for (unsigned k = 1; k <= numTaxa; ++k) {
        const double lognum = std::log(static_cast<double>(k));
        for (unsigned x = 0; x <= k; ++x) terms[k * stride + x] = xlogx[x] - x * lognum;
    }
    for (unsigned k = 1; k <= numTaxa && k <= 3; ++k)
        corrections[k] = k == 3 ? CORRECTION1 : CORRECTION2;
}

} // namespace loxa::engine
