// The alignment of an analysis and its consensus sequence as NEXUS, FASTA and PHYLIP.

#include "engine/output/sequence_output.h"

#include <algorithm>
#include <cctype>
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

/// The symbols of every position of row @p ti.
std::string RowSymbols(const CAnalysis& analysis, unsigned ti) {
    return symbolsAt(PositionBlock(analysis, 0, 0), analysis.GetAllSymbols(),
                     [&](unsigned p) { return analysis.GetSequences().GetChar(ti, p); });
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

void OutputAllSequences(std::ostream& os, const CAnalysis& analysis, SequenceFormat format,
                        unsigned num_interleave) {
    const unsigned taxaNum = analysis.GetNumTaxa();
    const CSequences& seq = analysis.GetSequences();
    std::vector<unsigned> rows(taxaNum);
    for (unsigned t = 0; t < taxaNum; ++t) rows[t] = t;

    switch (format) {
    case SequenceFormat::nexus: {
        const CTaxa labels = WrittenLabels(analysis, LABEL_LENGTH, true);
        // A quoted label may be longer than the cut; the symbols then begin further right.
        const unsigned labelWidth =
            std::max(static_cast<unsigned>(LABEL_LENGTH), labels.GetMaxTaxonLabelLength());
        const unsigned columnWidth = labelWidth + (COLUMN_WIDTH - LABEL_LENGTH);
        Output_nexusCharBlockHeader(os, analysis, taxaNum, 0, 0);
        OutputNexusMatrix(
            os, analysis, num_interleave, columnWidth, [&](const std::vector<unsigned>& block) {
                PrintSpecial_TaxaSeq(os, rows, block, &labels, &seq, analysis.GetAllSymbols(), true,
                                     columnWidth, labelWidth);
            });
        break;
    }
    case SequenceFormat::fasta: {
        const CTaxa labels = WrittenLabels(analysis, 0, false);
        for (unsigned t = 0; t < taxaNum; ++t)
            writeFastaRecord(os, labels.GetTaxonLabel(t), RowSymbols(analysis, t));
        break;
    }
    case SequenceFormat::phylip: {
        const CTaxa labels = WrittenLabels(analysis, LABEL_LENGTH, false);
        os << "   " << taxaNum << "   " << analysis.GetNumPos() << '\n';
        for (unsigned first = 0; first < analysis.GetNumPos();) {
            const std::vector<unsigned> block = PositionBlock(analysis, first, num_interleave);
            PrintSpecial_TaxaSeq(os, rows, block, &labels, &seq, analysis.GetAllSymbols(),
                                 first == 0, COLUMN_WIDTH, LABEL_LENGTH);
            os << '\n';
            first += static_cast<unsigned>(block.size());
        }
        break;
    }
    }
}

void OutputSequence_fasta(std::ostream& os, const CAnalysis& analysis, unsigned ti) {
    writeFastaRecord(os, WrittenLabels(analysis, 0, false).GetTaxonLabel(ti),
                     RowSymbols(analysis, ti));
}

void OutputConsensusSequence(std::ostream& os, const CAnalysis& analysis, SequenceFormat format,
                             unsigned num_interleave) {
    if (format == SequenceFormat::phylip)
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
    const char noConsensus = analysis.IsMissingSymbolDefined() ? analysis.GetMissingSymbol() : '?';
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
