#ifndef LOXA_ENGINE_ENTROPY_CTREE_TAXA_H
#define LOXA_ENGINE_ENTROPY_CTREE_TAXA_H

/**
 * @file
 * @brief Which row of the analysis a leaf of a tree description names.
 */

#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace loxa::engine {

/// A tree that cannot be scored; the message says why, in the engine's words.
class TreeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/**
 * @brief The taxa that the leaves of a trees block can name, and their rows in the analysis.
 *
 * A tree names a taxon by a key of its TRANSLATE table, by the taxon's label or by its
 * number (1 for the first taxon of the data set). The analysis holds only some of these taxa
 * (deleted ones are left out) in rows of its own, so every leaf is looked up here: first in
 * the translation table, then among the labels (exactly, else ignoring case and treating an
 * underscore as a blank, when that finds one taxon only), then as a number.
 */
class CTreeTaxa {
public:
    /// The row of a taxon that has been deleted from the analysis.
    static constexpr int DELETED = -1;
    /// The row of a taxon of the taxa block for which the alignment has no sequence.
    static constexpr int WITHOUT_SEQUENCE = -2;

    /// No taxa: every leaf is an error.
    CTreeTaxa() = default;
    /**
     * @param labels the taxa of the data set, in their order (taxon number i + 1 is labels[i]).
     * @param rows the analysis row of each taxon, or DELETED or WITHOUT_SEQUENCE.
     * @param translation the TRANSLATE table of the trees block: key to taxon label.
     */
    CTreeTaxa(std::vector<std::string> labels, std::vector<int> rows,
              std::map<std::string, std::string> translation);

    /// The analysis row of the taxon that @p leaf names; throws TreeError naming the leaf
    /// when it names none, or one that is not in the analysis.
    unsigned Row(const std::string& leaf) const;

private:
    /// The taxon index of @p name (a label or a number); throws TreeError beginning with
    /// @p shownLeaf, the leaf as a message names it.
    unsigned TaxonIndex(const std::string& name, const std::string& shownLeaf) const;

    std::vector<std::string> labels;
    std::vector<int> rows;
    std::map<std::string, std::string> translation;
    /// The first taxon of each label.
    std::unordered_map<std::string, unsigned> exact;
    /// The taxon of each label without case and with blanks for underscores; AMBIGUOUS when
    /// two taxa share it.
    std::unordered_map<std::string, unsigned> folded;
};

} // namespace loxa::engine

#endif
