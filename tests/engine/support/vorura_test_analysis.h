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

/// Restores the program-wide analysis and split-support parameters when a test ends.
class ParameterGuard {
public:
    ParameterGuard() : analysis(CAnalysis::parameters), vorura(CVorura::parameters) {}
    ~ParameterGuard() {
        CAnalysis::parameters = analysis;
        CVorura::parameters = vorura;
    }
    ParameterGuard(const ParameterGuard&) = delete;
    ParameterGuard& operator=(const ParameterGuard&) = delete;

private:
    CAnalysis_Parameters analysis;
    CVorura_Parameters vorura;
};

/// Sets the split-support parameters: the noise levels and the two similarity limits.
inline void
SetVoruraParameters(double igNoise, double ogNoise, double simIgToOg, double simOgToIg,
                    unsigned method = CVorura_Parameters::seqSimilarityMethod_consensus) {
    CVorura::parameters.Set(1u, igNoise);
    CVorura::parameters.Set(2u, ogNoise);
    CVorura::parameters.Set(4u, simIgToOg);
    CVorura::parameters.Set(8u, simOgToIg);
    CVorura::parameters.Set(16u, method);
}

/**
 * @brief An analysis of a DNA alignment (A, C, G, T, '-' gap, '?' missing) given as one row of
 * text per taxon, with its splits computed and its split support made.
 *
 * Messages of the analysis go to a string, which Log() reads back. The gap mode is set
 * before the analysis is built; the parameters are restored when the object goes.
 */
class TestAnalysis {
public:
    explicit TestAnalysis(const std::vector<std::string>& rows,
                          unsigned gapMode = CAnalysis_Parameters::gapMode_newState) {
        CAnalysis::parameters.Set(CAnalysis_Parameters::flag_gapMode, gapMode);
        const unsigned numPos = rows.empty() ? 0 : static_cast<unsigned>(rows[0].size());
        analysis = std::make_unique<CAnalysis>(static_cast<unsigned>(rows.size()), numPos,
                                               DataTypesEnum::dna, "ACGT", '-', '?', out.sink);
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
    CVorura& Vorura() { return *GetVorura(*analysis); }
    SupportData Data() {
        return {&analysis->GetSequences(), GetSplits(*analysis), analysis->GetNumDistCharacters(),
                analysis->GetNumSymbols(), analysis->GetTaxonMask()};
    }
    /// Every message the analysis has reported so far.
    std::string Log() const { return out.Messages(); }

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

    ParameterGuard guard;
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
