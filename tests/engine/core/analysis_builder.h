#ifndef LOXA_TESTS_ENGINE_CORE_ANALYSIS_BUILDER_H
#define LOXA_TESTS_ENGINE_CORE_ANALYSIS_BUILDER_H

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/canalysis.h"

namespace loxa::engine {

/// An alignment written as text: one row of symbols per taxon, with the gap and missing
/// characters standing for gaps and missing data, and a cell of several states written as
/// {..} (uncertain) or (..) (polymorphic), stored as missing data with its states.
struct AlignmentText {
    AlignmentText(std::vector<std::string> taxonLabels, std::vector<std::string> sequences)
        : labels(std::move(taxonLabels)), rows(std::move(sequences)) {}

    std::vector<std::string> labels;
    std::vector<std::string> rows;
    std::string symbols = "ACGT";
    char gap = '-';
    char missing = '?';
    DataTypesEnum type = DataTypesEnum::dna;
    /// The original number of each position; 1, 2, 3, ... when empty.
    std::vector<unsigned> positionNumbers;
    /// The global parameters the analysis is built with.
    CAnalysis_Parameters parameters;
};

/// An analysis object that writes its messages to standard error.
class BuiltAnalysis {
public:
    explicit BuiltAnalysis(const AlignmentText& text) {
        const unsigned npos = text.rows.empty() ? 0 : CellCount(text.rows[0]);
        analysis = std::make_unique<CAnalysis>(
            static_cast<unsigned>(text.rows.size()), npos, text.type, text.symbols.c_str(),
            text.gap, text.missing, text.parameters, CVorura_Parameters{}, sink);
        for (unsigned t = 0; t < text.rows.size(); ++t) {
            analysis->SetTaxonLabel(t, text.labels[t]);
            const std::string& row = text.rows[t];
            EXPECT_EQ(CellCount(row), npos) << row;
            unsigned p = 0;
            for (std::size_t i = 0; i < row.size() && p < npos; ++i, ++p) {
                const char c = row[i];
                if (c == '{' || c == '(') {
                    const std::size_t end = row.find_first_of(")}", i);
                    EXPECT_TRUE(analysis->SetChar(t, p, -2));
                    analysis->SetStateSet(t, p, {row.substr(i + 1, end - i - 1), c == '('});
                    i = end;
                    continue;
                }
                const std::size_t k = text.symbols.find(c);
                const int code = c == text.gap ? -3 : c == text.missing ? -2 : static_cast<int>(k);
                EXPECT_TRUE(k != std::string::npos || code < 0) << c;
                EXPECT_TRUE(analysis->SetChar(t, p, code));
            }
        }
        for (unsigned p = 0; p < npos; ++p)
            analysis->SetOriginalPosNumber(
                p, text.positionNumbers.empty() ? p + 1 : text.positionNumbers[p]);
    }

    /// The number of cells of a row as text, a state set counting as one.
    static unsigned CellCount(const std::string& row) {
        unsigned n = 0;
        for (std::size_t i = 0; i < row.size(); ++i, ++n)
            if (row[i] == '{' || row[i] == '(') i = row.find_first_of(")}", i);
        return n;
    }

    CAnalysis& operator*() { return *analysis; }
    CAnalysis* operator->() { return analysis.get(); }

private:
    MessageSink sink{std::cerr, std::cout};
    std::unique_ptr<CAnalysis> analysis;
};

} // namespace loxa::engine

#endif
