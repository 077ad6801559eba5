/*
 * Lays out chosen alignment columns as text: one function writes a row of symbols per taxon, the
 * other the position numbers standing above them, read downwards. Both build a row in a string
 * with one character per position, which keeps the columns aligned when the same positions and
 * label width are given to each. Both change the stream's adjustment and restore its flags at the
 * end.
 */
#include "engine/output/print_special.h"

#include <algorithm>
#include <iomanip>
#include <string>

namespace loxa::engine {

void PrintSpecial_TaxaSeq(std::ostream& os, const std::vector<unsigned>& taxa_vec,
                          const std::vector<unsigned>& pos_vec, const CTaxa* ptaxa,
                          const CSequences* pseq, const char* symbolsList, bool printTaxonLabels,
                          unsigned taxonLabelPrintWidth, unsigned maxTaxonLabelLength) {
    const std::ios_base::fmtflags saved = os.flags();
    os.setf(std::ios_base::left, std::ios_base::adjustfield);
    // One buffer serves every taxon, since each row overwrites all of its characters.
    std::string symbols(pos_vec.size(), ' ');
    for (unsigned t : taxa_vec) {
        if (printTaxonLabels) {
            os << std::setw(maxTaxonLabelLength)
               << ptaxa->GetTaxonLabel(t).substr(0, maxTaxonLabelLength);
            if (taxonLabelPrintWidth > maxTaxonLabelLength)
                os << std::setw(taxonLabelPrintWidth - maxTaxonLabelLength) << ' ';
        }
        const chartype* row = pseq->GetSequence(t);
        std::transform(pos_vec.begin(), pos_vec.end(), symbols.begin(),
                       [&](unsigned p) { return symbolsList[row[p]]; });
        os << symbols << '\n';
    }
    os.flags(saved);
}

void PrintSpecial_PosNumbers(std::ostream& os, std::vector<unsigned> pos_vec,
                             const CSequences* pseq, unsigned taxonLabelPrintWidth,
                             bool UseNexusComments) {
    if (pos_vec.empty()) return;
    // The list was passed by value, so it can hold the numbers and later their remainders.
    for (unsigned& p : pos_vec) p = pseq->GetOriginalPosNumber(p);

    // The widest number sets the number of rows; for the increasing lists the callers pass
    // this is the last one.
    unsigned factor = 1;
    // Ends with the power of ten of the leading digit: 120 gives 100, hence three rows.
    for (unsigned largest = *std::max_element(pos_vec.begin(), pos_vec.end()); largest >= 10;
         largest /= 10)
        factor *= 10;

    const std::ios_base::fmtflags saved = os.flags();
    os.setf(std::ios_base::right, std::ios_base::adjustfield);
    // Column of the first digit in the row above; from there on a zero belongs inside a number and
    // is written. For 8, 9, 10, 11 the tens row is two blanks and "11", the units row "8901". In a
    // list that is not increasing, a smaller number after a larger one would show leading zeros.
    std::size_t printNoZerosTill = pos_vec.size();
    std::string digits(pos_vec.size(), ' ');
    for (; factor > 0; factor /= 10) {
        bool firstInRow = true;
        for (std::size_t i = 0; i < pos_vec.size(); ++i) {
            const unsigned digit = pos_vec[i] / factor;
            if (i >= printNoZerosTill || digit != 0) {
                digits[i] = static_cast<char>('0' + digit);
                pos_vec[i] -= digit * factor;
                if (firstInRow) {
                    printNoZerosTill = i;
                    firstInRow = false;
                }
            } else {
                digits[i] = ' ';
            }
        }
        // The width applies to the prefix alone, as the stream resets it after one output.
        os << std::setw(taxonLabelPrintWidth) << (UseNexusComments ? "[ " : " ") << digits;
        if (UseNexusComments) os << ']';
        os << '\n';
    }
    os.flags(saved);
}

} // namespace loxa::engine
