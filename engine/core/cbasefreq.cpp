/*
 * Counts the symbol indices of each taxon's row once, in the constructor, and derives relative
 * frequencies from them on request.
 */
#include "engine/core/cbasefreq.h"

#include <numeric>

namespace loxa::engine {

CBasefreq::CBasefreq(const CSequences& seq, chartype Nsym, chartype NRealCharacters)
    : taxaNum(seq.GetTaxaNum()), posNum(seq.GetPosNum()), symbolsNum(Nsym),
      realCharactersNum(NRealCharacters), bf(taxaNum, std::vector<unsigned>(symbolsNum + 1u, 0)) {
    for (unsigned t = 0; t < taxaNum; ++t) {
        std::vector<unsigned>& counts = bf[t];
        if (posNum > 0) {
            const chartype* row = seq.GetSequence(t);
            for (unsigned p = 0; p < posNum; ++p) ++counts[row[p]];
        }
        // Gaps and missing cells stay out of this sum: counts 3, 1, 0, 0 and two gaps give 4.
        counts[symbolsNum] =
            std::accumulate(counts.begin(), counts.begin() + realCharactersNum, 0u);
    }
}

double CBasefreq::GetBasefrequency_rel(unsigned ti, chartype c) const {
    return bf[ti][c] / (bf[ti][symbolsNum] + 1e-15);
}

} // namespace loxa::engine
