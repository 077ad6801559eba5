// The alignment of an analysis and its consensus sequence as NEXUS, FASTA and PHYLIP.

#include "engine/output/sequence_output.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output/output_labels.h"
#include "engine/output/print_special.h"
#include "engine/output/stream_format_guard.h"
#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

/// Labels are cut to this length in NEXUS and PHYLIP output ...
constexpr std::size_t LABEL_LENGTH = 28;
/// ... except in strict PHYLIP, whose names fill a column of exactly this width.
constexpr unsigned STRICT_NAME_LENGTH = 10;
/// ... and the symbols begin after a label column of this width.
constexpr unsigned COLUMN_WIDTH = 30;

/// The NEXUS name of the data type and the symbols that a reader assumes for it; empty
/// symbols for types whose symbols are always written.
struct NexusDataType {
    const char* name;
    std::string_view symbols;
};

NexusDataType nexusDataType(DataTypesEnum type) {
    switch (type) {
    case DataTypesEnum::dna:
        return {"DNA", "ACGT"};
    case DataTypesEnum::rna:
        return {"RNA", "ACGU"};
    case DataTypesEnum::nucleotide:
        return {"NUCLEOTIDE", "ACGT"};
    case DataTypesEnum::protein:
        return {"PROTEIN", "ACDEFGHIKLMNPQRSTVWY*"};
    case DataTypesEnum::standard:
    case DataTypesEnum::continuous:
        break;
    }
    // Continuous data reach an analysis only as symbol indices, which STANDARD data with
    // their SYMBOLS describe exactly.
    return {"STANDARD", {}};
}

/// Whether two of @p symbols differ only in case, so that a reader must respect case.
bool needsRespectCase(std::string_view symbols) {
    for (std::size_t i = 0; i < symbols.size(); ++i)
        for (std::size_t k = i + 1; k < symbols.size(); ++k)
            if (symbols[i] != symbols[k] &&
                std::toupper(static_cast<unsigned char>(symbols[i])) ==
                    std::toupper(static_cast<unsigned char>(symbols[k])))
                return true;
    return false;
}

/// The symbols at @p positions, as text; @p indexOf gives the symbol index of a position.
template <class IndexOf>
std::string symbolsAt(const std::vector<unsigned>& positions, const char* symbols,
                      IndexOf indexOf) {
    std::string out(positions.size(), ' ');
    std::transform(positions.begin(), positions.end(), out.begin(),
                   [&](unsigned p) { return symbols[indexOf(p)]; });
    return out;
}

/// A FASTA record: ">" and the label on one line, the sequence on the next.
void writeFastaRecord(std::ostream& os, std::string_view label, const std::string& sequence) {
    os << '>' << label << '\n' << sequence << '\n';
}

/// The taxon labels as a format writes them: cut to @p maxLength characters (0: not cut),
/// made distinct, then quoted where NEXUS needs it or else made one word.
CTaxa WrittenLabels(const CAnalysis& analysis, std::size_t maxLength, bool nexusQuoted) {
    const CTaxa& tax = analysis.GetTaxa();
    const unsigned taxaNum = analysis.GetNumTaxa();
    std::vector<std::string> labels(taxaNum);
    for (unsigned t = 0; t < taxaNum; ++t)
        labels[t] = nexusQuoted ? tax.GetTaxonLabel(t) : WordLabel(tax.GetTaxonLabel(t));
    labels = UniqueLabels(labels, maxLength);
    CTaxa written(taxaNum);
    for (unsigned t = 0; t < taxaNum; ++t)
        written.SetTaxonLabel(t, nexusQuoted ? NexusLabel(labels[t]) : labels[t]);
    return written;
}

/// The positions from @p first, at most @p count of them (all for 0), in order.
std::vector<unsigned> PositionBlock(const CAnalysis& analysis, unsigned first, unsigned count) {
    const unsigned posNum = analysis.GetNumPos();
    const unsigned last = count == 0 ? posNum : std::min(posNum, first + count);
    std::vector<unsigned> positions;
    for (unsigned p = first; p < last; ++p) positions.push_back(p);
    return positions;
}

/// The letter that names @p set in the data of @p analysis (R for {AG}, B for {DN}), or 0.
/// With @p uncertainOnly a polymorphism gets none: a NEXUS reader reads the letter as an
/// uncertainty.
char AmbiguityLetter(const CAnalysis& analysis, const StateSetCells::StateSet& set,
                     bool uncertainOnly) {
    if (uncertainOnly && set.polymorphic) return 0;
    // The letters mean these sets only where the symbols are those of the data type.
    const NexusDataType type = nexusDataType(analysis.GetDataType());
    const std::string_view symbols(analysis.GetAllSymbols(), analysis.GetNumRealCharacters());
    if (type.symbols.empty() || symbols != type.symbols) return 0;
    if (analysis.IsNucleotideData()) {
        // Indexed by the states as bits: A 1, C 2, G 4, T (U) 8.
        static constexpr char codes[16] = {0, 0,   0,   'M', 0,   'R', 'S', 'V',
                                           0, 'W', 'Y', 'H', 'K', 'D', 'B', 'N'};
        unsigned bits = 0;
        for (const char c : set.symbols) bits |= 1u << symbols.find(c);
        return codes[bits];
    }
    if (set.symbols == "DN") return 'B';
    if (set.symbols == "EQ") return 'Z';
    // Every amino acid, the stop symbol * not among them.
    if (set.symbols.size() == 20 && set.symbols.find('*') == std::string::npos) return 'X';
    return 0;
}

/// The character in which missing data are written: the analysis' missing symbol, or '?'
/// when that is a letter which the data type reads as a residue code (the N or X of an
/// import), so that a missing cell reads back as missing.
char WrittenMissingSymbol(const CAnalysis& analysis) {
    if (!analysis.IsMissingSymbolDefined()) return 0;
    const char missing = analysis.GetMissingSymbol();
    const bool residueCodes = !nexusDataType(analysis.GetDataType()).symbols.empty();
    return residueCodes && std::isalpha(static_cast<unsigned char>(missing)) ? '?' : missing;
}

/// How a format writes the cells of two or more states.
enum class SetStyle {
    /// As one letter (an ambiguity code), or as missing data when none names the set.
    letter,
    /// Exactly: as an ambiguity code that reads back as the same set, else in braces or
    /// parentheses.
    exact
};

/// Writes the cells of an analysis' rows as text, each as its symbol and the cells of two or
/// more states in a format's style, counting those written as missing for want of a code.
class CellText {
public:
    CellText(const CAnalysis& analysis, SetStyle style)
        : analysis(analysis), symbols(analysis.GetAllSymbols()) {
        if (analysis.IsMissingSymbolDefined())
            symbols[analysis.GetMissingIndex()] = WrittenMissingSymbol(analysis);
        // The few distinct sets are worked out once.
        const StateSetCells& cells = analysis.GetStateSets();
        for (std::uint32_t k = 0; k < cells.NumSets(); ++k) {
            const StateSetCells::StateSet& set = cells.Set(k);
            if (const char letter = AmbiguityLetter(analysis, set, style == SetStyle::exact))
                setTexts.emplace_back(1, letter);
            else if (style == SetStyle::exact)
                setTexts.push_back((set.polymorphic ? "(" : "{") + set.symbols +
                                   (set.polymorphic ? ")" : "}"));
            else
                setTexts.emplace_back();
        }
    }

    /// The cells of row @p ti at positions [@p first, @p last).
    std::string Row(unsigned ti, unsigned first, unsigned last) {
        const chartype* row = analysis.GetSequences().GetSequence(ti);
        std::string text(last - first, ' ');
        std::transform(row + first, row + last, text.begin(),
                       [&](chartype c) { return symbols[c]; });
        const std::vector<StateSetCells::Cell>& sets = analysis.GetStateSets().Row(ti);
        auto cell = std::lower_bound(
            sets.begin(), sets.end(), first,
            [](const StateSetCells::Cell& c, unsigned pos) { return c.pos < pos; });
        // A set written as one character replaces its cell's symbol (the missing symbol when
        // it has none); a longer text widens the row.
        std::string widened;
        unsigned copied = first;
        for (; cell != sets.end() && cell->pos < last; ++cell) {
            const std::string& set = setTexts[cell->set];
            if (set.size() == 1) {
                text[cell->pos - first] = set[0];
                continue;
            }
            if (set.empty()) {
                ++unnamed;
                continue;
            }
            widened.append(text, copied - first, cell->pos - copied).append(set);
            copied = cell->pos + 1;
        }
        if (copied == first) return text;
        return widened.append(text, copied - first, std::string::npos);
    }

    /// How many cells have been written as missing data because no letter names their set.
    unsigned Unnamed() const { return unnamed; }

private:
    const CAnalysis& analysis;
    std::string symbols;
    /// How each set of the analysis' StateSetCells is written: one letter, a longer text,
    /// or (empty) as missing data.
    std::vector<std::string> setTexts;
    unsigned unnamed = 0;
};

/// Writes @p text after the label column: @p label cut to @p maxLength characters in a
/// left-aligned column of @p width characters (no blank after it when the width is not
/// larger than the cut).
void writeLabelledRow(std::ostream& os, const std::string& label, unsigned width,
                      unsigned maxLength, const std::string& text) {
    const StreamFormatGuard guard(os);
    os << std::left << std::setw(static_cast<int>(std::max(width, maxLength)))
       << label.substr(0, maxLength) << text << '\n';
}

/// Writes an interleaved NEXUS matrix: "Matrix", then per block of @p num_interleave
/// positions an empty line, the position numbers and @p writeRows, then ";" and "END;".
void OutputNexusMatrix(std::ostream& os, const CAnalysis& analysis, unsigned num_interleave,
                       unsigned columnWidth,
                       const std::function<void(const std::vector<unsigned>&)>& writeRows) {
    os << "\nMatrix\n";
    for (unsigned first = 0; first < analysis.GetNumPos();) {
        const std::vector<unsigned> block = PositionBlock(analysis, first, num_interleave);
        os << '\n';
        PrintSpecial_PosNumbers(os, block, &analysis.GetSequences(), columnWidth, true);
        writeRows(block);
        first += static_cast<unsigned>(block.size());
    }
    os << ";\nEND;\n";
}

} // namespace

void Output_nexusCharBlockHeader(std::ostream& os, const CAnalysis& analysis, unsigned ntax,
                                 char missingSymb, char gapSymb) {
    const NexusDataType type = nexusDataType(analysis.GetDataType());
    const std::string_view symbols(analysis.GetAllSymbols(), analysis.GetNumRealCharacters());
    os << "#NEXUS\n\nBEGIN DATA;\n";
    os << "   DIMENSIONS NTAX=" << ntax << "   NCHAR=" << analysis.GetNumPos() << ";\n";
    os << "     FORMAT  DATATYPE=" << type.name;
    const char missing = missingSymb                         ? missingSymb
                         : analysis.IsMissingSymbolDefined() ? analysis.GetMissingSymbol()
                                                             : 0;
    const char gap = gapSymb                         ? gapSymb
                     : analysis.IsGapSymbolDefined() ? analysis.GetGapSymbol()
                                                     : 0;
    // RESPECTCASE has to come before the symbols it concerns.
    std::string all(symbols);
    if (missing) all += missing;
    if (gap) all += gap;
    if (needsRespectCase(all)) os << " RESPECTCASE";
    if (type.symbols.empty() || symbols != type.symbols) os << " SYMBOLS=\"" << symbols << '"';
    os << " INTERLEAVE";
    if (missing) os << " MISSING=" << missing;
    if (gap) os << " GAP=" << gap;
    os << ";\n";
}

unsigned OutputAllSequences(std::ostream& os, const CAnalysis& analysis, SequenceFormat format,
                            unsigned num_interleave) {
    const unsigned taxaNum = analysis.GetNumTaxa();
    const unsigned posNum = analysis.GetNumPos();
    CellText cells(analysis, format == SequenceFormat::nexus ? SetStyle::exact : SetStyle::letter);

    switch (format) {
    case SequenceFormat::nexus: {
        const CTaxa labels = WrittenLabels(analysis, LABEL_LENGTH, true);
        // A quoted label may be longer than the cut; the symbols then begin further right.
        const unsigned labelWidth =
            std::max(static_cast<unsigned>(LABEL_LENGTH), labels.GetMaxTaxonLabelLength());
        const unsigned columnWidth = labelWidth + (COLUMN_WIDTH - LABEL_LENGTH);
        Output_nexusCharBlockHeader(os, analysis, taxaNum, WrittenMissingSymbol(analysis), 0);
        OutputNexusMatrix(
            os, analysis, num_interleave, columnWidth, [&](const std::vector<unsigned>& block) {
                for (unsigned t = 0; t < taxaNum; ++t)
                    writeLabelledRow(os, labels.GetTaxonLabel(t), columnWidth, labelWidth,
                                     cells.Row(t, block.front(), block.back() + 1));
            });
        break;
    }
    case SequenceFormat::fasta: {
        const CTaxa labels = WrittenLabels(analysis, 0, false);
        for (unsigned t = 0; t < taxaNum; ++t)
            writeFastaRecord(os, labels.GetTaxonLabel(t), cells.Row(t, 0, posNum));
        break;
    }
    case SequenceFormat::phylip: {
        const CTaxa labels = WrittenLabels(analysis, LABEL_LENGTH, false);
        os << "   " << taxaNum << "   " << posNum << '\n';
        for (unsigned first = 0; first < posNum;) {
            const unsigned last =
                num_interleave == 0 ? posNum : std::min(posNum, first + num_interleave);
            for (unsigned t = 0; t < taxaNum; ++t) {
                if (first == 0)
                    writeLabelledRow(os, labels.GetTaxonLabel(t), COLUMN_WIDTH, LABEL_LENGTH,
                                     cells.Row(t, first, last));
                else
                    os << cells.Row(t, first, last) << '\n';
            }
            os << '\n';
            first = last;
        }
        break;
    }
    case SequenceFormat::phylipStrict: {
        const CTaxa labels = WrittenLabels(analysis, STRICT_NAME_LENGTH, false);
        os << "   " << taxaNum << "   " << posNum << '\n';
        for (unsigned t = 0; t < taxaNum; ++t)
            writeLabelledRow(os, labels.GetTaxonLabel(t), STRICT_NAME_LENGTH, STRICT_NAME_LENGTH,
                             cells.Row(t, 0, posNum));
        break;
    }
    }
    return cells.Unnamed();
}

unsigned OutputSequence_fasta(std::ostream& os, const CAnalysis& analysis, unsigned ti) {
    CellText cells(analysis, SetStyle::letter);
    writeFastaRecord(os, WrittenLabels(analysis, 0, false).GetTaxonLabel(ti),
                     cells.Row(ti, 0, analysis.GetNumPos()));
    return cells.Unnamed();
}

void OutputConsensusSequence(std::ostream& os, const CAnalysis& analysis, SequenceFormat format,
                             unsigned num_interleave) {
    if (format != SequenceFormat::nexus && format != SequenceFormat::fasta)
        throw InternalError("Internal error. The consensus sequence has no PHYLIP form.");
    const unsigned numDistCharacters = analysis.GetNumDistCharacters();
    std::vector<chartype> consensus(analysis.GetNumPos());
    TaxonSet everyTaxon;
    for (unsigned t = 0; t < analysis.GetNumTaxa(); ++t) everyTaxon.set(t);
    analysis.GetSequences().ConsensusSequence(consensus, everyTaxon, numDistCharacters,
                                              analysis.GetNumSymbols(),
                                              analysis.GetParameters().consensusThreshold);

    // Index numDistCharacters is "no consensus": the missing index when there is one.
    std::string symbols(analysis.GetAllSymbols(), analysis.GetNumSymbols());
    if (symbols.size() < numDistCharacters + 1u) symbols.resize(numDistCharacters + 1u);
    const char noConsensus =
        analysis.IsMissingSymbolDefined() ? WrittenMissingSymbol(analysis) : '?';
    symbols[numDistCharacters] = noConsensus;
    const auto consensusText = [&](const std::vector<unsigned>& positions) {
        return symbolsAt(positions, symbols.c_str(), [&](unsigned p) { return consensus[p]; });
    };

    if (format == SequenceFormat::fasta) {
        writeFastaRecord(os, " Consensus sequence", consensusText(PositionBlock(analysis, 0, 0)));
        return;
    }
    // One taxon: the block must say so, or a reader waits for the rows of the others.
    Output_nexusCharBlockHeader(os, analysis, 1, noConsensus, 0);
    OutputNexusMatrix(os, analysis, num_interleave, COLUMN_WIDTH,
                      [&](const std::vector<unsigned>& block) {
                          const StreamFormatGuard guard(os);
                          os << std::left << std::setw(COLUMN_WIDTH)
                             << NexusLabel("Consensus sequence") << consensusText(block) << '\n';
                      });
}

} // namespace loxa::engine
