/*
 * Reads the taxon names of a TAXA block and answers lookups by name or index. DIMENSIONS sets the
 * declared count, which TAXLABELS then needs to know how many tokens to take, so the order of the
 * two commands matters. Labels enter through AddTaxonLabel, which stores each with its quoting
 * flag and counts it.
 */
#include "nexus/nxstaxablock.h"

#include <algorithm>
#include <climits>

#include "nexus/nxsexception.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

NxsTaxaBlock::NxsTaxaBlock() {
    id = "TAXA";
}

unsigned NxsTaxaBlock::AddTaxonLabel(NxsString s) {
    isEmpty = false;
    // The flag is computed before the move on the next line gives up the contents of s. Duplicates
    // are not refused here; callers can ask IsAlreadyDefined first.
    needsQuotes.push_back(s.QuotesNeeded());
    taxonLabels.push_back(std::move(s));
    return ntax++;
}

unsigned NxsTaxaBlock::FindTaxon(const NxsString& s) const {
    for (unsigned i = 0; i < ntax; ++i)
        if (taxonLabels[i] == s) return i;
    throw NxsX_NoSuchTaxon();
}

// Compares exactly as FindTaxon does, case included, but answers without an exception.
bool NxsTaxaBlock::IsAlreadyDefined(const NxsString& s) const {
    for (const NxsString& label : taxonLabels)
        if (label == s) return true;
    return false;
}

unsigned NxsTaxaBlock::GetMaxTaxonLabelLength() const {
    std::size_t n = 0;
    for (const NxsString& label : taxonLabels) n = std::max(n, label.size());
    return static_cast<unsigned>(n);
}

void NxsTaxaBlock::Reset() {
    errormsg.clear();
    taxonLabels.clear();
    needsQuotes.clear();
    ntax = 0;
    isEmpty = true;
    isEnabled = true;
    isUserSupplied = false;
}

void NxsTaxaBlock::Report(std::ostream& out) {
    out << '\n' << id << " block contains ";
    if (ntax == 0)
        out << "no taxa";
    else if (ntax == 1)
        out << "one taxon";
    else
        out << ntax << " taxa";
    out << '\n';
    for (unsigned i = 0; i < ntax; ++i) out << '\t' << (i + 1) << '\t' << taxonLabels[i] << '\n';
}

void NxsTaxaBlock::HandleDimensions(NxsToken& token) {
    token.GetNextToken();
    if (!token.Equals("NTAX"))
        ThrowError(NxsString("Expecting NTAX keyword, but found ") + token.GetToken() + " instead",
                   token);
    token.GetNextToken();
    if (!token.Equals("="))
        ThrowError(NxsString("Expecting '=', but found ") + token.GetToken() + " instead", token);
    token.GetNextToken();
    // Text without a leading number gives 0, so it is refused by the same test as a zero or
    // negative count.
    const long long count = LeadingInteger(token.GetToken());
    if (count <= 0)
        ThrowError(NxsString("NTAX should be greater than zero (") + token.GetToken() +
                       " was specified)",
                   token);
    if (count > INT_MAX)
        ThrowError(NxsString("NTAX is too large (") + token.GetToken() + " was specified)", token);
    // The range checks above come first so that this narrowing cannot change the value.
    declaredNtax = static_cast<unsigned>(count);
    DemandEndSemicolon(token, "Expecting ';' to terminate DIMENSIONS command, but found ");
}

void NxsTaxaBlock::HandleTaxlabels(NxsToken& token) {
    if (declaredNtax == 0) ThrowError("NTAX must be specified before TAXLABELS command", token);
    // Takes exactly the declared number of tokens, so a surplus label ends up at the semicolon
    // check below and is reported there.
    for (unsigned i = 0; i < declaredNtax; ++i) {
        token.GetNextToken();
        // At the end of input the token is empty; the check keeps it from being stored as a label.
        DemandNotEOF(token);
        AddTaxonLabel(token.GetToken());
    }
    DemandEndSemicolon(token, "Expecting ';' to terminate TAXLABELS command, but found ");
}

void NxsTaxaBlock::HandleEndblock(NxsToken& token) {
    DemandEndSemicolon(token, "Expecting ';' to terminate the ENDBLOCK command, but found ");
}

void NxsTaxaBlock::Read(NxsToken& token) {
    static constexpr Command<NxsTaxaBlock> commands[] = {
        {"DIMENSIONS", &NxsTaxaBlock::HandleDimensions},
        {"TAXLABELS", &NxsTaxaBlock::HandleTaxlabels},
    };
    // Reset leaves this count alone, so it is cleared here; otherwise the NTAX of an earlier block
    // would let TAXLABELS run without its own DIMENSIONS.
    declaredNtax = 0;
    ntax = 0;
    ReadCommands(token, commands, &NxsTaxaBlock::HandleEndblock);
}

} // namespace loxa::nexus
