/*
 * Turns simulated alignment rows into an analysis ready for queries, all within the constructor:
 * the rows give the dimensions, a lookup table turns characters into cell codes, and the filled
 * matrix then yields the splits and the split support.
 */
#include "bench/vorura/simulated_analysis.h"

#include <array>
#include <stdexcept>

#include "engine/splits/analysis_splits.h"
#include "engine/support/analysis_support.h"

namespace loxa::bench {

using engine::CAnalysis;

SimulatedAnalysis::SimulatedAnalysis(const SimulatedAlignment& sim,
                                     const engine::CVorura_Parameters& vorura) {
    const unsigned taxa = static_cast<unsigned>(sim.rows.size());
    const unsigned sites = taxa ? static_cast<unsigned>(sim.rows[0].size()) : 0;
    if (taxa > engine::MAX_TAXA) throw std::runtime_error("an analysis holds at most 256 taxa");
    analysis = std::make_unique<CAnalysis>(taxa, sites, engine::DataTypesEnum::dna, "ACGT", '-',
                                           '?', engine::CAnalysis_Parameters{}, vorura, sink);
    // The codes of the characters block: the symbol's index, -3 for a gap, -2 for missing.
    std::array<int, 256> code;
    // Characters without an entry below, lower-case letters included, count as missing.
    code.fill(-2);
    code['A'] = 0;
    code['C'] = 1;
    code['G'] = 2;
    code['T'] = 3;
    code['-'] = -3;
    for (unsigned p = 0; p < sites; ++p) analysis->SetOriginalPosNumber(p, p + 1);
    for (unsigned t = 0; t < taxa; ++t) {
        analysis->SetTaxonLabel(t, sim.labels[t]);
        for (unsigned p = 0; p < sites; ++p)
            analysis->SetChar(t, p, code[static_cast<unsigned char>(sim.rows[t][p])]);
    }
    // The order matters: splits are computed from the cells filled above, and split support is
    // built on the splits.
    engine::InitSplits(*analysis);
    engine::ComputeSplits(*analysis);
    engine::InitVorura(*analysis);
}

} // namespace loxa::bench
