#ifndef LOXA_ENGINE_CORE_CTAXA_H
#define LOXA_ENGINE_CORE_CTAXA_H

/**
 * @file
 * @brief The taxon labels of an analysis, one per row of the recoded alignment.
 */

#include <string>
#include <vector>

#include "engine/core/taxon_set.h"

namespace loxa::engine {

/**
 * @brief The labels of the taxa of an analysis; label i names row i of the alignment.
 */
class CTaxa {
public:
    /// @p Ntaxa empty labels.
    explicit CTaxa(unsigned Ntaxa) : taxaNum(Ntaxa), taxaNames(Ntaxa) {}
    virtual ~CTaxa() = default;

    unsigned GetTaxaNum() const { return taxaNum; }
    /// The label of row @p i; @p i must be below GetTaxaNum().
    const std::string& GetTaxonLabel(unsigned i) const { return taxaNames[i]; }
    /// Sets the label of row @p i; @p i must be below GetTaxaNum().
    void SetTaxonLabel(unsigned i, const std::string& label) { taxaNames[i] = label; }

    /// The length of the longest label; 0 without taxa.
    unsigned GetMaxTaxonLabelLength() const;

    /**
     * @brief The labels of the taxa on either side of @p split, in row order.
     *
     * @p taxaInIg receives the labels of the rows whose bit is set, @p taxaInOg those of the
     * other rows, each list separated by @p delim; an empty side gives an empty string.
     */
    void GetNamesOfTaxaInSplit(const TaxonSet& split, std::string delim, std::string& taxaInIg,
                               std::string& taxaInOg) const;

private:
    unsigned taxaNum;
    std::vector<std::string> taxaNames;
};

} // namespace loxa::engine

#endif
