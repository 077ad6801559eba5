/*
 * Computes a tree's entropy directly from the alignment cells. TreeEntropy_reference walks the
 * sides of the plan and adds the result of EntropyOfSplit_reference for each. One counter of
 * exceptional positions runs through all these calls and is turned into a correction at the end.
 */
#include "engine/entropy/entropy_reference.h"

#include <cmath>
#include <vector>

#include "engine/entropy/centropy_terms.h"
#include "engine/entropy/ctree.h"
#include "engine/entropy/entropy_alignment.h"
#include "engine/entropy/scoring_plan.h"

namespace loxa::engine {

namespace {

double xlogx(unsigned x) {
    return x * std::log(static_cast<double>(x));
}

} // namespace

double EntropyOfSplit_reference(const EntropyAlignment& a, const TaxonSet& side, bool special,
                                unsigned& exceptionalPosCount) {
    const unsigned k = side.count();
    const double lognum = std::log(static_cast<double>(k));
    // The extra slot stays zero, so that a missing index equal to numSymbols reads as no missing
    // taxa.
    std::vector<unsigned> frequencies(a.numSymbols + 1);
    double sum = 0;
    for (unsigned p = 0; p < a.numPos; ++p) {
        std::fill(frequencies.begin(), frequencies.end(), 0u);
        for (unsigned t = 0; t < a.numTaxa; ++t)
            if (side.test(t)) ++frequencies[a.rows[t][p]];
        if (special) {
            unsigned ones = 0;
            // Counts letters carried by exactly one taxon; four of them in a four-taxon side mean
            // that all its taxa differ.
            for (unsigned l = 0; l < a.numLetters; ++l) ones += frequencies[l] == 1;
            exceptionalPosCount += ones == 4;
        }
        const unsigned m = frequencies[a.missingIndex];
        const unsigned withData = k - m;
        const double logWithData = m ? std::log(static_cast<double>(withData)) : lognum;
        double e = 0;
        if (withData > 0) {
            double terms = 0;
            for (const unsigned c : a.categories)
                if (frequencies[c]) terms += xlogx(frequencies[c]) - frequencies[c] * logWithData;
            e = -terms / withData;
        }
        // With fewer than two taxa e is zero already, so CORRECTION2 takes effect at two.
        if (withData <= 3) e *= withData == 3 ? CORRECTION1 : CORRECTION2;
        sum += e;
    }
    return sum;
}

double TreeEntropy_reference(const EntropyAlignment& a, const CTree& tree,
                             const ScoringPlan& plan) {
    unsigned exceptionalPosCount = 0;
    double entropy = 0;
    for (const ScoredSide& s : plan.sides) {
        const TaxonSet& clade = tree.ToSplits()[s.node];
        entropy +=
            EntropyOfSplit_reference(a, s.complement ? clade.Complement(tree.GetTaxa()) : clade,
                                     s.special, exceptionalPosCount);
    }
    if (plan.unrooted) entropy += exceptionalPosCount * CORRECTION_SPECIALFOURSPLITSPOSITIONS;
    return entropy;
}

} // namespace loxa::engine
