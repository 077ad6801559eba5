#ifndef LOXA_TESTS_ENGINE_ENTROPY_ENTROPY_TEST_DATA_H
#define LOXA_TESTS_ENGINE_ENTROPY_ENTROPY_TEST_DATA_H

#include <memory>
#include <string>
#include <vector>

#include "engine/entropy/ctree.h"
#include "engine/entropy/ctree_taxa.h"
#include "engine/entropy/ctrees.h"
#include "engine/entropy/entropy_alignment.h"

namespace loxa::engine {

/// A recoded alignment whose rows are written with the characters of a symbol list.
class TestAlignment {
public:
    /// @p symbols in index order; the other parameters as EntropyAlignment::SetSymbols().
    TestAlignment(const std::vector<std::string>& rows, const std::string& symbols, bool nucleotide,
                  unsigned numReal, unsigned numDist, unsigned gapIndex, unsigned missingIndex)
        : cells(rows.size()) {
        view.numTaxa = static_cast<unsigned>(rows.size());
        view.numPos = rows.empty() ? 0 : static_cast<unsigned>(rows[0].size());
        view.numSymbols = static_cast<unsigned>(symbols.size());
        for (std::size_t t = 0; t < rows.size(); ++t) {
            for (const char c : rows[t]) cells[t].push_back(static_cast<chartype>(symbols.find(c)));
            view.rows.push_back(cells[t].data());
        }
        view.SetSymbols(nucleotide, numReal, numDist, gapIndex, missingIndex);
    }
    TestAlignment(const TestAlignment&) = delete;
    TestAlignment& operator=(const TestAlignment&) = delete;

    /// DNA in gap mode NewState: A C G T are 0 to 3, the gap '-' 4, missing '?' 5.
    static constexpr const char* DNA = "ACGT-?";
    explicit TestAlignment(const std::vector<std::string>& rows)
        : TestAlignment(rows, DNA, true, 4, 5, 4, 5) {}

    const EntropyAlignment& View() const { return view; }

private:
    std::vector<std::vector<chartype>> cells;
    EntropyAlignment view;
};

/// The taxa t1 .. tn in rows 0 .. n-1, so that the numbers 1 .. n name the rows in order.
inline CTreeTaxa NumberedTaxa(unsigned numTaxa) {
    std::vector<std::string> labels;
    std::vector<int> rows;
    for (unsigned i = 0; i < numTaxa; ++i) {
        labels.push_back("t" + std::to_string(i + 1));
        rows.push_back(static_cast<int>(i));
    }
    return CTreeTaxa(labels, rows, {});
}

/// @p description built over NumberedTaxa(@p numTaxa).
inline CTree BuiltTree(const std::string& description, unsigned numTaxa) {
    CTree tree("tree", description);
    tree.Build(NumberedTaxa(numTaxa));
    return tree;
}

/// The trees tree1, tree2, ... of @p descriptions over NumberedTaxa(@p numTaxa).
inline std::unique_ptr<CTrees> NumberedTrees(unsigned numTaxa,
                                             const std::vector<std::string>& descriptions) {
    auto trees = std::make_unique<CTrees>(NumberedTaxa(numTaxa));
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        trees->AddTree("tree" + std::to_string(i + 1), descriptions[i]);
    return trees;
}

} // namespace loxa::engine

#endif
