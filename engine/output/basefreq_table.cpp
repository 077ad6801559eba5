// The base-frequency table of an analysis in its four forms.

#include "engine/output/basefreq_table.h"

#include <algorithm>
#include <iomanip>
#include <string>
#include <vector>

#include "engine/core/cbasefreq.h"
#include "engine/output/stream_format_guard.h"

namespace loxa::engine {

namespace {

/// Each value of the table takes this many characters.
constexpr int VALUE_WIDTH = 10;

/// One column of the base-frequency table.
struct BasefreqColumn {
    // count and relative read index a, relativeSum reads a and b, and total reads neither.
    enum Kind { count, total, relative, relativeSum };
    Kind kind;
    chartype a = 0;
    /// The second index of a sum.
    chartype b = 0;
};

} // namespace

// The checks run in this order, so a table that fails both reports just the missing frequencies.
// That case goes out as a message, unsuitable data as an error.
bool CanOutputBasefrequencies(const CAnalysis& analysis, BasefreqTable table) {
    if (!analysis.AreBasefreqAnalysed()) {
        analysis.Sink().Message("I can't print the base frequencies as long as they have not been "
                                "analysed.\n");
        return false;
    }
    // The sums read the indices 0 to 3 as A, C, G and T: other data may not even have them.
    if ((table == BasefreqTable::relativeAT || table == BasefreqTable::relativeCG) &&
        !analysis.IsNucleotideData()) {
        analysis.Sink().Error(
            "Error: The sums of base frequencies (A+T, C+G) can only be printed for "
            "nucleotide data (DNA, RNA or nucleotide).\n");
        return false;
    }
    return true;
}

// The chosen form is first turned into a list of columns; the header and every taxon line then
// walk that same list, which keeps heads and values aligned. A new form needs its columns here,
// and a new kind of column needs a case in both switches below.
void OutputBasefrequencies(std::ostream& os, const CAnalysis& analysis, BasefreqTable table) {
    // Has to come before the result is dereferenced, since the frequencies may not have been
    // analysed yet.
    if (!CanOutputBasefrequencies(analysis, table)) return;
    const CBasefreq& bf = *analysis.GetResult<CBasefreq>();
    const CTaxa& tax = analysis.GetTaxa();
    const char* allSymbols = analysis.GetAllSymbols();
    // As chartype, the bounds match the loop index, which goes into the braces of BasefreqColumn
    // without a narrowing conversion.
    const auto numRealCharacters = static_cast<chartype>(analysis.GetNumRealCharacters());
    const auto numSymbols = static_cast<chartype>(analysis.GetNumSymbols());

    std::vector<BasefreqColumn> columns;
    switch (table) {
    case BasefreqTable::absolute:
        for (chartype c = 0; c < numRealCharacters; ++c)
            columns.push_back({BasefreqColumn::count, c});
        // The total stands between the real characters it sums and the remaining symbols: with 4
        // real characters among 6 symbols the columns are 0 to 3, total, 4, 5.
        columns.push_back({BasefreqColumn::total});
        for (chartype c = numRealCharacters; c < numSymbols; ++c)
            columns.push_back({BasefreqColumn::count, c});
        break;
    case BasefreqTable::relativeAT:
        columns.push_back({BasefreqColumn::relativeSum, 0, 3});
        break;
    case BasefreqTable::relativeCG:
        columns.push_back({BasefreqColumn::relativeSum, 1, 2});
        break;
    case BasefreqTable::relative:
        for (chartype c = 0; c < numRealCharacters; ++c)
            columns.push_back({BasefreqColumn::relative, c});
        // Other data types end with their single characters, because indices 0 to 3 have no fixed
        // meaning there.
        if (analysis.IsNucleotideData()) {
            columns.push_back({BasefreqColumn::relativeSum, 0, 3});
            columns.push_back({BasefreqColumn::relativeSum, 1, 2});
        }
        break;
    }

    const StreamFormatGuard guard(os);
    // The first column holds the longest label and a blank, and at least "Taxa ".
    const int firstWidth = static_cast<int>(std::max(tax.GetMaxTaxonLabelLength(), 4u)) + 1;
    // Labels are set left and values right; the switch back to right must come before the first
    // value column.
    os << std::left << std::setw(firstWidth) << "Taxa" << std::right;
    for (const BasefreqColumn& col : columns) {
        std::string head;
        switch (col.kind) {
        case BasefreqColumn::count:
        case BasefreqColumn::relative:
            head = allSymbols[col.a];
            break;
        case BasefreqColumn::total:
            head = "total";
            break;
        case BasefreqColumn::relativeSum:
            // Joined into one string so that setw pads the head as a whole; written one by one,
            // only the first character would be padded.
            head = {allSymbols[col.a], '+', allSymbols[col.b]};
            break;
        }
        os << std::setw(VALUE_WIDTH) << head;
    }
    os << '\n';

    for (unsigned t = 0; t < analysis.GetNumTaxa(); ++t) {
        // The fixed format with six decimals shows a relative value of 0.25 as 0.250000, eight
        // characters in a field of ten.
        os << std::fixed << std::setprecision(6) << std::left << std::setw(firstWidth)
           << tax.GetTaxonLabel(t) << std::right;
        for (const BasefreqColumn& col : columns) {
            // setw holds for the next output alone, so it is set again for every value.
            os << std::setw(VALUE_WIDTH);
            switch (col.kind) {
            case BasefreqColumn::count:
                os << bf.GetBasefrequency_abs(t, col.a);
                break;
            case BasefreqColumn::total:
                os << bf.GetFrequencyAllRealCharacters(t);
                break;
            case BasefreqColumn::relative:
                os << bf.GetBasefrequency_rel(t, col.a);
                break;
            case BasefreqColumn::relativeSum:
                // The sum is formed before it is written, so it fills a single field and is
                // rounded once.
                os << bf.GetBasefrequency_rel(t, col.a) + bf.GetBasefrequency_rel(t, col.b);
                break;
            }
        }
        os << '\n';
    }
}

} // namespace loxa::engine
