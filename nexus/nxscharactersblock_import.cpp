// Import of foreign alignments into the CHARACTERS (in the engine: DATA) block: Clustal files,
// read as an interleaved matrix with the dimensions asked on the console, and FASTA and
// PHYLIP files, whose labels and rows NxsAlignmentText reads and which are then stored
// through the same cell decoding as a NEXUS matrix.

#include <algorithm>
#include <climits>
#include <ios>
#include <iostream>
#include <string>
#include <unordered_set>

#include "nexus/nxsalignmenttext.h"
#include "nexus/nxscharactersblock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

namespace {

constexpr int kEndOfInput = std::char_traits<char>::eof();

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
    const DataTypesEnum type = options.datatype.value_or(dna);
    if (type == continuous)
        ThrowError("Sorry, continuous character matrices have not yet been implemented", token);

    switch (options.format) {
    case fasta_format:
    case phylip_format: {
        SetUpImport(options.format, type);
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
        ImportClustal(token, type);
        break;
    }
    matrixComplete = true;
}

void NxsCharactersBlock::SetUpImport(sourceFormatEnum format, DataTypesEnum type) {
    sourceFormat = format;
    datatype = type;
    taxa->Reset();
    newtaxa = true;
    ResetSymbols();
    missing = type == protein ? 'X' : 'N';
    // X is the unknown residue of a protein, which the missing symbol says already; N stays
    // the nucleotide equate, which comes first.
    if (type == protein) equates.erase("X");
    gap = '-';
    interleaving = false;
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

void NxsCharactersBlock::ImportClustal(NxsToken& token, DataTypesEnum type) {
    SetUpImport(clustal_format, type);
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
            CellRun run{matrix->CellIndex(i, 0), 1, i, 0, false, false};
            std::size_t p = 0;
            DecodeCells(rows[i], p, run, nchar);
            taxaWithRow = i + 1;
        }
    });
}

} // namespace loxa::nexus
