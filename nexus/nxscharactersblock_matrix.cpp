// The MATRIX command of the CHARACTERS block: plain, interleaved and transposed matrices,
// single symbols, equates, state sets and whole-word states.
//
// In single-symbol mode a cell is one character, but cells are read a word at a time: a
// token like ACGTACGT holds eight cells, decoded through a 256-entry table built once per
// matrix from the symbols, equates, special symbols and case rule. A word may run past the
// end of a row; its rest is taken as the next cells or as the next token (a label, or the
// ";" that ends the matrix), just as reading one character per token would find it.

#include <algorithm>
#include <cctype>
#include <functional>
#include <new>

#include "nexus/nxscharactersblock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxsmemory.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

namespace {

using Code = NxsDiscreteMatrix::Code;

// Entries of the cell table that are not matrix codes.
constexpr int kCellSet = -1;     // ( or { opens a state set
constexpr int kCellMatch = -2;   // the match symbol
constexpr int kCellEquate = -3;  // an equate whose value is worked out at the cell
constexpr int kCellInvalid = -4; // not a valid symbol
constexpr int kCellSkip = -5;    // passed over without being a cell (the counts of a Clustal line)

bool IsLineEnd(const NxsToken& token) {
    return token.GetTokenLength() == 1 && token.GetTokenReference()[0] == '\n';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

NxsString MatrixMemoryMessage(unsigned ntax, unsigned nchar) {
    NxsString msg("Not enough memory for the matrix of ");
    msg << ntax << " taxa and " << nchar << " characters: it needs "
        << MemoryNeedText(static_cast<std::uint64_t>(ntax) * nchar)
        << ". Read fewer taxa or characters, or use a machine with more memory.";
    return msg;
}

char OtherCase(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (std::islower(u)) return static_cast<char>(std::toupper(u));
    if (std::isupper(u)) return static_cast<char>(std::tolower(u));
    return c;
}

} // namespace

void NxsCharactersBlock::HandleMatrix(NxsToken& token) {
    if (ntax == 0)
        ThrowError(NxsString("Must precede ") + id +
                       " block with a TAXA block or specify NEWTAXA and NTAX in the DIMENSIONS "
                       "command",
                   token);
    if (ntaxTotal == 0) ntaxTotal = newtaxa ? ntax : taxa->GetNumTaxonLabels();
    if (datatype == continuous)
        ThrowError("Sorry, continuous character matrices have not yet been implemented", token);
    if (ncharTotal == 0)
        ThrowError("NCHAR must be specified in the DIMENSIONS command before the MATRIX command",
                   token);
    if (newtaxa && (!labels || transposing))
        ThrowError("NEWTAXA was specified but the taxa have no labels: give them in a TAXLABELS "
                   "command, or begin each row of a matrix that is not transposed with its label",
                   token);

    ReadNewMatrix(token, [&] {
        if (transposing)
            HandleTransposedMatrix(token);
        else
            HandleStdMatrix(token);
    });
    NextMatrixToken(token);
    if (!token.Equals(";"))
        ThrowError(NxsString("Expecting ';' at the end of the MATRIX command; found ") +
                       token.GetToken() + " instead",
                   token);
    matrixComplete = true;
}

void NxsCharactersBlock::ReadNewMatrix(NxsToken& token, const std::function<void()>& read) {
    matrixComplete = false;
    matrix.reset();
    activeChar.clear();
    activeTaxon.clear();
    if (!charPosBuilt) BuildCharPosArray(false);
    taxaWithRow = 0;
    pendingCells = false;
    // Storage follows the cells read, so that dimensions the data do not fill cost nothing.
    try {
        matrix = std::make_shared<NxsDiscreteMatrix>(ntax, nchar);
        BuildCellLookup();
        read();
        activeChar.assign(nchar, true);
        activeTaxon.assign(ntax, true);
    } catch (const std::bad_alloc&) {
        matrix.reset();
        activeChar = std::vector<bool>();
        activeTaxon = std::vector<bool>();
        ThrowError(MatrixMemoryMessage(ntax, nchar), token);
    }
    NotifyAssumptionsBlock();
}

void NxsCharactersBlock::HandleStdMatrix(NxsToken& token) {
    // Labels of new taxa must differ from those the taxa block already holds.
    std::unordered_set<std::string> newLabels;
    if (newtaxa)
        for (unsigned t = 0; t < taxa->GetNumTaxonLabels(); ++t)
            newLabels.insert(taxa->GetTaxonLabel(t));
    // A page covers original characters [first, last); the first row of an interleaved page
    // fixes its width by its line end.
    unsigned first = 0;
    while (first < ncharTotal) {
        unsigned last = ncharTotal;
        for (unsigned i = 0; i < ntax; ++i) {
            if (labels) ReadRowLabel(token, i, first, newLabels);
            if (first == 0) taxaWithRow = i + 1;
            const unsigned read = ReadRowCells(token, i, first, last);
            if (first + read == last) continue;
            if (i > 0)
                ThrowError("Each line within an interleave page must comprise the same number of "
                           "characters",
                           token);
            last = first + read;
        }
        first = last;
    }
}

void NxsCharactersBlock::HandleTransposedMatrix(NxsToken& token) {
    std::unordered_set<std::string> newLabels;
    // Rows are characters; a page covers taxa [first, last).
    unsigned first = 0;
    while (first < ntax) {
        unsigned last = ntax;
        for (unsigned c = 0; c < ncharTotal; ++c) {
            if (labels) ReadCharacterLabel(token, c, first, newLabels);
            const unsigned j = GetCharPos(c);
            const bool drop = j == kNoPosition;
            const CellRun run{first, drop ? c : j, true, drop};
            const unsigned read = ReadCells(token, run, last - first, true);
            if (c == 0) taxaWithRow = std::max(taxaWithRow, first + read);
            if (first + read == last) continue;
            if (c > 0)
                ThrowError(
                    "Each line within an interleave page must comprise the same number of taxa",
                    token);
            last = first + read;
        }
        first = last;
    }
}

NxsString NxsCharactersBlock::ReadMatrixLabel(NxsToken& token, bool semicolonEnds,
                                              unsigned charactersRead) {
    if (sourceFormat == clustal_format)
        FetchClustalLabel(token);
    else
        NextMatrixToken(token);
    DemandNotEOF(token);
    if (semicolonEnds && token.Equals(";")) {
        NxsString msg("Unexpected ; (after only ");
        msg << charactersRead << " characters were read)";
        ThrowError(msg, token);
    }
    NxsString label = token.GetToken();
    if (sourceFormat == clustal_format) SkipClustalFiller(token);
    return label;
}

void NxsCharactersBlock::SaveNewTaxonLabel(const NxsString& label,
                                           std::unordered_set<std::string>& newLabels,
                                           const NxsToken& token) {
    if (!newLabels.insert(label).second)
        ThrowError("Data for this taxon (" + label + ") has already been saved", token);
    taxa->AddTaxonLabel(label);
}

void NxsCharactersBlock::ReadRowLabel(NxsToken& token, unsigned i, unsigned first,
                                      std::unordered_set<std::string>& newLabels) {
    const NxsString label = ReadMatrixLabel(token, i == 0 || (newtaxa && first == 0), first);
    if (first == 0 && newtaxa) {
        SaveNewTaxonLabel(label, newLabels, token);
        return;
    }
    if (i < taxa->GetNumTaxonLabels() && taxa->GetTaxonLabel(i) == label) return;

    unsigned k = 0;
    try {
        k = taxa->FindTaxon(label);
    } catch (const NxsTaxaBlock::NxsX_NoSuchTaxon&) {
        ThrowError("Could not find taxon named " + label + " among stored taxon labels", token);
    }
    if (first > 0)
        ThrowError("Ordering of taxa must be identical to that in first interleave page", token);
    if (k < i) ThrowError("Data for this taxon (" + label + ") has already been saved", token);
    ThrowError("Relative order of taxa must be the same in both the TAXA and CHARACTERS blocks",
               token);
}

void NxsCharactersBlock::ReadCharacterLabel(NxsToken& token, unsigned c, unsigned first,
                                            std::unordered_set<std::string>& newLabels) {
    const NxsString label = ReadMatrixLabel(token, first == 0, c);
    if (first == 0 && newchar) {
        if (!newLabels.insert(label).second)
            ThrowError("Data for this character (" + label + ") has already been saved", token);
        const unsigned j = GetCharPos(c);
        if (j != kNoPosition) SetCharLabel(j, label);
        return;
    }
    const unsigned j = GetCharPos(c);
    if (j == kNoPosition || GetCharLabel(j) == label) return;
    if (CharLabelToNumber(label) == 0)
        ThrowError("Could not find character named " + label + " among stored character labels",
                   token);
    if (first == 0)
        ThrowError("Data for this character (" + label + ") has already been saved", token);
    ThrowError("Ordering of characters must be identical to that in first interleave page", token);
}

unsigned NxsCharactersBlock::ReadRowCells(NxsToken& token, unsigned i, unsigned first,
                                          unsigned last) {
    // The characters between two eliminated ones are consecutive storage columns; an
    // eliminated character's cell is read and dropped.
    auto next = std::lower_bound(eliminated.begin(), eliminated.end(), first);
    unsigned j = first - static_cast<unsigned>(next - eliminated.begin());
    unsigned c = first;
    while (c < last) {
        const bool drop = next != eliminated.end() && *next == c;
        const unsigned end = next == eliminated.end() ? last : std::min(*next, last);
        const unsigned count = drop ? 1 : end - c;
        const unsigned read =
            ReadCells(token, CellRun{i, drop ? c : j, false, drop}, count, c == first);
        c += read;
        if (drop)
            ++next;
        else
            j += read;
        if (read < count) break;
    }
    return c - first;
}

bool NxsCharactersBlock::HandleNextState(NxsToken& token, unsigned i, unsigned j) {
    return ReadCells(token, CellRun{i, j, false, false}, 1, false) == 1;
}

bool NxsCharactersBlock::FetchCellToken(NxsToken& token, bool skipLeadingLineEnds) {
    for (;;) {
        if (!tokens) {
            // White space before a word is passed over here, so that the place of every cell
            // in the word is known.
            for (;;) {
                const char c = token.PeekNextRawChar();
                if (c != ' ' && c != '\t' && (c != '\n' || interleaving)) break;
                token.GetNextRawCharAsToken();
            }
            wordPos = token.GetFilePosition();
            wordLine = token.GetFileLine();
            wordCol = token.GetFileColumn();
            // A hyphen (the usual gap) does not split a word of cells.
            token.SetLabileFlagBit(NxsToken::parentheticalToken);
            token.SetLabileFlagBit(NxsToken::curlyBracketedToken);
            token.SetLabileFlagBit(NxsToken::hyphenNotPunctuation);
        }
        if (interleaving) token.SetLabileFlagBit(NxsToken::newlineIsToken);
        token.GetNextToken();
        if (interleaving && IsLineEnd(token)) {
            // Line ends before a row's first cell are blank lines or the end of the line that
            // holds the label; only a line end inside a row ends it.
            if (skipLeadingLineEnds) continue;
            return false;
        }
        DemandNotEOF(token);
        return true;
    }
}

unsigned NxsCharactersBlock::ReadCells(NxsToken& token, CellRun run, unsigned count,
                                       bool skipLeadingLineEnds) {
    unsigned n = 0;
    while (n < count) {
        if (tokens) {
            if (!FetchCellToken(token, skipLeadingLineEnds && n == 0)) return n;
            ReadTokenCell(token, run);
            if (run.alongTaxa)
                ++run.taxon;
            else
                ++run.character;
            ++n;
            continue;
        }
        if (!pendingCells) {
            if (!FetchCellToken(token, skipLeadingLineEnds && n == 0)) return n;
            pendingCells = true;
            pendingFrom = 0;
        }
        const std::string& text = token.GetTokenReference();
        std::size_t p = pendingFrom;
        n += DecodeCells(text, p, run, count - n);
        // What is passed over after a cell goes with it, also after the last cell of a row.
        while (p < text.size() && cellLookup[static_cast<unsigned char>(text[p])] == kCellSkip) ++p;
        pendingFrom = p;
        pendingCells = p < text.size();
        // The residue count at the end of a Clustal line, once the word is used up.
        if (!pendingCells && sourceFormat == clustal_format) SkipClustalFiller(token);
    }
    return n;
}

unsigned NxsCharactersBlock::DecodeCells(const std::string& text, std::size_t& from, CellRun& run,
                                         unsigned count) {
    const std::size_t len = text.size();
    if (run.alongTaxa) {
        // Consecutive cells are in consecutive rows.
        unsigned n = 0;
        while (n < count && from < len) {
            CellRun one{run.taxon + n, run.character, false, run.drop};
            n += DecodeCells(text, from, one, 1);
        }
        run.taxon += n;
        return n;
    }
    // Everything the loop touches is local: a store through a byte pointer may alias any
    // member, which would otherwise be reloaded after every cell.
    const char* const chars = text.data();
    const std::int16_t* const lookup = cellLookup.data();
    const bool drop = run.drop;
    // Every cell takes at least one character of the word, so the row grows by what the
    // word can hold, not by the count asked for.
    const auto room = static_cast<unsigned>(std::min<std::size_t>(count, len - from));
    Code* const codes = drop || room == 0
                            ? nullptr
                            : matrix->RowCodes(run.taxon, run.character + room) + run.character;
    unsigned n = 0;
    std::size_t p = from;
    while (n < count && p < len) {
        const int entry = lookup[static_cast<unsigned char>(chars[p])];
        if (entry >= 0) {
            if (!drop) codes[n] = static_cast<Code>(entry);
            ++p;
        } else if (entry == kCellSkip) {
            ++p;
            continue;
        } else {
            CellRun here = run;
            here.character += n;
            p = DecodeSpecialCell(text, p, entry, here);
        }
        ++n;
    }
    run.character += n;
    from = p;
    return n;
}

std::size_t NxsCharactersBlock::DecodeSpecialCell(const std::string& text, std::size_t p, int entry,
                                                  const CellRun& run) {
    const char c = text[p];
    NxsDiscreteDatum d;
    int bad = 0;
    switch (entry) {
    case kCellSet: {
        std::size_t end = p + 1;
        while (end < text.size() && text[end] != ')' && text[end] != '}') ++end;
        end = std::min(end + 1, text.size());
        const std::string set = text.substr(p, end - p);
        if (!ParseStateSet(set, d, bad)) {
            if (bad < 0)
                ThrowCellError(set + " does not represent a valid range of states", end - 1);
            ThrowBadSymbol(static_cast<char>(bad), run, end - 1);
        }
        if (!run.drop) matrix->SetDatum(run.taxon, run.character, d);
        return end;
    }
    case kCellMatch:
        if (run.taxon == 0) {
            NxsString msg("Match character (");
            msg << c << ") cannot be used for the first taxon (taxon 1, character "
                << run.character + 1 << ")";
            ThrowCellError(msg, p);
        }
        if (!run.drop) matrix->CopyStatesFromFirstTaxon(run.taxon, run.character);
        return p + 1;
    case kCellEquate: {
        const NxsString& value = *FindEquate(static_cast<unsigned char>(c));
        if (value.size() == 1) ThrowBadSymbol(value[0], run, p);
        if (!ParseStateSet(value, d, bad)) {
            if (bad < 0) ThrowCellError(value + " does not represent a valid range of states", p);
            ThrowBadSymbol(static_cast<char>(bad), run, p);
        }
        if (!run.drop) matrix->SetDatum(run.taxon, run.character, d);
        return p + 1;
    }
    default:
        ThrowBadSymbol(c, run, p);
    }
}

void NxsCharactersBlock::ThrowBadSymbol(char c, const CellRun& run, std::size_t at) {
    if (sourceFormat != nexus_format)
        ThrowCellError(
            "The " + ImportCellText(c, run.taxon, run.character) + " is not a residue code", at);
    NxsString msg("State specified (");
    msg << c << ") for taxon " << run.taxon + 1 << ", character " << run.character + 1
        << ", not found in list of valid symbols";
    ThrowCellError(msg, at);
}

void NxsCharactersBlock::ThrowCellError(const NxsString& msg, std::size_t at) {
    errormsg = msg;
    const long offset = static_cast<long>(at) + 1;
    throw NxsException(errormsg, wordPos + offset, wordLine, wordCol + offset);
}

bool NxsCharactersBlock::ParseStateSet(const std::string& text, NxsDiscreteDatum& d,
                                       int& badSymbol) const {
    // An equate value may be written without brackets ("AG"); it is then an uncertainty.
    const bool bracketed = !text.empty() && (text[0] == '(' || text[0] == '{');
    std::size_t a = bracketed ? 1 : 0;
    std::size_t b = a;
    while (b < text.size() && text[b] != ')' && text[b] != '}') ++b;
    while (a < b && IsBlank(text[a])) ++a;
    while (b > a && IsBlank(text[b - 1])) --b;
    badSymbol = -1;
    if (a < b && (text[a] == '~' || text[b - 1] == '~')) return false;

    bool range = false;
    for (std::size_t p = a; p < b; ++p) {
        const char c = text[p];
        if (IsBlank(c)) continue;
        if (c == '~') {
            if (range) return false;
            range = true;
            continue;
        }
        const int s = symbolLookup[static_cast<unsigned char>(c)];
        if (s < 0) {
            badSymbol = static_cast<unsigned char>(c);
            return false;
        }
        if (!range) {
            d.AddState(static_cast<unsigned>(s));
            continue;
        }
        const unsigned previous = d.GetState(d.GetNumStates() - 1);
        if (static_cast<unsigned>(s) <= previous) return false;
        for (unsigned t = previous + 1; t <= static_cast<unsigned>(s); ++t) d.AddState(t);
        range = false;
    }
    d.SetPolymorphic(bracketed && text[0] == '(');
    return true;
}

void NxsCharactersBlock::ReadTokenCell(NxsToken& token, const CellRun& run) {
    NxsDiscreteDatum d;
    if (!token.Equals("(") && !token.Equals("{")) {
        if (run.drop) return;
        d.AddState(HandleTokenState(token, run.character));
        matrix->SetDatum(run.taxon, run.character, d);
        return;
    }
    const bool polymorphic = token.Equals("(");
    const char* close = polymorphic ? ")" : "}";
    bool range = false;
    unsigned seen = 0;
    for (;;) {
        token.SetLabileFlagBit(NxsToken::tildeIsPunctuation);
        token.GetNextToken();
        DemandNotEOF(token);
        if (token.Equals(close)) {
            if (range)
                ThrowError(NxsString("Range of states still being specified when '") + close +
                               "' encountered",
                           token);
            break;
        }
        if (token.Equals("~")) {
            if (seen == 0)
                ThrowError("Tilde character ('~') cannot precede token indicating beginning of "
                           "range",
                           token);
            range = true;
            continue;
        }
        ++seen;
        if (run.drop) continue;
        const unsigned s = HandleTokenState(token, run.character);
        if (!range) {
            d.AddState(s);
            continue;
        }
        const unsigned previous = d.GetState(d.GetNumStates() - 1);
        if (s <= previous)
            ThrowError(NxsString("Last state in specified range (") + token.GetToken() +
                           ") must be greater than the first",
                       token);
        for (unsigned t = previous + 1; t <= s; ++t) d.AddState(t);
        range = false;
    }
    if (run.drop) return;
    d.SetPolymorphic(polymorphic);
    matrix->SetDatum(run.taxon, run.character, d);
}

unsigned NxsCharactersBlock::HandleTokenState(NxsToken& token, unsigned j) {
    const auto found = charStates.find(j);
    if (found == charStates.end() || found->second.empty()) {
        NxsString msg("No states were defined for character ");
        msg << GetOrigCharNumber(j);
        ThrowError(msg, token);
    }
    const NxsString& t = token.GetTokenReference();
    const NxsStringVector& stateLabels = found->second;
    for (std::size_t k = 0; k < stateLabels.size(); ++k) {
        if (respectingCase ? stateLabels[k] == t : t.EqualsCaseInsensitive(stateLabels[k]))
            return static_cast<unsigned>(k);
    }
    NxsString msg("Character state ");
    msg << t << " not defined for character " << GetOrigCharNumber(j);
    ThrowError(msg, token);
}

void NxsCharactersBlock::NextMatrixToken(NxsToken& token) {
    if (!pendingCells) {
        token.GetNextToken();
        return;
    }
    pendingCells = false;
    token.ReplaceToken(token.GetTokenReference().substr(pendingFrom));
}

const NxsString* NxsCharactersBlock::FindEquate(unsigned char c) const {
    auto found = equates.find(NxsString(std::string(1, static_cast<char>(c))));
    if (found == equates.end() && !respectingCase)
        found = equates.find(NxsString(std::string(1, OtherCase(static_cast<char>(c)))));
    return found == equates.end() ? nullptr : &found->second;
}

int NxsCharactersBlock::BaseCellEntry(unsigned char c) const {
    if (missing && c == static_cast<unsigned char>(missing)) return NxsDiscreteMatrix::kMissingCode;
    if (matchchar && c == static_cast<unsigned char>(matchchar)) return kCellMatch;
    if (gap && c == static_cast<unsigned char>(gap)) return NxsDiscreteMatrix::kGapCode;
    const int s = symbolLookup[c];
    return s >= 0 ? NxsDiscreteMatrix::StateCode(static_cast<unsigned>(s)) : kCellInvalid;
}

void NxsCharactersBlock::BuildCellLookup() {
    symbolLookup.fill(-1);
    for (std::size_t k = 0; k < symbols.size(); ++k) {
        const auto set = [&](char c) {
            std::int16_t& e = symbolLookup[static_cast<unsigned char>(c)];
            if (e < 0) e = static_cast<std::int16_t>(k);
        };
        set(symbols[k]);
        if (!respectingCase) set(OtherCase(symbols[k]));
    }
    for (unsigned c = 0; c < 256; ++c) cellLookup[c] = static_cast<std::int16_t>(BaseCellEntry(c));

    // Equates come before the special symbols and the states. Without RESPECTCASE they match
    // in either case (sequences are often written in lower case, n and r included); an
    // equate written in the other case wins over that.
    const auto equateEntry = [&](const NxsString& value) {
        if (value.size() == 1) {
            const int e = BaseCellEntry(static_cast<unsigned char>(value[0]));
            return e == kCellInvalid ? kCellEquate : e;
        }
        NxsDiscreteDatum d;
        int bad = 0;
        if (!ParseStateSet(value, d, bad)) return kCellEquate;
        const Code code = matrix->CodeOf(d);
        return code == NxsDiscreteMatrix::kSideCode ? kCellEquate : static_cast<int>(code);
    };
    if (!respectingCase)
        for (const auto& [key, value] : equates)
            cellLookup[static_cast<unsigned char>(OtherCase(key[0]))] =
                static_cast<std::int16_t>(equateEntry(value));
    for (const auto& [key, value] : equates)
        cellLookup[static_cast<unsigned char>(key[0])] =
            static_cast<std::int16_t>(equateEntry(value));

    cellLookup[static_cast<unsigned char>('(')] = kCellSet;
    cellLookup[static_cast<unsigned char>('{')] = kCellSet;

    // Rules of the foreign formats, whose rows are plain strings of residues, one cell per
    // character. Digits in a Clustal alignment are the residue counts at the ends of its
    // lines. FASTA and PHYLIP files mark unknown residues with ? as well.
    if (sourceFormat == nexus_format) return;
    cellLookup[static_cast<unsigned char>('(')] = kCellInvalid;
    cellLookup[static_cast<unsigned char>('{')] = kCellInvalid;
    if (sourceFormat == clustal_format)
        for (char c = '0'; c <= '9'; ++c) cellLookup[static_cast<unsigned char>(c)] = kCellSkip;
    else
        cellLookup[static_cast<unsigned char>('?')] = NxsDiscreteMatrix::kMissingCode;
}

} // namespace loxa::nexus
