#ifndef LOXA_ENGINE_CORE_CBASEFREQ_H
#define LOXA_ENGINE_CORE_CBASEFREQ_H

/**
 * @file
 * @brief The base-frequency table of an analysis: per taxon, how often each symbol occurs.
 */

#include <vector>

#include "engine/core/analysis_result.h"
#include "engine/core/analysis_types.h"
#include "engine/core/csequences.h"

namespace loxa::engine {

/**
 * @brief Per taxon, the number of positions that hold each symbol index, and the number of
 * positions that hold a real character.
 *
 * Counted once, at construction; the analysis object creates it on first need and owns it.
 * Relative frequencies are taken over the real characters only, so that gaps and missing
 * data do not dilute them.
 */
class CBasefreq : public CAnalysisResult {
public:
    static constexpr ResultKind resultKind = ResultKind::basefrequencies;

    /**
     * @brief Counts every cell of @p seq.
     *
     * @param Nsym the number of symbol indices of the analysis; every cell is below it.
     * @param NRealCharacters the number of real characters (indices 0 .. NRealCharacters-1).
     */
    CBasefreq(const CSequences& seq, chartype Nsym, chartype NRealCharacters);

    unsigned GetTaxaNum() const { return taxaNum; }
    unsigned GetPosNum() const { return posNum; }
    unsigned GetSymbolsNum() const { return symbolsNum; }
    unsigned GetRealCharactersNum() const { return realCharactersNum; }

    /// How many positions of taxon @p ti hold symbol index @p c (below GetSymbolsNum()).
    unsigned GetBasefrequency_abs(unsigned ti, chartype c) const { return bf[ti][c]; }
    /**
     * @brief The count of symbol @p c of taxon @p ti over its real-character count (plus
     * 1e-15, so that a taxon without real characters gives 0 instead of a division by 0).
     */
    double GetBasefrequency_rel(unsigned ti, chartype c) const;
    /// How many positions of taxon @p ti hold a real character.
    unsigned GetFrequencyAllRealCharacters(unsigned ti) const { return bf[ti][symbolsNum]; }

private:
    unsigned taxaNum;
    unsigned posNum;
    unsigned symbolsNum;
    unsigned realCharactersNum;
    /// Per taxon: in slot c the count of symbol index c, in slot symbolsNum the count of
    /// real characters.
    std::vector<std::vector<unsigned>> bf;
};

} // namespace loxa::engine

#endif
