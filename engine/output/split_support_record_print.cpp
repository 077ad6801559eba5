// A split's support counts as a row of the split support table or as labelled lines.
//
// The table is read back by the front-end, so the field widths below are a file format.

#include "engine/output/split_support_record_print.h"

#include <string>

#include "engine/output/split_support_rows.h"

namespace loxa::engine {

namespace {

/// The labels of the four counts of a side, in the order of SupPosIndices.
constexpr const char* INGROUP_LABELS[4] = {
    "Number of supporting positions for ingroup:         ",
    "Number of binary splits supporting ingroup:         ",
    "Number of asymmetric splits supporting ingroup:     ",
    "Number of inhomogenious splits supporting ingroup:  ",
};
constexpr const char* OUTGROUP_LABELS[4] = {
    "Number of supporting positions for outgroup:        ",
    "Number of binary splits supporting outgroup:        ",
    "Number of asymmetric splits supporting outgroup:    ",
    "Number of inhomogenious splits supporting outgroup: ",
};

} // namespace

void PrintSplitSupportRecord(std::ostream& os, const splitSupportingPositionsRecord& record,
                             unsigned numTaxa, unsigned flag, bool reverseIgOg,
                             const char* splits_name) {
    const TaxonSet* refSplit = record.GetRefSplit();
    const unsigned SupPosTotal = record.SupPosTotal;
    const unsigned* Ig_SupNumbers = record.Ig_SupNumbers;
    const unsigned* Og_SupNumbers = record.Og_SupNumbers;
    if (!splits_name) flag &= ~print_split_numbers;
    const std::string shown =
        (reverseIgOg ? refSplit->Complement(TaxonSet::LowBits(numTaxa)) : *refSplit)
            .ToString(numTaxa);
    const unsigned* first = reverseIgOg ? Og_SupNumbers : Ig_SupNumbers;
    const unsigned* second = reverseIgOg ? Ig_SupNumbers : Og_SupNumbers;

    if (flag & print_long_form) {
        if (flag & print_bitset) os << "Split:      " << shown << '\n';
        if (flag & print_split_numbers) os << "Name:       " << splits_name << '\n';
        if (flag & print_split_occurrence)
            os << (record.origin() == 'o' ? "   Split does occur in data."
                                          : "   Split does NOT occur in data.")
               << '\n';
        os << "Total number of supporting positions:               " << SupPosTotal << '\n';
        for (unsigned i = 0; i < 4; ++i) os << INGROUP_LABELS[i] << first[i] << '\n';
        for (unsigned i = 0; i < 4; ++i) os << OUTGROUP_LABELS[i] << second[i] << '\n';
        return;
    }

    std::string row;
    AppendSupportRow(row, record, numTaxa, flag, reverseIgOg, splits_name);
    os << row;
}

} // namespace loxa::engine
