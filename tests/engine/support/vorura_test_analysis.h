#ifndef LOXA_TESTS_ENGINE_SUPPORT_VORURA_TEST_ANALYSIS_H
#define LOXA_TESTS_ENGINE_SUPPORT_VORURA_TEST_ANALYSIS_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/canalysis.h"
#include "engine/splits/analysis_splits.h"
#include "engine/support/analysis_support.h"
#include "engine/support/support_reference.h"
#include "tests/engine/core/taxon_sets.h"
#include "tests/engine/util/string_sink.h"

namespace loxa::engine {

/**
 * @brief An analysis of a DNA alignment (A, C, G, T, '-' gap, '?' missing) given as one row of
 * text per taxon, with its splits computed and its split support made.
 *
 * Messages of the analysis go to a string, which Log() reads back. It is built with the gap
 * mode and consensus threshold given and the default split-support parameters, which
 * SetVoruraParameters() changes.
 */
class TestAnalysis {
public:
    explicit TestAnalysis(const std::vector<std::string>& rows, GapMode gapMode = GapMode::newState,
                          double consensusThreshold = 0.5) {
        CAnalysis_Parameters parameters;
        parameters.gapMode = gapMode;
        parameters.consensusThreshold = consensusThreshold;
        const unsigned numPos = rows.empty() ? 0 : static_cast<unsigned>(rows[0].size());
        analysis = std::make_unique<CAnalysis>(static_cast<unsigned>(rows.size()), numPos,
                                               DataTypesEnum::dna, "ACGT", '-', '?', parameters,
                                               CVorura_Parameters{}, out.sink);
        for (unsigned t = 0; t < rows.size(); ++t) {
            analysis->SetTaxonLabel(t, "t" + std::to_string(t + 1));
            for (unsigned p = 0; p < numPos; ++p) {
                analysis->SetOriginalPosNumber(p, p + 1);
                EXPECT_TRUE(analysis->SetChar(t, p, Code(rows[t][p])));
            }
        }
        InitSplits(*analysis);
        ComputeSplits(*analysis);
        InitVorura(*analysis);
    }
    TestAnalysis(const TestAnalysis&) = delete;
    TestAnalysis& operator=(const TestAnalysis&) = delete;

    CAnalysis& Analysis() { return *analysis; }

    /// Sets the split-support parameters of the analysis: the noise levels, the two
    /// similarity limits and the method.
    void SetVoruraParameters(double igNoise, double ogNoise, double simIgToOg, double simOgToIg,
                             unsigned method = CVorura_Parameters::seqSimilarityMethod_consensus) {
        CVorura_Parameters p;
        p.ingroup_split_noise = igNoise;
        p.outgroup_split_noise = ogNoise;
        p.max_sim_ing_to_outg = simIgToOg;
        p.max_sim_outg_to_ing = simOgToIg;
        p.seqSimilarityMethod = method;
        analysis->SetVoruraParameters(p);
    }
    CVorura& Vorura() { return *GetVorura(*analysis); }
    SupportData Data() {
        return {&analysis->GetSequences(), GetSplits(*analysis), analysis->GetNumDistCharacters(),
                analysis->GetNumSymbols(), analysis->GetTaxonMask()};
    }
    /// Every message the analysis has reported so far.
    std::string Log() const { return out.Messages(); }
    MessageSink& Sink() { return out.sink; }

private:
    static int Code(char c) {
        switch (c) {
        case 'A':
            return 0;
        case 'C':
            return 1;
        case 'G':
            return 2;
        case 'T':
            return 3;
        case '-':
            return -3;
        default:
            return -2;
        }
    }

    StringSink out;
    std::unique_ptr<CAnalysis> analysis;
};

/// The rows of an alignment given column by column: column j of the result is @p columns[j].
inline std::vector<std::string> FromColumns(const std::vector<std::string>& columns) {
    std::vector<std::string> rows(columns.empty() ? 0 : columns[0].size());
    for (const std::string& column : columns)
        for (std::size_t t = 0; t < column.size(); ++t) rows[t] += column[t];
    return rows;
}

} // namespace loxa::engine

#endif
