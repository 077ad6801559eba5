// Import of foreign alignments into the CHARACTERS (in the engine: DATA) block: Clustal files,
// read as an interleaved matrix with the dimensions asked on the console, and FASTA and
// PHYLIP files, whose labels and rows NxsAlignmentText reads and which are then stored
// through the same cell decoding as a NEXUS matrix.

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <ios>
#include <iostream>
#include <string>
#include <string_view>
#include <unordered_set>

#include "nexus/nxsalignmenttext.h"
#include "nexus/nxscharactersblock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxsreader.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

namespace {

constexpr int kEndOfInput = std::char_traits<char>::eof();

/// The alphabet in which the cells of an import are read before their data type is known.
constexpr const char* kImportLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ*";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The marks under a Clustal block: * (identical), : and . (similar residues).
bool IsConservationMark(char c) {
    return c == '*' || c == ':' || c == '.';
}

/// Consumes raw characters while @p pass accepts them; the end of input stops it.
template <class Pass> void SkipRaw(NxsToken& token, Pass pass) {
    for (char c = token.PeekNextRawChar(); c != '\0' && pass(c); c = token.PeekNextRawChar())
        token.GetNextRawCharAsToken();
}

/// The answers to the import questions, read straight from the stream buffer as the
/// engine's prompt reads its lines; a read error counts as the end of input.
class ConsoleInput {
public:
    explicit ConsoleInput(std::istream& in) : buf(in.rdbuf()) {}

    int Peek() { return Call(&std::streambuf::sgetc); }
    int Bump() { return Call(&std::streambuf::sbumpc); }

    /// Consumes the rest of the line, its line end included.
    void DiscardLine() {
        for (int c = Bump(); c != kEndOfInput && c != '\n' && c != '\r'; c = Bump()) {
        }
    }

private:
    int Call(int (std::streambuf::*f)()) {
        if (!buf) return kEndOfInput;
        try {
            return (buf->*f)();
        } catch (const std::ios_base::failure&) {
            return kEndOfInput;
        }
    }

    std::streambuf* buf;
};

bool IsAnswerBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

void NxsCharactersBlock::ImportRead(NxsToken& token, NxsReader::ImportOptionsStruct options) {
    isEmpty = false;
    isUserSupplied = true;
    // Refused before any question is asked.
    if (token.AtEOF() && token.GetTokenLength() == 0)
        ThrowError("The file to import is empty", token);
    if (options.datatype == continuous)
        ThrowError("Sorry, continuous character matrices have not yet been implemented", token);

    switch (options.format) {
    case fasta_format:
    case phylip_format: {
        SetUpImport(options.format);
        NxsAlignmentText text;
        try {
            text = options.format == fasta_format ? NxsAlignmentText::ReadFasta(token)
                                                  : NxsAlignmentText::ReadPhylip(token);
        } catch (const NxsException& x) {
            errormsg = x.msg;
            throw;
        }
        interleaving = text.interleaved;
        StoreImportedRows(token, text.labels, text.rows);
        break;
    }
    case nexus_format:
        ThrowError("A NEXUS file is executed, not imported", token);
    case gb_format:
        ThrowError("Import of GenBank files is not supported", token);
    case undefined_format:
    case clustal_format:
        ImportClustal(token);
        break;
    }
    SettleImportDataType(token, options.datatype);
    matrixComplete = true;
}

void NxsCharactersBlock::SetUpImport(sourceFormatEnum format) {
    sourceFormat = format;
    taxa->Reset();
    newtaxa = true;
    // The cells are read as letters first; their data type, and with it what each letter
    // means, is settled when all of them are known (SettleImportDataType()).
    datatype = standard;
    symbols = kImportLetters;
    equates.clear();
    missing = '\0';
    gap = '-';
    interleaving = false;
}

namespace {

/// The residue letters of the nucleotide alphabets, ambiguity codes included.
bool IsNucleotideLetter(char c) {
    return std::string_view("ACGTURYKMSWBDHVNX").find(c) != std::string_view::npos;
}

} // namespace

void NxsCharactersBlock::SettleImportDataType(const NxsToken& token,
                                              std::optional<DataTypesEnum> given) {
    using Code = NxsDiscreteMatrix::Code;
    // Every cell of an import has been read: each row holds all of its cells.
    std::array<std::size_t, 256> counts{};
    for (unsigned i = 0; i < ntax; ++i) {
        const Code* const codes = matrix->RowCodes(i, nchar);
        for (unsigned j = 0; j < nchar; ++j) ++counts[codes[j]];
    }
    const auto present = [&](char letter) {
        const std::size_t k = std::string_view(kImportLetters).find(letter);
        return counts[NxsDiscreteMatrix::StateCode(static_cast<unsigned>(k))] > 0;
    };
    // The codes of the letters for which @p pick is true.
    const auto codesOf = [&](auto pick) {
        std::array<bool, 256> of{};
        for (std::size_t k = 0; kImportLetters[k]; ++k)
            if (pick(kImportLetters[k]))
                of[NxsDiscreteMatrix::StateCode(static_cast<unsigned>(k))] = true;
        return of;
    };
    const auto notNucleotide =
        codesOf([&](char c) { return present(c) && !IsNucleotideLetter(c); });
    const bool nucleotides =
        std::none_of(notNucleotide.begin(), notNucleotide.end(), [](bool b) { return b; });

    NxsString notice;
    if (given) {
        datatype = *given;
    } else if (nucleotides) {
        datatype = present('U') && !present('T') ? rna : dna;
        notice << "The sequences hold nucleotide codes only: read as " << DataTypeName(datatype)
               << ". Give datatype=protein to read them as protein.";
    } else {
        datatype = protein;
        notice << "The sequences hold letters that are not nucleotide codes, the first being the "
               << FirstCellWith(notNucleotide) << ": read as protein.";
    }

    ResetSymbols();
    missing = datatype == protein ? 'X' : 'N';
    // X is the unknown residue of a protein, which the missing symbol says already; N stays
    // the nucleotide equate, which comes first.
    if (datatype == protein) equates.erase("X");
    BuildCellLookup();
    std::array<Code, 256> recode{};
    std::array<bool, 256> foreign{};
    for (unsigned c = 0; c < 256; ++c) recode[c] = static_cast<Code>(c);
    for (std::size_t k = 0; kImportLetters[k]; ++k) {
        const Code raw = NxsDiscreteMatrix::StateCode(static_cast<unsigned>(k));
        if (counts[raw] == 0) continue;
        const int entry = cellLookup[static_cast<unsigned char>(kImportLetters[k])];
        if (entry >= 0)
            recode[raw] = static_cast<Code>(entry);
        else
            foreign[raw] = true;
    }
    if (std::any_of(foreign.begin(), foreign.end(), [](bool b) { return b; })) {
        NxsString msg = "The " + FirstCellWith(foreign);
        if (given)
            msg << " is not a " << DataTypeName(datatype)
                << " code: give the data type of the file with datatype=dna or datatype=protein, "
                   "or leave datatype= out to have it decided from the letters";
        else if (datatype == protein)
            msg << " is not an amino-acid code, while other letters are not nucleotide codes: "
                   "the sequences fit no data type";
        else
            msg << " is not a " << DataTypeName(datatype)
                << " code, while other cells hold T: one alignment cannot hold both T and U";
        ThrowError(msg, token);
    }
    for (unsigned i = 0; i < ntax; ++i) {
        Code* const codes = matrix->RowCodes(i, nchar);
        for (unsigned j = 0; j < nchar; ++j) codes[j] = recode[codes[j]];
    }
    if (!notice.empty() && nexus) nexus->NexusNotice(notice);
}

NxsString NxsCharactersBlock::FirstCellWith(const std::array<bool, 256>& codes) const {
    for (unsigned i = 0; i < ntax; ++i) {
        for (unsigned j = 0; j < nchar; ++j) {
            const NxsDiscreteMatrix::Code c = matrix->GetCode(i, j);
            if (codes[c])
                return ImportCellText(kImportLetters[c - NxsDiscreteMatrix::kFirstStateCode], i, j);
        }
    }
    return NxsString();
}

NxsString NxsCharactersBlock::ImportCellText(char c, unsigned row, unsigned column) const {
    NxsString text(std::isalpha(static_cast<unsigned char>(c)) ? "letter " : "character ");
    text << c << " (taxon " << taxa->GetTaxonLabel(row) << ", position " << column + 1 << ")";
    return text;
}

unsigned NxsCharactersBlock::AskImportCount(const NxsToken& token, const char* prompt,
                                            const char* what) {
    *importOut << prompt << std::flush;
    ConsoleInput in(*importIn);
    int c = in.Peek();
    while (IsAnswerBlank(c)) {
        in.Bump();
        c = in.Peek();
    }
    if (c == kEndOfInput)
        ThrowError(NxsString("Import refused: the input ended before ") + what + " was entered",
                   token);
    std::string word;
    for (; c != kEndOfInput && !IsAnswerBlank(c); c = in.Peek()) {
        word.push_back(static_cast<char>(c));
        in.Bump();
    }
    const bool digits = std::all_of(word.begin(), word.end(), IsDigit);
    const long long value = digits ? LeadingInteger(word) : 0;
    if (value <= 0 || value > INT_MAX) {
        // The rest of a refused answer must not be taken for the next command.
        in.DiscardLine();
        NxsString msg("Import refused: ");
        msg << what << " must be a whole number from 1 to " << INT_MAX << ", but \"" << word
            << "\" was entered";
        ThrowError(msg, token);
    }
    return static_cast<unsigned>(value);
}

void NxsCharactersBlock::ImportClustal(NxsToken& token) {
    SetUpImport(clustal_format);
    const unsigned n =
        AskImportCount(token, "Please enter the number of taxa: ", "the number of taxa");
    const unsigned m = AskImportCount(token, "Please enter the number of character positions: ",
                                      "the number of character positions");
    ConsoleInput(*importIn).DiscardLine();

    ntax = ntaxTotal = n;
    nchar = ncharTotal = m;
    interleaving = true;
    ReadNewMatrix(token, [&] {
        // The first word of the header line has been read; the rest names the program.
        if (!token.AtEOL()) {
            SkipRaw(token, [](char c) { return c != '\n'; });
            token.GetNextRawCharAsToken();
        }
        HandleImportMatrix(token);
    });
}

void NxsCharactersBlock::HandleImportMatrix(NxsToken& token) {
    HandleStdMatrix(token);
    if (sourceFormat == clustal_format) DemandClustalEnd(token);
}

void NxsCharactersBlock::FetchClustalLabel(NxsToken& token) {
    // The rest of a word that ran past the end of a row is the next token, as elsewhere.
    while (!pendingCells) {
        // Blank lines, and the blanks that indent a line of conservation marks.
        SkipRaw(token, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
        // Names such as sp|P69905|HBA_HUMAN or gi|12345|ref|NM_000518.5| stay one label.
        token.SetLabileFlagBit(NxsToken::ignorePunctuation);
        token.GetNextToken();
        const NxsString word = token.GetTokenReference();
        if (word.empty() || !std::all_of(word.begin(), word.end(), IsConservationMark)) return;

        // A line of conservation marks under a block holds nothing else.
        if (token.AtEOL()) continue;
        for (char c = token.PeekNextRawChar(); c != '\0' && c != '\n';
             c = token.PeekNextRawChar()) {
            if (!IsConservationMark(c) && c != ' ' && c != '\t')
                ThrowError("A line that begins with the conservation marks " + word +
                               " holds other characters; a taxon label cannot consist of the "
                               "characters *, : and . alone",
                           token);
            token.GetNextRawCharAsToken();
        }
    }
    NextMatrixToken(token);
}

void NxsCharactersBlock::SkipClustalFiller(NxsToken& token) {
    SkipRaw(token, [](char c) { return IsDigit(c) || c == ' ' || c == '\t'; });
}

void NxsCharactersBlock::DemandClustalEnd(NxsToken& token) {
    // Answers smaller than the file would otherwise drop its last taxa or positions unseen.
    FetchClustalLabel(token);
    if (token.AtEOF() && token.GetTokenLength() == 0) return;
    NxsString msg("The file holds more than the ");
    msg << ntax << " taxa and " << nchar << " character positions entered: " << token.GetToken()
        << " follows the last position of the last taxon";
    ThrowError(msg, token);
}

void NxsCharactersBlock::StoreImportedRows(NxsToken& token, const NxsStringVector& rowLabels,
                                           const std::vector<std::string>& rows) {
    const std::size_t width = rows.front().size();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].size() == width) continue;
        NxsString msg("The sequence of taxon ");
        msg << rowLabels[i] << " has " << static_cast<unsigned long>(rows[i].size())
            << " characters, but the first sequence (taxon " << rowLabels[0] << ") has "
            << static_cast<unsigned long>(width)
            << ": the sequences of an alignment must all have the same length";
        ThrowError(msg, token);
    }
    if (width == 0) ThrowError("The file holds no residues", token);
    if (width > INT_MAX || rows.size() > INT_MAX)
        ThrowError("The alignment is too large to be stored", token);

    ntax = ntaxTotal = static_cast<unsigned>(rows.size());
    nchar = ncharTotal = static_cast<unsigned>(width);
    std::unordered_set<std::string> newLabels;
    for (const NxsString& label : rowLabels) SaveNewTaxonLabel(label, newLabels, token);
    ReadNewMatrix(token, [&] {
        // The rows are read already: an error in a cell names its taxon and character.
        wordPos = token.GetFilePosition();
        wordLine = token.GetFileLine();
        wordCol = token.GetFileColumn();
        for (unsigned i = 0; i < ntax; ++i) {
            CellRun run{i, 0, false, false};
            std::size_t p = 0;
            DecodeCells(rows[i], p, run, nchar);
            taxaWithRow = i + 1;
        }
    });
}

} // namespace loxa::nexus
