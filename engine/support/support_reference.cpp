/*
 * Evaluates one split in three stages that must run in this order. A pass over the splits map
 * writes a status per position and side into the caller's two arrays, the optional similarity
 * filter overwrites some of them, and a last loop turns what remains into counts. The filter
 * chooses its positions from the statuses the pass left, and the counts must see its withdrawals.
 * All state lives in the arguments and locals, so nothing carries over between calls except what
 * the record accumulates.
 */
#include "engine/support/support_reference.h"

#include <algorithm>
#include <vector>

namespace loxa::engine {

namespace {

using Set = TaxonSet;

/// The number of taxa of @p side with missing data at @p pos.
unsigned MissingOnSide(const SupportData& data, unsigned pos, const Set& side) {
    // The missing taxa are the complement of the stored split within taxonMask, cut down to the
    // side. The early return keeps GetMissingSplit from being asked about a position without
    // missing data.
    const CSplits& splits = *data.splits;
    if (splits.GetNumMissingAtPos(pos) == 0) return 0;
    return (side & splits.GetMissingSplit(pos)->Complement(data.taxonMask)).count();
}

/// Whether @p pos has exactly two letters and no missing data.
bool IsBinaryPosition(const CSplits& splits, unsigned pos) {
    // One taxon with missing data is enough to make a two-letter position non-binary.
    return splits.GetNumDiffLettersAtPos(pos) == 2 && splits.GetNumMissingAtPos(pos) == 0;
}

} // namespace

void ComputeSupportingPos_reference(const SupportData& data, const SupportParameters& par,
                                    const Set& refSplit, const Set& refSplit_inv,
                                    splitSupportingPositionsRecord* psupPosRec,
                                    SplitSupPosEnum* DoesPosSupSplit_Ig,
                                    SplitSupPosEnum* DoesPosSupSplit_Og) {
    const CSequences& seq = *data.seq;
    const CSplits& splits = *data.splits;
    const CSplitsMap& map = splits.getSplitsMap();
    const unsigned numTaxa = seq.GetTaxaNum();
    const unsigned numPos = seq.GetPosNum();
    const unsigned NumTaxaInIg = refSplit.count();
    // Derived from the ingroup rather than counted, so refSplit_inv must be the exact complement;
    // otherwise the test for a fully covered outgroup below compares with the wrong size.
    const unsigned NumTaxaInOg = numTaxa - NumTaxaInIg;
    const SupportThresholds th = SupportThresholds::For(NumTaxaInIg, NumTaxaInOg, par.vorura);

    // Both arrays need room for numPos entries. Positions that no qualifying entry touches keep
    // this value, so old contents must not survive.
    std::fill_n(DoesPosSupSplit_Ig, numPos, NotSupPosForSplit);
    std::fill_n(DoesPosSupSplit_Og, numPos, NotSupPosForSplit);

    map.ForEachInMapOrder([&](CSplitsMap::index_type e) {
        const Set& S = map.GetSplit(e);
        const unsigned ig_similarity = splitsAndCount(S, refSplit);
        const unsigned og_similarity = splitsAndCount(S, refSplit_inv);
        if (ig_similarity >= th.Ig_minSimiInIg && og_similarity <= th.Ig_maxSimiInOg) {
            for (const unsigned p : map.GetPositions(e)) {
                // Missing taxa of the other side are held to the same maximum as those carrying
                // the letter, but separately, not as a sum. With a maximum of 2, two carriers and
                // two missing taxa pass, while three missing taxa skip the position.
                if (MissingOnSide(data, p, refSplit_inv) > th.Ig_maxSimiInOg) continue;
                // Several entries can reach the same position, so the status is combined with the
                // one already there instead of being assigned.
                ApplyQualifyingLetter(DoesPosSupSplit_Ig[p], ig_similarity == NumTaxaInIg,
                                      og_similarity == 0 && IsBinaryPosition(splits, p));
            }
        }
        // Tested independently of the ingroup, with the roles of the two counts exchanged.
        if (og_similarity >= th.Og_minSimiInIg && ig_similarity <= th.Og_maxSimiInOg) {
            for (const unsigned p : map.GetPositions(e)) {
                if (MissingOnSide(data, p, refSplit) > th.Og_maxSimiInOg) continue;
                ApplyQualifyingLetter(DoesPosSupSplit_Og[p], og_similarity == NumTaxaInOg,
                                      ig_similarity == 0 && IsBinaryPosition(splits, p));
            }
        }
    });

    if (par.FilterOn()) {
        // The masks are copies taken before any withdrawal. Each comparison therefore sees the
        // same positions and mask sizes, and the order of the taxa cannot change the result.
        const std::vector<signed char> ig_pos_vec(DoesPosSupSplit_Ig, DoesPosSupSplit_Ig + numPos);
        const std::vector<signed char> og_pos_vec(DoesPosSupSplit_Og, DoesPosSupSplit_Og + numPos);
        const auto supporting = [](const std::vector<signed char>& mask) {
            return static_cast<unsigned>(mask.size() - std::count(mask.begin(), mask.end(), 0));
        };
        const unsigned temp_supIg = supporting(ig_pos_vec);
        const unsigned temp_supOg = supporting(og_pos_vec);
        std::vector<signed char> match_vec(numPos);
        const auto compare = [&](unsigned taxon, const auto& other,
                                 const std::vector<signed char>& mask, double limit,
                                 unsigned maskSize, SplitSupPosEnum* status) {
            const unsigned matches = seq.PairwiseSequenceSymbolMatches(
                taxon, other, data.numDistCharacters, mask.data(), match_vec.data());
            // The limit is strict: with limit 0.5 and 40 masked positions, 20 matches withdraw
            // nothing and 21 withdraw the positions that matched. Mismatching positions keep their
            // status.
            if (matches > limit * maskSize) {
                for (unsigned p = 0; p < numPos; ++p)
                    if (match_vec[p]) status[p] = SupStatusRemovedBySeqSim;
            }
        };
        const double simIgToOg = par.vorura.max_sim_ing_to_outg;
        const double simOgToIg = par.vorura.max_sim_outg_to_ing;
        if (par.vorura.seqSimilarityMethod == CVorura_Parameters::seqSimilarityMethod_consensus) {
            // The taxa of one group against the consensus of the other: first over their own
            // group's mask with MaxSimIgToOg, then over the other's with MaxSimOgToIg.
            std::vector<chartype> consensus(numPos);
            const auto againstConsensus = [&](const Set& taxa, const Set& others,
                                              const std::vector<signed char>& ownMask,
                                              unsigned ownSize, SplitSupPosEnum* ownStatus,
                                              const std::vector<signed char>& otherMask,
                                              unsigned otherSize, SplitSupPosEnum* otherStatus) {
                seq.ConsensusSequence(consensus, others, data.numDistCharacters, data.numSymbols,
                                      par.consensusThreshold);
                for (unsigned t = 0; t < numTaxa; ++t) {
                    if (!taxa.test(t)) continue;
                    compare(t, consensus, ownMask, simIgToOg, ownSize, ownStatus);
                    compare(t, consensus, otherMask, simOgToIg, otherSize, otherStatus);
                }
            };
            againstConsensus(refSplit, refSplit_inv, ig_pos_vec, temp_supIg, DoesPosSupSplit_Ig,
                             og_pos_vec, temp_supOg, DoesPosSupSplit_Og);
            // The limits follow the roles of own and other mask, not the sides, so here simIgToOg
            // applies to outgroup taxa over the outgroup's positions. The consensus buffer is
            // refilled by each call.
            againstConsensus(refSplit_inv, refSplit, og_pos_vec, temp_supOg, DoesPosSupSplit_Og,
                             ig_pos_vec, temp_supIg, DoesPosSupSplit_Ig);
        } else {
            // Pairs are compared over both masks with simIgToOg alone; simOgToIg plays no part
            // here. Three ingroup and four outgroup taxa give 12 pairs and 24 comparisons.
            for (unsigned i = 0; i < numTaxa; ++i) {
                if (!refSplit.test(i)) continue;
                for (unsigned o = 0; o < numTaxa; ++o) {
                    if (!refSplit_inv.test(o)) continue;
                    compare(i, o, ig_pos_vec, simIgToOg, temp_supIg, DoesPosSupSplit_Ig);
                    compare(i, o, og_pos_vec, simIgToOg, temp_supOg, DoesPosSupSplit_Og);
                }
            }
        }
    }

    for (unsigned p = 0; p < numPos; ++p) {
        const int ig = DoesPosSupSplit_Ig[p];
        const int og = DoesPosSupSplit_Og[p];
        // A positive status is itself the index of its counter, so status 2 raises the side's
        // total and entry 2. Counts are added to what the record already holds.
        if (ig > 0) {
            ++psupPosRec->Ig_SupNumbers[SupPos_Index];
            ++psupPosRec->Ig_SupNumbers[ig];
        }
        if (og > 0) {
            ++psupPosRec->Og_SupNumbers[SupPos_Index];
            ++psupPosRec->Og_SupNumbers[og];
        }
        // A position supporting both sides raises each side's total but this one only once.
        if (ig > 0 || og > 0) ++psupPosRec->SupPosTotal;
    }
}

} // namespace loxa::engine
