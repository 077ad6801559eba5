// The base frequencies of an analysis and the output of its alignment and consensus
// sequence as NEXUS, FASTA and PHYLIP.

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <iostream>
#include <string_view>

#include "engine/analysis/canalysis.h"
#include "engine/analysis/cbasefreq.h"
#include "engine/analysis/output_labels.h"
#include "engine/analysis/print_special.h"

namespace loxa::engine {

namespace {

/// Labels are cut to this length in NEXUS and PHYLIP output ...
constexpr std::size_t LABEL_LENGTH = 28;
/// ... and the symbols begin after a label column of this width.
constexpr unsigned COLUMN_WIDTH = 30;
/// Each value of the base-frequency table takes this many characters.
constexpr int VALUE_WIDTH = 10;

/// Keeps a stream's format flags, precision and fill for the lifetime of the object.
class StreamFormatGuard {
public:
    explicit StreamFormatGuard(std::ostream& os)
        : os(os), flags(os.flags()), precision(os.precision()), fill(os.fill()) {}
    ~StreamFormatGuard() {
        os.flags(flags);
        os.precision(precision);
        os.fill(fill);
    }
    StreamFormatGuard(const StreamFormatGuard&) = delete;
    StreamFormatGuard& operator=(const StreamFormatGuard&) = delete;

private:
    std::ostream& os;
    std::ios_base::fmtflags flags;
    std::streamsize precision;
    char fill;
};

/// One column of the base-frequency table.
struct BasefreqColumn {
    enum Kind { count, total, relative, relativeSum };
    Kind kind;
    chartype a = 0;
    /// The second index of a sum.
    chartype b = 0;
};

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

} // namespace

bool CAnalysis::IsNucleotideData() const {
    return dataType == DataTypesEnum::dna || dataType == DataTypesEnum::rna ||
           dataType == DataTypesEnum::nucleotide;
}

void CAnalysis::AnalyseBasefrequencies() {
    PrintMessage("\nComputing base frequencies for current character block.\n");
    TimeAndResourceUsage tru;
    BeginAnalysis(tru);
    if (!pbfr) pbfr = new CBasefreq(seq, numSymbols, numRealCharacters);
    EndAnalysis(tru);
    PrintMessage("\n");
}

bool CAnalysis::CanOutputBasefrequencies(unsigned flag) const {
    if (!pbfr) {
        PrintMessage("I can't print the base frequencies as long as they have not been "
                     "analysed.\n");
        return false;
    }
    // The sums read the indices 0 to 3 as A, C, G and T: other data may not even have them.
    if ((flag == basefreq_relAT || flag == basefreq_relCG) && !IsNucleotideData()) {
        PrintMessage("Error: The sums of base frequencies (A+T, C+G) can only be printed for "
                     "nucleotide data (DNA, RNA or nucleotide).\n");
        return false;
    }
    return true;
}

void CAnalysis::OutputBasefrequencies(std::ostream& os, unsigned flag) const {
    if (!CanOutputBasefrequencies(flag)) return;

    std::vector<BasefreqColumn> columns;
    if (flag == basefreq_abs) {
        for (chartype c = 0; c < numRealCharacters; ++c)
            columns.push_back({BasefreqColumn::count, c});
        columns.push_back({BasefreqColumn::total});
        for (chartype c = numRealCharacters; c < numSymbols; ++c)
            columns.push_back({BasefreqColumn::count, c});
    } else if (flag == basefreq_relAT) {
        columns.push_back({BasefreqColumn::relativeSum, 0, 3});
    } else if (flag == basefreq_relCG) {
        columns.push_back({BasefreqColumn::relativeSum, 1, 2});
    } else {
        for (chartype c = 0; c < numRealCharacters; ++c)
            columns.push_back({BasefreqColumn::relative, c});
        if ((flag & basefreq_rel) && IsNucleotideData()) {
            columns.push_back({BasefreqColumn::relativeSum, 0, 3});
            columns.push_back({BasefreqColumn::relativeSum, 1, 2});
        }
    }

    const StreamFormatGuard guard(os);
    // The first column holds the longest label and a blank, and at least "Taxa ".
    const int firstWidth = static_cast<int>(std::max(tax.GetMaxTaxonLabelLength(), 4u)) + 1;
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
            head = {allSymbols[col.a], '+', allSymbols[col.b]};
            break;
        }
        os << std::setw(VALUE_WIDTH) << head;
    }
    os << '\n';

    for (unsigned t = 0; t < taxaNum; ++t) {
        os << std::fixed << std::setprecision(6) << std::left << std::setw(firstWidth)
           << tax.GetTaxonLabel(t) << std::right;
        for (const BasefreqColumn& col : columns) {
            os << std::setw(VALUE_WIDTH);
            switch (col.kind) {
            case BasefreqColumn::count:
                os << pbfr->GetBasefrequency_abs(t, col.a);
                break;
            case BasefreqColumn::total:
                os << pbfr->GetFrequencyAllRealCharacters(t);
                break;
            case BasefreqColumn::relative:
                os << pbfr->GetBasefrequency_rel(t, col.a);
                break;
            case BasefreqColumn::relativeSum:
                os << pbfr->GetBasefrequency_rel(t, col.a) + pbfr->GetBasefrequency_rel(t, col.b);
                break;
            }
        }
        os << '\n';
    }
}

void CAnalysis::Output_nexusCharBlockHeader(std::ostream& os, unsigned ntax, char missingSymb,
                                            char gapSymb) const {
    const NexusDataType type = nexusDataType(dataType);
    const std::string_view symbols(allSymbols.data(), numRealCharacters);
    os << "#NEXUS\n\nBEGIN DATA;\n";
    os << "   DIMENSIONS NTAX=" << ntax << "   NCHAR=" << posNum << ";\n";
    os << "     FORMAT  DATATYPE=" << type.name;
    const char missing = missingSymb                ? missingSymb
                         : IsMissingSymbolDefined() ? GetMissingSymbol()
                                                    : 0;
    const char gap = gapSymb ? gapSymb : IsGapSymbolDefined() ? GetGapSymbol() : 0;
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

CTaxa CAnalysis::WrittenLabels(std::size_t maxLength, bool nexusQuoted) const {
    std::vector<std::string> labels(taxaNum);
    for (unsigned t = 0; t < taxaNum; ++t)
        labels[t] = nexusQuoted ? tax.GetTaxonLabel(t) : WordLabel(tax.GetTaxonLabel(t));
    labels = UniqueLabels(labels, maxLength);
    CTaxa written(taxaNum);
    for (unsigned t = 0; t < taxaNum; ++t)
        written.SetTaxonLabel(t, nexusQuoted ? NexusLabel(labels[t]) : labels[t]);
    return written;
}

std::vector<unsigned> CAnalysis::PositionBlock(unsigned first, unsigned count) const {
    const unsigned last = count == 0 ? posNum : std::min(posNum, first + count);
    std::vector<unsigned> positions;
    for (unsigned p = first; p < last; ++p) positions.push_back(p);
    return positions;
}

void CAnalysis::OutputNexusMatrix(
    std::ostream& os, unsigned num_interleave, unsigned columnWidth,
    const std::function<void(const std::vector<unsigned>&)>& writeRows) const {
    os << "\nMatrix\n";
    for (unsigned first = 0; first < posNum;) {
        const std::vector<unsigned> block = PositionBlock(first, num_interleave);
        os << '\n';
        PrintSpecial_PosNumbers(os, block, &seq, columnWidth, true);
        writeRows(block);
        first += static_cast<unsigned>(block.size());
    }
    os << ";\nEND;\n";
}

void CAnalysis::OutputAllSequences(std::ostream& os, unsigned flag_format,
                                   unsigned num_interleave) const {
    std::vector<unsigned> rows(taxaNum);
    for (unsigned t = 0; t < taxaNum; ++t) rows[t] = t;

    switch (flag_format) {
    case format_nexus: {
        const CTaxa labels = WrittenLabels(LABEL_LENGTH, true);
        // A quoted label may be longer than the cut; the symbols then begin further right.
        const unsigned labelWidth =
            std::max(static_cast<unsigned>(LABEL_LENGTH), labels.GetMaxTaxonLabelLength());
        const unsigned columnWidth = labelWidth + (COLUMN_WIDTH - LABEL_LENGTH);
        Output_nexusCharBlockHeader(os, taxaNum, 0, 0);
        OutputNexusMatrix(os, num_interleave, columnWidth, [&](const std::vector<unsigned>& block) {
            PrintSpecial_TaxaSeq(os, rows, block, &labels, &seq, allSymbols.c_str(), true,
                                 columnWidth, labelWidth);
        });
        break;
    }
    case format_fasta: {
        const CTaxa labels = WrittenLabels(0, false);
        for (unsigned t = 0; t < taxaNum; ++t)
            writeFastaRecord(os, labels.GetTaxonLabel(t), RowSymbols(t));
        break;
    }
    case format_phylip: {
        const CTaxa labels = WrittenLabels(LABEL_LENGTH, false);
        os << "   " << taxaNum << "   " << posNum << '\n';
        for (unsigned first = 0; first < posNum;) {
            const std::vector<unsigned> block = PositionBlock(first, num_interleave);
            PrintSpecial_TaxaSeq(os, rows, block, &labels, &seq, allSymbols.c_str(), first == 0,
                                 COLUMN_WIDTH, LABEL_LENGTH);
            os << '\n';
            first += static_cast<unsigned>(block.size());
        }
        break;
    }
    default:
        std::cerr << "Internal error in CAnalysis::OutputAllSequences." << std::endl;
    }
}

void CAnalysis::OutputSequence_fasta(std::ostream& os, unsigned ti) const {
    writeFastaRecord(os, WrittenLabels(0, false).GetTaxonLabel(ti), RowSymbols(ti));
}

std::string CAnalysis::RowSymbols(unsigned ti) const {
    return symbolsAt(PositionBlock(0, 0), allSymbols.c_str(),
                     [&](unsigned p) { return seq.GetChar(ti, p); });
}

void CAnalysis::OutputConsensusSequence(std::ostream& os, unsigned flag_format,
                                        unsigned num_interleave) const {
    if (flag_format != format_nexus && flag_format != format_fasta) {
        std::cerr << "Internal error in CAnalysis::OutputConsensusSequence." << std::endl;
        return;
    }
    std::vector<chartype> consensus(posNum);
    mybitset<256> everyTaxon;
    for (unsigned t = 0; t < taxaNum; ++t) everyTaxon.set(t);
    seq.ConsensusSequence(consensus, everyTaxon, numDistCharacters, numSymbols,
                          parameters.Get_d(CAnalysis_Parameters::flag_consensusThreshold));

    // Index numDistCharacters is "no consensus": the missing index when there is one.
    std::string symbols = allSymbols.substr(0, numSymbols);
    if (symbols.size() < numDistCharacters + 1u) symbols.resize(numDistCharacters + 1u);
    const char noConsensus = IsMissingSymbolDefined() ? GetMissingSymbol() : '?';
    symbols[numDistCharacters] = noConsensus;
    const auto consensusText = [&](const std::vector<unsigned>& positions) {
        return symbolsAt(positions, symbols.c_str(), [&](unsigned p) { return consensus[p]; });
    };

    if (flag_format == format_fasta) {
        writeFastaRecord(os, " Consensus sequence", consensusText(PositionBlock(0, 0)));
        return;
    }
    // One taxon: the block must say so, or a reader waits for the rows of the others.
    Output_nexusCharBlockHeader(os, 1, noConsensus, 0);
    OutputNexusMatrix(os, num_interleave, COLUMN_WIDTH, [&](const std::vector<unsigned>& block) {
        const StreamFormatGuard guard(os);
        os << std::left << std::setw(COLUMN_WIDTH) << NexusLabel("Consensus sequence")
           << consensusText(block) << '\n';
    });
}

} // namespace loxa::engine
