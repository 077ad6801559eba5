#include "engine/output/split_support_rows.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace loxa::engine {

namespace {

/// Width of the running number, of the total and of each of the eight side counts.
constexpr unsigned NAME_WIDTH = 5;
constexpr unsigned TOTAL_WIDTH = 10;
constexpr unsigned COUNT_WIDTH = 18;

/// Appends @p text right-aligned in @p width characters (in full when it is longer).
void AppendRight(std::string& out, std::string_view text, unsigned width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out.append(text);
}

void AppendRight(std::string& out, unsigned value, unsigned width) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    AppendRight(out, std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

} // namespace

void AppendSupportRow(std::string& out, const splitSupportingPositionsRecord& rec, unsigned numTaxa,
                      unsigned flag, bool reversed, const char* name) {
    if (name && (flag & 4)) AppendRight(out, name, NAME_WIDTH);
    if (flag & 2) {
        out += ' ';
        const std::size_t at = out.size();
        out.append(numTaxa, reversed ? '1' : '0');
        const auto& words = rec.GetRefSplit()->words();
        for (unsigned w = 0; w * 64 < numTaxa; ++w)
            for (auto x = words[w]; x; x &= x - 1) {
                const unsigned t = w * 64 + static_cast<unsigned>(std::countr_zero(x));
                if (t < numTaxa) out[at + t] = reversed ? '0' : '1';
            }
    }
    if (flag & 8) {
        out.append(9, ' ');
        out += rec.origin();
    }
    AppendRight(out, rec.SupPosTotal, TOTAL_WIDTH);
    const unsigned* first = reversed ? rec.Og_SupNumbers : rec.Ig_SupNumbers;
    const unsigned* second = reversed ? rec.Ig_SupNumbers : rec.Og_SupNumbers;
    for (unsigned i = 0; i < 4; ++i) AppendRight(out, first[i], COUNT_WIDTH);
    for (unsigned i = 0; i < 4; ++i) AppendRight(out, second[i], COUNT_WIDTH);
}

void AppendTaxaListLine(std::string& out, unsigned number, unsigned numberWidth,
                        const TaxonSet& split, const TaxaListLabels& labels, bool reversed) {
    const unsigned numTaxa = labels.NumTaxa();
    const std::size_t slot = labels.SlotWidth();
    // Room for the number, the brackets, every label and the slot copied past the last one;
    // cut back to what was written.
    const std::size_t at = out.size();
    out.resize(at + 16 + numberWidth + labels.TotalLength() + slot + 8);
    char* p = out.data() + at;
    const char* const numberStart = p;
    p = std::to_chars(p, p + 16, number).ptr;
    const auto length = static_cast<unsigned>(p - numberStart);
    if (length < numberWidth) p = std::fill_n(p, numberWidth - length, ' ');
    // The labels of the taxa of one side, in row order, from the set bits of its words; the
    // comma after the last one is dropped.
    const auto side = [&](bool inSplit) {
        const char* const first = p;
        for (unsigned w = 0; w * 64 < numTaxa; ++w) {
            std::uint64_t x = split.words()[w];
            if (!inSplit) x = ~x;
            if (numTaxa < (w + 1) * 64) x &= (std::uint64_t{1} << (numTaxa - w * 64)) - 1;
            for (; x; x &= x - 1) {
                const unsigned t = w * 64 + static_cast<unsigned>(std::countr_zero(x));
                const char* label = labels.Slot(t);
                for (std::size_t k = 0; k < slot; k += 8) std::memcpy(p + k, label + k, 8);
                p += labels.Length(t);
            }
        }
        if (p != first) --p;
    };
    *p++ = '(';
    side(!reversed);
    p = std::copy_n("), (", 4, p);
    side(reversed);
    p = std::copy_n(")\n", 2, p);
    out.resize(static_cast<std::size_t>(p - out.data()));
}

} // namespace loxa::engine
