// The CHARACTERS block: its commands other than MATRIX, the accessors, exclusion and
// deletion, the transfer from a DATA block and the report. The matrix reader is in
// nxscharactersblock_matrix.cpp.

#include "nexus/nxscharactersblock.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <utility>

#include "nexus/nxsassumptionsblock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxsformatreader.h"
#include "nexus/nxssetreader.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

namespace {

/// The nucleotide ambiguity codes; @p t is the symbol of thymine (T) or uracil (U).
NxsStringMap NucleotideEquates(char t) {
    // The keys stand for sets of bases, in the same form a user gives in EQUATE, so the defaults
    // and the user's own equates share one map. X and N both map to all four bases.
    const char* const table[][2] = {{"R", "{AG}"},  {"Y", "{CT}"},   {"M", "{AC}"},
                                    {"K", "{GT}"},  {"S", "{CG}"},   {"W", "{AT}"},
                                    {"H", "{ACT}"}, {"B", "{CGT}"},  {"V", "{ACG}"},
                                    {"D", "{AGT}"}, {"N", "{ACGT}"}, {"X", "{ACGT}"}};
    NxsStringMap m;
    for (const auto& e : table) {
        std::string value = e[1];
        // Only the value is rewritten, since no key contains T. For RNA the entry for Y changes
        // from {CT} to {CU}, so that it names symbols found in the RNA list ACGU.
        std::replace(value.begin(), value.end(), 'T', t);
        m[e[0]] = value;
    }
    return m;
}

constexpr const char* kProteinSymbols = "ACDEFGHIKLMNPQRSTVWY*";

// The count stays a long long so that callers can refuse zero, negative and oversized values
// before they narrow it to unsigned.
long long ReadCount(const NxsToken& token) {
    return LeadingInteger(token.GetTokenReference());
}

} // namespace

NxsCharactersBlock::NxsCharactersBlock(NxsTaxaBlock* tb, NxsAssumptionsBlock* ab)
    : taxa(tb), assumptionsBlock(ab), importIn(&std::cin), importOut(&std::cout) {
    id = "CHARACTERS";
    // The qualified name states which version runs: during construction a virtual call would not
    // reach an override in a derived class anyway.
    NxsCharactersBlock::Reset();
}

// Returns everything read from a file to its default. The id, the taxa and assumptions blocks and
// the import console are bindings rather than contents, so they survive.
void NxsCharactersBlock::Reset() {
    errormsg.clear();
    sourceFormat = nexus_format;
    isEnabled = true;
    isEmpty = true;
    isUserSupplied = false;
    ntax = ntaxTotal = nchar = ncharTotal = 0;
    newchar = true;
    newtaxa = formerly_datablock = respectingCase = transposing = interleaving = tokens = false;
    labels = true;
    datatype = standard;
    missing = '?';
    gap = matchchar = '\0';
    // ResetSymbols() switches on the data type, so it must come after the data type has been set
    // back to standard.
    ResetSymbols();
    charLabels.clear();
    charLabelsEnd = 0;
    numberedCharLabels = false;
    charStates.clear();
    eliminated.clear();
    // This gives up only this block's share of the cells; a saved copy of the contents that holds
    // the same matrix keeps it alive.
    matrix.reset();
    charPosBuilt = false;
    taxaWithRow = 0;
    activeChar.clear();
    activeTaxon.clear();
    matrixComplete = false;
    pendingCells = false;
    pendingFrom = 0;
}

// Replaces both the symbol list and the equates, so anything a user added to either is lost when
// it runs. Standard and continuous data end with no equates at all.
void NxsCharactersBlock::ResetSymbols() {
    equates.clear();
    switch (datatype) {
    case dna:
    case nucleotide:
        symbols = "ACGT";
        equates = NucleotideEquates('T');
        break;
    case rna:
        symbols = "ACGU";
        equates = NucleotideEquates('U');
        break;
    case protein:
        symbols = kProteinSymbols;
        equates["B"] = "{DN}";
        equates["Z"] = "{EQ}";
        // X is the unknown residue: any amino acid (the stop symbol * excluded).
        equates["X"] = "{" + std::string(kProteinSymbols, 20) + "}";
        break;
    case standard:
    case continuous:
        symbols = "01";
        break;
    }
}

// The first match in list order gives the state number. With the symbols ACGT and case ignored, g
// gives 2; under RESPECTCASE it gives -1. The casts to unsigned char are needed because toupper()
// is undefined for negative char values.
int NxsCharactersBlock::PositionInSymbols(char ch) const {
    for (std::size_t k = 0; k < symbols.size(); ++k) {
        if (symbols[k] == ch) return static_cast<int>(k);
        if (!respectingCase && std::toupper(static_cast<unsigned char>(symbols[k])) ==
                                   std::toupper(static_cast<unsigned char>(ch)))
            return static_cast<int>(k);
    }
    return -1;
}

// No table is built: the sorted eliminated list is itself the map, and this call only declares it
// final. Passing false empties the list, so callers other than HandleEliminate() first test
// charPosBuilt; otherwise they would discard an ELIMINATE already read.
void NxsCharactersBlock::BuildCharPosArray(bool check_eliminated) {
    charPosBuilt = true;
    if (!check_eliminated) eliminated.clear();
}

unsigned NxsCharactersBlock::GetCharPos(unsigned i) const {
    // An eliminated character must be caught here, because StoredBefore() would return a plausible
    // column for it. With characters 1 and 3 eliminated (0-based), 3 gives kNoPosition and 4 gives
    // 4 - 2 = 2.
    if (i >= ncharTotal || IsEliminated(i)) return kNoPosition;
    // The storage column is the original index less the eliminated characters before it.
    return StoredBefore(i);
}

unsigned NxsCharactersBlock::GetOrigCharIndex(unsigned j) const {
    // Storage column j is original character j + k, k being the number of eliminated
    // characters before it: those whose index less their rank is at most j.
    unsigned lo = 0;
    unsigned hi = static_cast<unsigned>(eliminated.size());
    while (lo < hi) {
        const unsigned mid = lo + (hi - lo) / 2;
        // The list is ascending without duplicates, so the difference cannot go below zero and
        // never falls as mid grows, which the binary search relies on. With {1, 3} eliminated and
        // j = 2, mid is 1 and 3 - 1 <= 2 holds, so lo becomes 2 and the result is 4, the inverse
        // of GetCharPos(4) = 2.
        if (eliminated[mid] - mid <= j)
            lo = mid + 1;
        else
            hi = mid;
    }
    return j + lo;
}

void NxsCharactersBlock::SetCharLabel(unsigned j, const NxsString& label) {
    charLabels[j] = label;
    charLabelsEnd = std::max(charLabelsEnd, j + 1);
}

NxsString NxsCharactersBlock::GetCharLabel(unsigned j) const {
    // Generated labels carry the original number, not the column. With only character 1 eliminated
    // (0-based), column 1 is original index 2 and is labelled "Character 3".
    if (numberedCharLabels) {
        if (j >= nchar) return NxsString();
        NxsString label("Character ");
        label += GetOrigCharNumber(j);
        return label;
    }
    const auto found = charLabels.find(j);
    if (found != charLabels.end()) return found->second;
    // A blank and an empty string mean different things: the blank marks a column that
    // CHARSTATELABELS passed over, while the empty string makes Report() say that no label was
    // provided.
    return NxsString(j < charLabelsEnd ? " " : "");
}

std::vector<unsigned> NxsCharactersBlock::LabelledColumns() const {
    std::vector<unsigned> columns;
    for (const auto& entry : charLabels) columns.push_back(entry.first);
    for (const auto& entry : charStates) columns.push_back(entry.first);
    // A column with both a character label and state labels is in the list twice at this point.
    // unique() removes only neighbouring duplicates, so the sort has to come first.
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}

NxsStringVector NxsCharactersBlock::GetStateLabels(unsigned j) const {
    const auto found = charStates.find(j);
    return found == charStates.end() ? NxsStringVector() : found->second;
}

// The result is the 1-based storage column, not the original character number. With only character
// 1 eliminated (0-based), "Character 3" is original index 2 in column 1, so the answer is 2. The
// label of an eliminated character gives 0.
unsigned NxsCharactersBlock::CharLabelToNumber(NxsString label) {
    if (numberedCharLabels) {
        const std::string prefix = "Character ";
        // substr() throws when the start lies beyond the end of the string, so the start is
        // limited to the length of the label. A label shorter than the prefix then yields an empty
        // number and is rejected below.
        const std::string number = label.substr(std::min(label.size(), prefix.size()));
        if (label.compare(0, prefix.size(), prefix) != 0 || number.empty() ||
            !std::all_of(number.begin(), number.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return 0;
        const long long n = LeadingInteger(number);
        if (n < 1 || n > ncharTotal) return 0;
        const unsigned j = GetCharPos(static_cast<unsigned>(n) - 1);
        return j == kNoPosition || j >= nchar ? 0 : j + 1;
    }
    // The map is walked in ascending column order, so of several equal labels the one in the
    // lowest column is found.
    for (const auto& [j, l] : charLabels)
        if (l == label) return j + 1;
    return 0;
}

// Turns the exception for an unknown taxon into the 0 that callers of this interface test for; the
// found index is 0-based, hence the added 1.
unsigned NxsCharactersBlock::TaxonLabelToNumber(NxsString label) {
    try {
        return taxa->FindTaxon(label) + 1;
    } catch (const NxsTaxaBlock::NxsX_NoSuchTaxon&) {
        return 0;
    }
}

// A matrix must exist, since it is used without a test. Gap and missing cells are settled first
// because they are written with their own symbols, which are not looked up in the symbol list.
char NxsCharactersBlock::GetState(unsigned i, unsigned j, unsigned k) const {
    if (matrix->IsGap(i, j)) return gap;
    if (matrix->IsMissing(i, j)) return missing;
    const unsigned s = matrix->GetState(i, j, k);
    return s < symbols.size() ? symbols[s] : '\0';
}

// ---------------------------------------------------------------------------------------
// Reading the block

void NxsCharactersBlock::Read(NxsToken& token) {
    static constexpr Command<NxsCharactersBlock> commands[] = {
        {"DIMENSIONS", &NxsCharactersBlock::HandleDimensions},
        {"FORMAT", &NxsCharactersBlock::HandleFormat},
        {"ELIMINATE", &NxsCharactersBlock::HandleEliminate},
        {"TAXLABELS", &NxsCharactersBlock::HandleTaxlabels},
        {"CHARSTATELABELS", &NxsCharactersBlock::HandleCharstatelabels},
        {"CHARLABELS", &NxsCharactersBlock::HandleCharlabels},
        {"STATELABELS", &NxsCharactersBlock::HandleStatelabels},
        {"MATRIX", &NxsCharactersBlock::HandleMatrix},
    };
    // This is the default number of rows when DIMENSIONS gives no NTAX. It is taken before any
    // command runs, so that an NTAX read later replaces it.
    ntax = taxa->GetNumTaxonLabels();
    ReadCommands(token, commands, &NxsCharactersBlock::HandleEndblock);
}

void NxsCharactersBlock::HandleDimensions(NxsToken& token) {
    // The matrix's shape follows the dimensions; changing them under it would break it.
    if (matrix) ThrowError("The DIMENSIONS command must come before the MATRIX command", token);
    // The eliminated set and the storage columns were built for the NCHAR given before.
    if (!eliminated.empty())
        ThrowError("The DIMENSIONS command must come before the ELIMINATE command", token);
    // Reads "= count" after NTAX or NCHAR; counts beyond the range of a matrix are refused.
    const auto readCount = [&](const char* keyword) {
        DemandEquals(token, NxsString("Expecting '=' after ") + keyword +
                                " in DIMENSIONS command, but found ");
        token.GetNextToken();
        DemandNotEOF(token);
        const long long value = ReadCount(token);
        if (value <= 0) ThrowError(NxsString(keyword) + " must be a number greater than 0", token);
        if (value > INT_MAX)
            ThrowError(NxsString(keyword) + " is too large (" + token.GetToken() +
                           " was specified)",
                       token);
        return static_cast<unsigned>(value);
    };

    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);
        // Words other than NEWTAXA, NTAX and NCHAR match no branch below and are passed over.
        if (token.Equals(";")) break;
        if (token.Equals("NEWTAXA")) {
            newtaxa = true;
        } else if (token.Equals("NTAX")) {
            ntax = readCount("NTAX");
            // NEWTAXA affects this test only if it stands before NTAX in the command. With it,
            // NTAX sets how many labels the block will supply; without it, NTAX may name fewer
            // taxa than the taxa block holds, but not more.
            if (newtaxa) {
                ntaxTotal = ntax;
            } else {
                ntaxTotal = taxa->GetNumTaxonLabels();
                if (ntax > ntaxTotal)
                    ThrowError(NxsString("NTAX in ") + id +
                                   " block must be less than or equal to NTAX in TAXA block"
                                   "\nNote: one circumstance that can cause this error is "
                                   "\nforgetting to specify NTAX in DIMENSIONS command when "
                                   "\na TAXA block has not been provided",
                               token);
            }
        } else if (token.Equals("NCHAR")) {
            // Both counts start equal. ELIMINATE later lowers nchar, the number of stored columns,
            // while ncharTotal stays the limit for character numbers in the file.
            nchar = ncharTotal = readCount("NCHAR");
        }
    }
    // The old taxon labels are dropped only after the whole command has been read, so an error in
    // it leaves the taxa block as it was. TAXLABELS then counts its labels from zero.
    if (newtaxa) taxa->Reset();
}

void NxsCharactersBlock::HandleFormat(NxsToken& token) {
    // The cells are states of the symbols and state labels the format defines.
    if (matrix) ThrowError("The FORMAT command must come before the MATRIX command", token);
    using B = NxsCharactersBlock;
    using F = NxsFormatReader;
    // DATATYPE resets the symbols and equates, so a FORMAT command gives it first.
    static constexpr F::Subcommand<B> subcommands[] = {
        {"DATATYPE", &F::Handler<&B::ReadDatatype>},
        {"RESPECTCASE", &F::Handler<&B::ReadRespectcase>},
        {"MISSING", &F::Symbol<&B::missing>},
        {"GAP", &F::Symbol<&B::gap>},
        {"MATCHCHAR", &F::Symbol<&B::matchchar, F::PunctuationError::trailingBlank>},
        {"SYMBOLS", &F::Handler<&B::ReadSymbols>},
        {"EQUATE", &F::Handler<&B::ReadEquates>},
        {"LABELS", &F::Labels<&B::labels>},
        {"NOLABELS", &F::Clear<&B::labels>},
        {"TRANSPOSE", &F::YesNo<&B::transposing>},
        {"INTERLEAVE", &F::YesNo<&B::interleaving>},
        {"ITEMS",
         [](B&, F& format) {
             format.DemandValue("STATES", "Sorry, only ITEMS=STATES supported at this time");
         }},
        {"STATESFORMAT",
         [](B&, F& format) {
             format.DemandValue("STATESPRESENT",
                                "Sorry, only STATESFORMAT=STATESPRESENT supported at this time");
         }},
        {"TOKENS", &F::YesNo<&B::tokens>},
        {"NOTOKENS", &F::Clear<&B::tokens>},
    };
    F::Read(*this, token, subcommands, {});

    // These two checks wait for the end of the command because a later subcommand can undo an
    // earlier one: DATATYPE=CONTINUOUS turns tokens on, and a NOTOKENS after it turns them off
    // again and is refused here.
    if (datatype == continuous && !tokens)
        ThrowError("TOKENS must be defined for DATATYPE=CONTINUOUS", token);
    if (tokens && (datatype == dna || datatype == rna || datatype == nucleotide))
        ThrowError("TOKENS not allowed for the DATATYPEs DNA, RNA, or NUCLEOTIDE", token);
}

void NxsCharactersBlock::ReadDatatype(NxsFormatReader& format) {
    static constexpr std::pair<const char*, DataTypesEnum> types[] = {
        {"STANDARD", standard},     {"DNA", dna},         {"RNA", rna},
        {"NUCLEOTIDE", nucleotide}, {"PROTEIN", protein}, {"CONTINUOUS", continuous}};
    const DataTypesEnum* type = format.ReadChoice(types);
    if (!type)
        format.Refuse(format.Token().GetToken() + " is not a valid DATATYPE within a " + id +
                      " block");
    datatype = *type;
    // Needed even when the type is the one already set: it also discards symbols and equates added
    // by an earlier FORMAT command.
    ResetSymbols();
    if (datatype == continuous) tokens = true;
}

void NxsCharactersBlock::ReadRespectcase(NxsFormatReader& format) {
    // RESPECTCASE=NO while case is already ignored changes nothing, so it is accepted at any place
    // in the command; other uses must precede the symbols.
    const bool value = format.ReadYesNo();
    // The symbols read before were compared under the other rule.
    if ((value || respectingCase) && format.HasRead({"MISSING", "GAP", "SYMBOLS", "MATCHCHAR"}))
        format.Refuse("RESPECTCASE must be specified before MISSING, GAP, SYMBOLS, and MATCHCHAR "
                      "in FORMAT command");
    respectingCase = value;
}

void NxsCharactersBlock::ReadSymbols(NxsFormatReader& format) {
    if (datatype == continuous)
        format.Refuse("SYMBOLS subcommand not allowed for DATATYPE=CONTINUOUS");
    format.DemandEquals();
    NxsToken& token = format.Token();
    // The flag applies to the next token read, so it is set after the equals sign has been
    // consumed. It makes the quoted list arrive as one token.
    token.SetLabileFlagBit(NxsToken::doubleQuotedToken);
    token.GetNextToken();
    DemandNotEOF(token);
    token.StripWhitespace();
    // The data type's own symbols stay; standard data drops its default 01. A symbol already
    // in the list (as many programs repeat ACGT) is not new and not added again; only new ones
    // count against the room left.
    if (datatype == standard) symbols.clear();
    // For DNA this leaves 76 - 4 = 72 places, for protein 76 - 21 = 55, and for standard data,
    // whose list has just been cleared, all 76.
    const unsigned allowed = kMaxSymbols - static_cast<unsigned>(symbols.size());
    // Keeps the list as it was, both to count the additions and to put it back if there are too
    // many of them.
    const std::string kept = symbols;
    // Each symbol is compared with the growing list, so repeats within the user's own text are
    // dropped as well. The order matters because the position is the state number: SYMBOLS="210"
    // for standard data makes 2 state 0. With case ignored, "aA" adds a alone.
    for (const char c : token.GetTokenReference())
        if (!IsInSymbols(c)) symbols.push_back(c);
    const unsigned fresh = static_cast<unsigned>(symbols.size() - kept.size());
    if (fresh > allowed) {
        symbols = kept;
        NxsString msg("SYMBOLS defines ");
        msg += fresh;
        msg += " new states but only ";
        msg += allowed;
        msg += " new states allowed for this DATATYPE";
        format.Refuse(msg);
    }
}

void NxsCharactersBlock::ReadEquates(NxsFormatReader& format) {
    NxsToken& token = format.Token();
    format.ReadValue();
    if (!token.Equals("\""))
        format.Refuse(NxsString("Expecting '\"' after keyword EQUATE but found ") +
                      token.GetToken() + " instead");
    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);
        if (token.Equals("\"")) return;
        if (token.GetTokenLength() != 1)
            format.Refuse(NxsString("Expecting single-character EQUATE symbol but found ") +
                          token.GetToken() + " instead");
        const char c = token.GetTokenReference()[0];
        // The key is compared with the special symbols as they stand when EQUATE is read. The
        // match and gap symbols count only if defined, as 0 stands for none.
        if (c == '^' || NxsFormatReader::IsForbiddenPunctuation(token) || c == missing ||
            (matchchar && c == matchchar) || (gap && c == gap) || IsInSymbols(c))
            format.Refuse(NxsString("EQUATE symbol specified (") + token.GetToken() +
                          ") is not valid; must not be same as missing, \nmatchchar, gap, "
                          "state symbols, or any of the following: ()[]{}/\\,;:=*'\"`<>^");
        // The key is kept in a string of its own because the same token object goes on to read the
        // equals sign and the value.
        const NxsString key = token.GetToken();
        DemandEquals(token, "Expecting '=' in EQUATE definition but found ");
        // Both flags must follow the reading of the equals sign, since they apply to the next
        // token. They let a value such as {AG} or (AG) arrive whole rather than as single
        // punctuation marks and letters.
        token.SetLabileFlagBit(NxsToken::parentheticalToken);
        token.SetLabileFlagBit(NxsToken::curlyBracketedToken);
        token.GetNextToken();
        DemandNotEOF(token);
        // Assignment replaces an existing entry, so a user's definition of R takes the place of
        // the default one for nucleotides.
        equates[key] = token.GetToken();
    }
}

void NxsCharactersBlock::HandleTaxlabels(NxsToken& token) {
    if (!newtaxa)
        ThrowError(NxsString("NEWTAXA must have been specified in DIMENSIONS command to use the "
                             "TAXLABELS command in a ") +
                       id + " block",
                   token);
    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);
        if (token.Equals(";")) break;
        if (taxa->GetNumTaxonLabels() >= ntaxTotal)
            ThrowError("Number of taxon labels exceeds NTAX specified in DIMENSIONS command",
                       token);
        taxa->AddTaxonLabel(token.GetToken());
    }
    // Rows are matched against these labels; a short list would leave rows without a taxon.
    if (taxa->GetNumTaxonLabels() < ntaxTotal)
        ThrowError("Number of taxon labels is less than NTAX specified in DIMENSIONS command",
                   token);
    // From here on the labels count as known. A further TAXLABELS command is refused by the first
    // test above unless a new DIMENSIONS command gives NEWTAXA again.
    newtaxa = false;
}

void NxsCharactersBlock::HandleEliminate(NxsToken& token) {
    if (ncharTotal == 0) ThrowError("NCHAR must be specified before the ELIMINATE command", token);
    // The whole set is read and checked before anything of the block changes.
    NxsUnsignedSet set;
    NxsSetReader(token, ncharTotal, set, *this, NxsSetReader::charset).Run();
    // Labels are filed by storage column. Eliminating characters afterwards would shift the
    // columns and leave the labels on the wrong characters.
    if (!set.empty() && (!charLabels.empty() || !charStates.empty()))
        ThrowError("The ELIMINATE command must appear before character\n(or character state) "
                   "labels are specified",
                   token);
    if (charPosBuilt)
        ThrowError("Only one ELIMINATE command is allowed, and it must appear before the MATRIX "
                   "command",
                   token);
    // IsEliminated(), StoredBefore() and GetOrigCharIndex() search this list by halving, so it
    // must be ascending and free of duplicates. With NCHAR=10, eliminating characters 2 and 4
    // stores {1, 3} and leaves nchar at 8.
    eliminated.assign(set.begin(), set.end());
    nchar = ncharTotal - static_cast<unsigned>(eliminated.size());
    // The argument true keeps the list just assigned. The map is fixed even if the set was empty,
    // so a second ELIMINATE is refused either way.
    BuildCharPosArray(true);
}

void NxsCharactersBlock::NotifyAssumptionsBlock() {
    if (assumptionsBlock) assumptionsBlock->SetCallback(this);
}

void NxsCharactersBlock::HandleCharlabels(NxsToken& token) {
    charLabels.clear();
    charLabelsEnd = 0;
    numberedCharLabels = false;
    // Labels need storage columns, so the map is fixed now, as the identity unless ELIMINATE came
    // first.
    if (!charPosBuilt) BuildCharPosArray(false);
    unsigned k = 0;
    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);
        if (token.Equals(";")) break;
        if (k >= ncharTotal)
            ThrowError("Number of character labels exceeds NCHAR specified in DIMENSIONS command",
                       token);
        // The file lists labels for all original characters, so k advances past eliminated ones
        // too while their labels are dropped. With only character 1 eliminated (0-based), the
        // labels a b c put a in column 0 and c in column 1.
        const unsigned j = GetCharPos(k);
        if (j != kNoPosition) SetCharLabel(j, token.GetToken());
        ++k;
    }
    newchar = false;
}

void NxsCharactersBlock::HandleCharstatelabels(NxsToken& token) {
    charStates.clear();
    charLabels.clear();
    charLabelsEnd = 0;
    numberedCharLabels = false;
    if (!charPosBuilt) BuildCharPosArray(false);
    unsigned previous = 0; // 1-based number of the previous entry
    token.GetNextToken();
    for (;;) {
        DemandNotEOF(token);
        if (token.Equals(";")) break;
        const long long n = ReadCount(token);
        // Numbers must strictly increase, so a repeated number is refused as well. The comparison
        // is done in long long, before the value is narrowed.
        if (n < 1 || n > ncharTotal || n <= previous)
            ThrowError(NxsString("Invalid character number (") + token.GetToken() +
                           ") found in CHARSTATELABELS command (either out of range or not "
                           "interpretable as an integer)",
                       token);
        // The stored characters passed over are labelled with a blank (charLabelsEnd).
        const unsigned c = static_cast<unsigned>(n) - 1;
        const unsigned j = GetCharPos(c);
        // StoredBefore() is used instead of j because it also works when the entry names an
        // eliminated character. With nothing eliminated, an entry for 5 after one for 2 raises the
        // end from 2 to 4, so columns 2 and 3 read as blank; SetCharLabel() then raises it to 5.
        charLabelsEnd = std::max(charLabelsEnd, StoredBefore(c));
        previous = static_cast<unsigned>(n);

        // The label may be left out ("3 / absent present" or "3,").
        token.GetNextToken();
        DemandNotEOF(token);
        // A stored character listed without a label gets one blank, the same as one passed over,
        // so the report does not call it unlabelled.
        NxsString label(" ");
        if (!token.Equals("/") && !token.Equals(",") && !token.Equals(";")) {
            label = token.GetToken();
            token.GetNextToken();
            DemandNotEOF(token);
        }
        if (j != kNoPosition) SetCharLabel(j, label);

        if (token.Equals("/")) {
            for (;;) {
                token.GetNextToken();
                DemandNotEOF(token);
                if (token.Equals(",") || token.Equals(";")) break;
                // The position in this list is the state number, so the order in the file must be
                // kept. Labels of an eliminated character are still read, to reach the next comma
                // or semicolon.
                if (j != kNoPosition) charStates[j].push_back(token.GetToken());
            }
        } else if (!token.Equals(",") && !token.Equals(";")) {
            ThrowError(NxsString("Expecting a comma or semicolon here, but found (") +
                           token.GetToken() + ") instead",
                       token);
        }
        if (token.Equals(";")) break;
        // Reads the word after the comma for the test at the top of the loop, which therefore also
        // accepts a semicolon straight after a comma.
        token.GetNextToken();
    }
    newchar = false;
}

// Unlike CHARSTATELABELS, the numbers may come in any order, and a number given twice has its
// later labels appended to the earlier ones. Character labels already read are left in place.
void NxsCharactersBlock::HandleStatelabels(NxsToken& token) {
    charStates.clear();
    if (!charPosBuilt) BuildCharPosArray(false);
    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);
        if (token.Equals(";")) return;
        const long long n = ReadCount(token);
        if (n < 1 || n > ncharTotal)
            ThrowError(NxsString("Invalid character number (") + token.GetToken() +
                           ") found in STATELABELS command (either out of range or not "
                           "interpretable as an integer)",
                       token);
        const unsigned c = static_cast<unsigned>(n) - 1;
        for (;;) {
            token.GetNextToken();
            DemandNotEOF(token);
            if (token.Equals(",")) break;
            if (token.Equals(";")) return;
            // The test has to come before the lookup: an eliminated character has the position
            // kNoPosition, which would otherwise become a key in the map.
            if (!IsEliminated(c)) charStates[GetCharPos(c)].push_back(token.GetToken());
        }
    }
}

// Numbered labels are a fallback for STATELABELS without character labels. CHARSTATELABELS does
// not lead to them, because it gives at least a blank label to each stored character whose states
// it keeps.
void NxsCharactersBlock::HandleEndblock(NxsToken& token) {
    DemandEndSemicolon(token, "Expecting ';' to terminate the END or ENDBLOCK command, but found ");
    // The labels are worked out when asked for (GetCharLabel()), not made for all NCHAR.
    if (!charStates.empty() && charLabels.empty()) numberedCharLabels = true;
}

// ---------------------------------------------------------------------------------------
// Exclusion and deletion

namespace {

/// Sets the flags of the positions @p pos maps the set's elements to; counts the changes.
template <class PositionOf>
unsigned ApplyToFlags(const NxsUnsignedSet& set, std::vector<bool>& flags, bool value,
                      PositionOf pos) {
    unsigned changed = 0;
    for (const unsigned i : set) {
        const unsigned p = pos(i);
        // One test covers two cases: kNoPosition is the largest unsigned value and so lies beyond
        // the flags, and before a matrix is read the flags are empty and nothing changes. Flags
        // that already have the value are not counted.
        if (p >= flags.size() || flags[p] == value) continue;
        flags[p] = value;
        ++changed;
    }
    return changed;
}

unsigned CountTrue(const std::vector<bool>& flags) {
    return static_cast<unsigned>(std::count(flags.begin(), flags.end(), true));
}

} // namespace

// With only character 1 eliminated (0-based), the set {1, 2} clears just the flag of column 1 and
// returns 1. Applying it again returns 0.
unsigned NxsCharactersBlock::ApplyExset(const NxsUnsignedSet& exset) {
    return ApplyToFlags(exset, activeChar, false, [this](unsigned i) { return GetCharPos(i); });
}

unsigned NxsCharactersBlock::ApplyIncludeset(const NxsUnsignedSet& inset) {
    return ApplyToFlags(inset, activeChar, true, [this](unsigned i) { return GetCharPos(i); });
}

unsigned NxsCharactersBlock::ApplyDelset(const NxsUnsignedSet& delset) {
    return ApplyToFlags(delset, activeTaxon, false, [this](unsigned i) { return GetTaxPos(i); });
}

unsigned NxsCharactersBlock::ApplyRestoreset(const NxsUnsignedSet& restoreset) {
    return ApplyToFlags(restoreset, activeTaxon, true, [this](unsigned i) { return GetTaxPos(i); });
}

unsigned NxsCharactersBlock::GetNumActiveChar() const {
    return CountTrue(activeChar);
}

unsigned NxsCharactersBlock::GetNumActiveTaxa() const {
    return CountTrue(activeTaxon);
}

unsigned NxsCharactersBlock::GetObsNumStates(unsigned j) const {
    return matrix ? matrix->GetObsNumStates(j) : 0;
}

unsigned NxsCharactersBlock::GetMaxObsNumStates() const {
    if (!matrix) return 2;
    unsigned most = 2;
    // Only columns with storage can hold states.
    const unsigned stored = std::min(nchar, matrix->StoredColumns());
    // GetObsNumStates() is virtual, so an override of it in a derived class also decides this
    // maximum.
    for (unsigned j = 0; j < stored; ++j) most = std::max(most, GetObsNumStates(j));
    return most;
}

// ---------------------------------------------------------------------------------------
// Taking over a DATA block

void NxsCharactersBlock::Consume(NxsCharactersBlock& other) {
    // The assumptions block has to refer to this block from now on, because the other one is
    // emptied at the end.
    NotifyAssumptionsBlock();
    // The pointer to the taxa block is not taken over. Rows are matched to taxa by index alone, so
    // both blocks must be bound to the same taxa block.
    ntax = other.ntax;
    ntaxTotal = other.ntaxTotal;
    nchar = other.nchar;
    ncharTotal = other.ncharTotal;
    newtaxa = other.newtaxa;
    newchar = other.newchar;
    respectingCase = other.respectingCase;
    transposing = other.transposing;
    interleaving = other.interleaving;
    tokens = other.tokens;
    labels = other.labels;
    missing = other.missing;
    gap = other.gap;
    matchchar = other.matchchar;
    datatype = other.datatype;
    formerly_datablock = true;

    symbols = std::move(other.symbols);
    charPosBuilt = other.charPosBuilt;
    taxaWithRow = other.taxaWithRow;
    // The flags move together with the matrix they describe, so exclusions and deletions made in
    // the other block stay in force.
    activeChar = std::move(other.activeChar);
    activeTaxon = std::move(other.activeTaxon);
    matrix = std::move(other.matrix);
    matrixComplete = other.matrixComplete;
    equates = std::move(other.equates);
    eliminated = std::move(other.eliminated);
    charLabels = std::move(other.charLabels);
    charLabelsEnd = other.charLabelsEnd;
    numberedCharLabels = other.numberedCharLabels;
    charStates = std::move(other.charStates);

    isEmpty = false;
    isUserSupplied = other.isUserSupplied;
    // Must come last: it zeroes the counts copied above and gives the moved-from members, whose
    // contents are unspecified, a definite state again.
    other.Reset();
}

// ---------------------------------------------------------------------------------------
// Report

namespace {

// The texts for none and one are complete phrases, while the plural follows the number and so
// starts with its own blank: 5 and " taxa" give "5 taxa".
void WriteCount(std::ostream& out, unsigned n, const char* none, const char* one,
                const char* many) {
    if (n == 0)
        out << none;
    else if (n == 1)
        out << one;
    else
        out << n << many;
}

/// The heading, then the 1-based number of every cleared flag on a line, or @p none.
void WriteInactive(std::ostream& out, const std::vector<bool>& flags, const char* heading,
                   const char* none) {
    out << heading;
    bool any = false;
    for (std::size_t k = 0; k < flags.size(); ++k) {
        if (flags[k]) continue;
        out << "    " << (k + 1) << '\n';
        any = true;
    }
    if (!any) out << none;
}

} // namespace

void NxsCharactersBlock::Report(std::ostream& out) {
    out << '\n' << id << " block contains ";
    WriteCount(out, ntax, "no taxa", "one taxon", " taxa");
    out << " and ";
    WriteCount(out, nchar, "no characters", "one character", " characters");
    out << '\n';
    if (formerly_datablock) out << "Originally read in as a DATA block\n";

    out << "  Data type is \"" << DataTypeName(datatype) << "\"\n";
    out << (respectingCase ? "  Respecting case\n" : "  Ignoring case\n");
    out << (tokens ? "  Multicharacter tokens allowed in data matrix\n"
                   : "  Data matrix entries are expected to be single symbols\n");
    if (labels && transposing)
        out << "  Character labels are expected on left side of matrix\n";
    else if (labels)
        out << "  Taxon labels are expected on left side of matrix\n";
    else
        out << "  No labels are expected on left side of matrix\n";

    // State labels alone do not satisfy this test. They appear only once HandleEndblock() has
    // turned on numbered labels, or together with character labels.
    if (HasCharLabels()) {
        out << "  Character and character state labels:\n";
        const auto writeLabels = [&](unsigned j) {
            out << '\t' << GetOrigCharNumber(j) << '\t';
            const NxsString label = GetCharLabel(j);
            if (!label.empty())
                out << label << '\n';
            else
                out << "(no label provided for this character)\n";
            for (const NxsString& s : GetStateLabels(j)) out << "\t\t" << s << '\n';
        };
        // Every stored character of a matrix read; without one, only those given labels.
        if (matrixComplete)
            for (unsigned j = 0; j < nchar; ++j) writeLabels(j);
        else
            for (const unsigned j : LabelledColumns()) writeLabels(j);
    }

    if (transposing && interleaving)
        out << "  Matrix transposed and interleaved\n";
    else if (transposing)
        out << "  Matrix transposed but not interleaved\n";
    else if (interleaving)
        out << "  Matrix interleaved but not transposed\n";
    else
        out << "  Matrix neither transposed nor interleaved\n";

    out << "  Missing data symbol is '" << missing << "'\n";
    if (matchchar)
        out << "  Match character is '" << matchchar << "'\n";
    else
        out << "  No match character specified\n";
    if (gap)
        out << "  Gap character specified is '" << gap << "'\n";
    else
        out << "  No gap character specified\n";
    out << "  Valid symbols are: " << symbols << '\n';

    if (equates.empty()) {
        out << "  No equate macros have been defined\n";
    } else {
        out << "  Equate macros in effect:\n";
        for (const auto& [key, value] : equates) out << "    " << key << " = " << value << '\n';
    }

    if (eliminated.empty()) {
        out << "  No characters were eliminated\n";
    } else {
        out << "  The following characters were eliminated:\n";
        for (const unsigned i : eliminated) out << "    " << (i + 1) << '\n';
    }

    WriteInactive(out, activeChar, "  The following characters have been excluded:\n",
                  "    (no characters excluded)\n");
    WriteInactive(out, activeTaxon, "  The following taxa have been deleted:\n",
                  "    (no taxa deleted)\n");

    out << "  Data matrix:\n";
    // Three cases are told apart: an unfinished matrix gets this note, a finished one is written
    // out, and with no matrix DebugShowMatrix() returns at once, leaving only the heading.
    if (matrix && !matrixComplete)
        out << "    (not shown: the MATRIX command was not read to its end)\n";
    else
        DebugShowMatrix(out, false, "    ");
}

void NxsCharactersBlock::DebugShowMatrix(std::ostream& out, bool use_matchchar,
                                         const char* marginText) const {
    if (!matrix) return;
    // The longest label plus five keeps the subtraction in the padding below from going under zero
    // and leaves at least five blanks before the cells.
    const std::size_t width = taxa->GetMaxTaxonLabelLength() + 5;
    const unsigned ntaxa = taxa->GetNumTaxonLabels();
    for (unsigned t = 0; t < ntaxa; ++t) {
        const unsigned i = GetTaxPos(t);
        // A taxon may be in the taxa block without having a row here, for example when NTAX is
        // smaller than the number of taxa, so it gets no line.
        if (i == kNoPosition || i >= ntax) continue;
        const NxsString label = taxa->GetTaxonLabel(t);
        out << marginText << label << std::string(width - label.size(), ' ');
        // Of a matrix not read to its end, only the cells with storage.
        const unsigned columns = matrixComplete ? nchar : std::min(nchar, matrix->StoredCells(i));
        for (unsigned j = 0; j < columns; ++j) {
            // Row 0 is the reference and is written in full. For the rows ACGT and ACTT with the
            // match symbol '.', the second line reads "..T.".
            if (use_matchchar && matchchar && i > 0 &&
                matrix->GetDatum(i, j) == matrix->GetDatum(0, j))
                out << matchchar;
            else
                WriteCell(out, i, j);
        }
        out << '\n';
    }
}

void NxsCharactersBlock::WriteCell(std::ostream& out, unsigned i, unsigned j) const {
    if (matrix->IsMissing(i, j)) {
        out << missing;
        return;
    }
    if (matrix->IsGap(i, j)) {
        out << gap;
        return;
    }
    const unsigned n = matrix->GetNumStates(i, j);
    const bool polymorphic = matrix->IsPolymorphic(i, j);
    // The list is returned by value, so it is fetched only in tokens mode, the one case that uses
    // it.
    const NxsStringVector stateLabels = tokens ? GetStateLabels(j) : NxsStringVector();
    // Brackets appear only around several states: A and G are written (AG) when polymorphic and
    // {AG} when uncertain. In tokens mode each part is set off by two blanks, as in "  {  absent
    // present}".
    if (n > 1) out << (tokens ? "  " : "") << (polymorphic ? '(' : '{');
    for (unsigned k = 0; k < n; ++k) {
        const unsigned s = matrix->GetState(i, j, k);
        if (!tokens) {
            // Without tokens a state number is an index into the symbol list, so the list must
            // still be the one the cells were read with. HandleFormat() ensures this by refusing
            // to run once a matrix exists.
            out << symbols[s];
            continue;
        }
        out << "  ";
        // State labels may be fewer than the states in the cells. State 3 of a character with two
        // labels is then written as its number followed by the remark.
        if (s < stateLabels.size())
            out << stateLabels[s];
        else
            out << s << "[<-no label found]";
    }
    if (n > 1) out << (polymorphic ? ')' : '}');
}

} // namespace loxa::nexus
