#ifndef LOXA_ENGINE_ENTROPY_CENTROPY_TERMS_H
#define LOXA_ENGINE_ENTROPY_CENTROPY_TERMS_H

/**
 * @file
 * @brief The terms of the Shannon entropy of a clade's symbol counts, prepared once.
 */

#include <vector>

namespace loxa::engine {

/// Factor for the entropy of a clade with three taxa that have data.
inline constexpr double CORRECTION1 = 1.13;
/// Factor for the entropy of a clade with one or two taxa that have data.
inline constexpr double CORRECTION2 = 1.5;
/// Added to an unrooted tree for every position at which a four-taxon side made of two pairs
/// of the tree shows four different letters.
inline constexpr double CORRECTION_SPECIALFOURSPLITSPOSITIONS = 0.2;

/**
 * @brief The entropy of a count vector in nats, from a table of its terms.
 *
 * For k taxa with data, of which x carry one category, the term is x ln x - x ln k; the
 * entropy -(sum of the terms) / k equals -sum (x/k) ln(x/k). Each term is computed as
 * xlogx[x] - x * ln k with xlogx[x] = x ln x, so a term looked up is the same to the last bit
 * as one computed; a term of a zero count is exactly 0 and changes no sum, so a clade's terms
 * may be added for every category, in category order, starting from 0.
 */
class CEntropyTerms {
public:
    /// The terms for clades of up to @p numTaxa taxa.
    explicit CEntropyTerms(unsigned numTaxa);

    /// The terms of counts 0 .. k for a clade of @p k taxa with data; all 0 for k 0.
    const double* Row(unsigned k) const { return &terms[std::size_t{k} * stride]; }
    /// The factor of a clade of @p k taxa with data: CORRECTION1 for 3, CORRECTION2 for 1 and
    /// 2, otherwise (and for 0) 1.
    double Correction(unsigned k) const { return corrections[k]; }

private:
    std::size_t stride;
    std::vector<double> terms;
    std::vector<double> corrections;
};

} // namespace loxa::engine

#endif
