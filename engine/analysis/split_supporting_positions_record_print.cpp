// A split's support counts as a row of the split support table or as labelled lines.
//
// The table is read back by the front-end, so the field widths below are a file format.

#include <string>

#include "engine/analysis/split_support_rows.h"
#include "engine/analysis/split_supporting_positions_record.h"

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

void splitSupportingPositionsRecord::print(std::ostream& os, unsigned flag, bool reverseIgOg,
                                           const char* splits_name) const {
    if (!splits_name) flag &= ~4u;
    const mybitset<256> shown = reverseIgOg ? ~*refSplit : *refSplit;
    const unsigned* first = reverseIgOg ? Og_SupNumbers : Ig_SupNumbers;
    const unsigned* second = reverseIgOg ? Ig_SupNumbers : Og_SupNumbers;

    if (flag & 1) {
        if (flag & 2) os << "Split:      " << shown << '\n';
        if (flag & 4) os << "Name:       " << splits_name << '\n';
        if (flag & 8)
            os << (origin() == 'o' ? "   Split does occur in data."
                                   : "   Split does NOT occur in data.")
               << '\n';
        os << "Total number of supporting positions:               " << SupPosTotal << '\n';
        for (unsigned i = 0; i < 4; ++i) os << INGROUP_LABELS[i] << first[i] << '\n';
        for (unsigned i = 0; i < 4; ++i) os << OUTGROUP_LABELS[i] << second[i] << '\n';
        return;
    }

    std::string row;
    AppendSupportRow(row, *this, mybitset<256>::getsigbits(), flag, reverseIgOg, splits_name);
    os << row;
}

} // namespace loxa::engine
