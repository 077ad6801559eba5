/*
 * Reads named character, taxon and exclusion sets, keeps them in three maps and lists them on
 * request. ReadCommands() picks a handler, which calls one of the three set readers; each takes
 * the header up to the "=", lets NxsSetReader fill a local set, and then stores it under its name.
 * Taxon sets are read against the taxa block, character and exclusion sets against the current
 * characters block, which must have its matrix first. A definition marked "*" also becomes the
 * default of its kind, and a default exclusion set takes effect on the characters at once.
 */
#include "nexus/nxsassumptionsblock.h"

#include "nexus/nxscharactersblock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxssetreader.h"
#include "nexus/nxstaxablock.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

namespace {

void namesOf(const NxsUnsignedSetMap& sets, NxsStringVector& names) {
    names.clear();
    for (const auto& entry : sets) names.push_back(entry.first);
}

// The three phrases carry their own spacing: the count is printed between two blanks and the
// phrase for several, which therefore starts with a blank, giving "  2 taxon sets defined:". The
// default is marked only when there are several sets; a single set is listed without the mark.
void reportSets(std::ostream& out, const NxsUnsignedSetMap& sets, const NxsString& def,
                const char* none, const char* one, const char* several) {
    if (sets.empty()) {
        out << none << '\n';
    } else if (sets.size() == 1) {
        out << one << "\n    " << sets.begin()->first << '\n';
    } else {
        out << "  " << sets.size() << several << '\n';
        for (const auto& entry : sets) {
            out << "    " << entry.first;
            if (entry.first == def) out << " (default)";
            out << '\n';
        }
    }
}

} // namespace

NxsAssumptionsBlock::NxsAssumptionsBlock(NxsTaxaBlock* t) : taxa(t) {
    id = "ASSUMPTIONS";
}

void NxsAssumptionsBlock::GetCharSetNames(NxsStringVector& names) const {
    namesOf(charsets, names);
}

void NxsAssumptionsBlock::GetTaxSetNames(NxsStringVector& names) const {
    namesOf(taxsets, names);
}

void NxsAssumptionsBlock::GetExSetNames(NxsStringVector& names) const {
    namesOf(exsets, names);
}

// FindTaxon() counts from 0 and this result from 1, which leaves 0 free to mean "no such taxon":
// index 2 gives 3. Only NxsX_NoSuchTaxon is turned into 0; other exceptions pass through.
unsigned NxsAssumptionsBlock::TaxonLabelToNumber(NxsString label) {
    try {
        return taxa->FindTaxon(label) + 1;
    } catch (const NxsTaxaBlock::NxsX_NoSuchTaxon&) {
        return 0;
    }
}

// The links to the taxa and characters blocks stay, so new sets can be read after a reset without
// connecting the blocks again.
void NxsAssumptionsBlock::Reset() {
    errormsg.clear();
    charsets.clear();
    taxsets.clear();
    exsets.clear();
    def_charset.clear();
    def_taxset.clear();
    def_exset.clear();
    isEnabled = true;
    isEmpty = true;
    isUserSupplied = false;
}

void NxsAssumptionsBlock::BeginRead() {
    errormsg.clear();
}

void NxsAssumptionsBlock::Report(std::ostream& out) {
    out << '\n' << id << " block contains the following:\n";
    reportSets(out, charsets, def_charset, "  No character sets were defined",
               "  1 character set defined:", " character sets defined:");
    reportSets(out, taxsets, def_taxset, "  No taxon sets were defined",
               "  1 taxon set defined:", " taxon sets defined:");
    reportSets(out, exsets, def_exset, "  No exclusion sets were defined",
               "  1 exclusion set defined:", " exclusion sets defined:");
    out << '\n';
}

// For "* big (STANDARD) = 1-3" the star is noted, "big" becomes the name, the qualifiers are
// passed over, and the current token on return is "=", so the set expression is still unread.
bool NxsAssumptionsBlock::ReadSetHeader(NxsToken& token, NxsString& name, const char* command) {
    token.GetNextToken();
    const bool asDefault = token.Equals("*");
    if (asDefault) token.GetNextToken();
    DemandNotEOF(token);
    name = token.GetToken();
    token.GetNextToken();
    // ReadSetQualifiers() leaves the token after ")" current, so the test for "=" below serves
    // names with and without qualifiers.
    if (token.Equals("(")) ReadSetQualifiers(token, name, command);
    if (!token.Equals("="))
        ThrowError(NxsString("Expecting '=' in ") + command + " definition but found " +
                       token.GetToken() + " instead",
                   token);
    return asDefault;
}

void NxsAssumptionsBlock::ReadSetQualifiers(NxsToken& token, const NxsString& name,
                                            const char* command) {
    // Qualifiers are checked but not stored. For "(TAXA = title)" one pass takes TAXA, the "=" and
    // the title, and the next pass meets the ")".
    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);
        if (token.Equals(")")) break;
        if (token.Equals("STANDARD")) continue;
        // The title of the block a set belongs to; the engine keeps one alignment and one
        // taxon list, so there is only one it can mean.
        if (token.Equals("CHARACTERS") || token.Equals("TAXA")) {
            // The message is built before DemandEquals() moves on, so it still quotes the
            // qualifier and not the token after it.
            DemandEquals(token, NxsString("Expecting '=' after ") + token.GetToken() + " in " +
                                    command + " " + name + ", but found ");
            token.GetNextToken();
            DemandNotEOF(token);
            continue;
        }
        if (token.Equals("VECTOR"))
            ThrowError(NxsString(command) + " " + name +
                           " is written as a VECTOR of 0s and 1s, which is not supported: write "
                           "the set as numbers, ranges and labels",
                       token);
        ThrowError(NxsString("Expecting STANDARD, CHARACTERS = <title> or TAXA = <title> in the "
                             "parentheses after ") +
                       command + " " + name + ", but found " + token.GetToken() + " instead",
                   token);
    }
    token.GetNextToken();
}

NxsCharactersBlock& NxsAssumptionsBlock::RequireCharacters(NxsToken& token, const char* command) {
    // The pointer is tested first because it stays null until SetCallback() has been called.
    if (!charBlockPtr || !charBlockPtr->HasMatrix())
        ThrowError(NxsString("A ") + command +
                       " cannot be defined before a CHARACTERS or DATA block with a MATRIX "
                       "has been read",
                   token);
    return *charBlockPtr;
}

// The header is read before the characters block is demanded, so a malformed header is reported
// ahead of a missing matrix. The set goes into the caller's variable; storing it is left to the
// caller.
NxsCharactersBlock& NxsAssumptionsBlock::ReadCharacterSet(NxsToken& token, bool lookUp,
                                                          const char* command, NxsString& name,
                                                          bool& asDefault, NxsUnsignedSet& s) {
    asDefault = ReadSetHeader(token, name, command);
    NxsCharactersBlock& chars = RequireCharacters(token, command);
    NxsSetReader(token, chars.GetNCharTotal(), s, chars, NxsSetReader::charset,
                 lookUp ? this : nullptr)
        .Run();
    return chars;
}

void NxsAssumptionsBlock::ReadCharset(NxsToken& token, bool lookUp) {
    NxsString name;
    bool asDefault = false;
    NxsUnsignedSet s;
    ReadCharacterSet(token, lookUp, "CHARSET", name, asDefault, s);
    // Reached only when the whole definition was read without an error, so a failed redefinition
    // leaves the earlier set of that name and the default as they were.
    charsets[name] = s;
    if (asDefault) def_charset = name;
}

void NxsAssumptionsBlock::ReadTaxset(NxsToken& token, bool lookUp) {
    NxsString name;
    const bool asDefault = ReadSetHeader(token, name, "TAXSET");
    NxsUnsignedSet s;
    // Passes this block, not the characters block, since TaxonLabelToNumber() here is answered
    // from the taxa block.
    NxsSetReader(token, taxa->GetNumTaxonLabels(), s, *this, NxsSetReader::taxset,
                 lookUp ? this : nullptr)
        .Run();
    taxsets[name] = s;
    if (asDefault) def_taxset = name;
}

void NxsAssumptionsBlock::ReadExset(NxsToken& token, bool lookUp) {
    NxsString name;
    bool asDefault = false;
    NxsUnsignedSet s;
    NxsCharactersBlock& chars = ReadCharacterSet(token, lookUp, "EXSET", name, asDefault, s);
    exsets[name] = s;
    if (asDefault) {
        def_exset = name;
        // Every character is included again before the set is applied, so that exclusions made
        // earlier do not add to those of the new default. An exclusion set without "*" is only
        // stored and leaves the characters alone.
        for (unsigned j = 0; j < chars.GetNChar(); ++j) chars.IncludeCharacter(j);
        chars.ApplyExset(s);
    }
}

void NxsAssumptionsBlock::HandleCharset(NxsToken& token) {
    ReadCharset(token, false);
}

void NxsAssumptionsBlock::HandleTaxset(NxsToken& token) {
    ReadTaxset(token, false);
}

void NxsAssumptionsBlock::HandleExset(NxsToken& token) {
    ReadExset(token, false);
}

void NxsAssumptionsBlock::HandleEndblock(NxsToken& token) {
    DemandEndSemicolon(token, "Expecting ';' to terminate the END or ENDBLOCK command, but found ");
}

// A call through a pointer to a virtual member runs the derived class's override, so a derived
// block can reuse this table with its own handlers.
void NxsAssumptionsBlock::Read(NxsToken& token) {
    // The handlers are virtual: the engine's block reads set names in definitions.
    static constexpr Command<NxsAssumptionsBlock> commands[] = {
        {"EXSET", &NxsAssumptionsBlock::HandleExset},
        {"TAXSET", &NxsAssumptionsBlock::HandleTaxset},
        {"CHARSET", &NxsAssumptionsBlock::HandleCharset},
    };
    ReadCommands(token, commands, &NxsAssumptionsBlock::HandleEndblock);
}

} // namespace loxa::nexus
