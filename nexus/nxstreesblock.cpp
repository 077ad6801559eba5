/*
 * Turns the commands of a TREES block into parallel vectors in which one index stands for one
 * tree, with ntrees as their common length. TREE and UTREE end in the same routine and differ in
 * the rooting assumed at its start. The handlers share one token object that moves forward with
 * each read, so text needed later is copied first. The TRANSLATE table is kept apart and is not
 * applied to the stored descriptions.
 */
#include "nexus/nxstreesblock.h"

#include "nexus/nxstoken.h"

namespace loxa::nexus {

NxsTreesBlock::NxsTreesBlock(NxsTaxaBlock* tb) : taxa(tb) {
    id = "TREES";
}

// The id and the taxa pointer stay. The vectors and ntrees have to be cleared together, because
// Report indexes the vectors up to ntrees.
void NxsTreesBlock::Reset() {
    errormsg.clear();
    isEnabled = true;
    isEmpty = true;
    isUserSupplied = false;
    ntrees = 0;
    defaultTree = 0;
    treeName.clear();
    treeDescription.clear();
    translateList.clear();
    rooted.clear();
}

void NxsTreesBlock::Report(std::ostream& out) {
    out << '\n' << id << " block contains ";
    if (ntrees == 0)
        out << "no trees";
    else if (ntrees == 1)
        out << "one tree";
    else
        out << ntrees << " trees";
    out << '\n';
    for (unsigned k = 0; k < ntrees; ++k) {
        out << '\t' << (k + 1) << '\t' << treeName[k] << "\t("
            << (rooted[k] ? "rooted" : "unrooted") << (k == defaultTree ? ",default tree)" : ")")
            << '\n';
    }
}

void NxsTreesBlock::HandleTranslateCommand(NxsToken& token) {
    // With an empty taxa block the table defines the taxa; otherwise it must name each of
    // them once.
    const unsigned numEntries = taxa->GetNumTaxonLabels();
    // Fixed before the loop: AddTaxonLabel fills the taxa block as entries arrive, and a test
    // repeated inside would switch to look-ups after the first label.
    const bool building_taxa_block = numEntries == 0;
    unsigned entries = 0;
    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);
        const NxsString key = token.GetToken();
        token.GetNextToken();
        DemandNotEOF(token);
        const NxsString label = token.GetToken();

        // Entries beyond the number of taxa are only counted, for the error at the ";".
        if (building_taxa_block || entries < numEntries) {
            if (building_taxa_block) {
                taxa->AddTaxonLabel(label);
            } else if (!taxa->IsAlreadyDefined(label)) {
                ThrowError(NxsString("The taxon \"") + label +
                               "\" was found in the TRANSLATE command of the TREES block, but was "
                               "not found in the TAXA block",
                           token);
            }
            translateList[key] = label;
        }
        // With 3 taxa defined and 5 pairs in the command, the table takes 3, entries reaches 5,
        // and the error names both numbers.
        ++entries;

        token.GetNextToken();
        DemandNotEOF(token);
        if (token.Equals(";")) {
            if (!building_taxa_block && entries != numEntries) {
                NxsString msg("There were ");
                msg << entries << " entries in TRANSLATE command but only " << numEntries
                    << " taxa in the TAXA block.\nThe number of TRANSLATE entries should equal the "
                       "number of taxa.";
                ThrowError(msg, token);
            }
            return;
        }
        // An unquoted label of two words ends here: in "1 Homo sapiens," the label is Homo and
        // sapiens stands where the comma is expected.
        if (!token.Equals(","))
            ThrowError(NxsString("Expecting ',' to terminate each number/name pair in TRANSLATE "
                                 "command, but found ") +
                           token.GetToken() +
                           " instead.\nPerhaps there were fewer taxa in the tree file than "
                           "previously defined.",
                       token);
    }
}

// Collects the parts in local variables and stores them after the check for the closing semicolon,
// so a command that throws before that leaves the vectors and ntrees as they were.
void NxsTreesBlock::HandleTreeDescription(NxsToken& token, bool utree) {
    const NxsString cmdName = utree ? "UTREE" : "TREE";
    bool tree_is_unrooted = utree;

    token.GetNextToken();
    DemandNotEOF(token);
    const bool isDefault = token.Equals("*");
    if (isDefault) {
        token.GetNextToken();
        DemandNotEOF(token);
    }
    const NxsString name = token.GetToken();

    DemandEquals(token, "Expecting '=' after tree name in TREE command, but found ");

    // The next token may be a command comment or the description itself, so both flags are needed
    // for this one read.
    token.SetLabileFlagBit(NxsToken::saveCommandComments | NxsToken::parentheticalToken);
    token.GetNextToken();
    DemandNotEOF(token);
    // Also guarantees that index 1, used below, exists; a lone ';' stops here.
    if (token.GetTokenLength() < 2)
        ThrowError(NxsString("Expecting command comment or tree description in ") + cmdName +
                       " command, but found " + token.GetToken() + " instead",
                   token);

    // The letter after '&' alone decides, so "&R" and "&rooted" both mean rooted, and [&U] makes a
    // TREE unrooted.
    if (token.GetTokenReference()[0] == '&') {
        const char c = token.GetTokenReference()[1];
        if (c == 'R' || c == 'r')
            tree_is_unrooted = false;
        else if (c == 'U' || c == 'u')
            tree_is_unrooted = true;
        else
            ThrowError(NxsString("[") + token.GetToken() +
                           "] is not a valid command comment in a " + cmdName + " command",
                       token);
        // The previous GetNextToken() cleared the flags, so this one has to be set again.
        token.SetLabileFlagBit(NxsToken::parentheticalToken);
        token.GetNextToken();
        DemandNotEOF(token);
    }

    // A description still open at the end of the input was cut short.
    if (token.AtEOF()) ThrowError("Unexpected end of file encountered", token);
    const NxsString description = token.GetToken();
    DemandEndSemicolon(
        token, ("Expecting ';' to terminate the " + cmdName + " command, but found ").c_str());

    // Must come before ++ntrees, while ntrees is still the index of this tree: a '*' on the third
    // tree stores 2. A later '*' replaces an earlier one.
    if (isDefault) defaultTree = ntrees;
    treeName.push_back(name);
    treeDescription.push_back(description);
    rooted.push_back(!tree_is_unrooted);
    ++ntrees;
}

void NxsTreesBlock::HandleTree(NxsToken& token) {
    HandleTreeDescription(token, false);
}

void NxsTreesBlock::HandleUtree(NxsToken& token) {
    HandleTreeDescription(token, true);
}

void NxsTreesBlock::Read(NxsToken& token) {
    static constexpr Command<NxsTreesBlock> commands[] = {
        {"TRANSLATE", &NxsTreesBlock::HandleTranslateCommand},
        {"TREE", &NxsTreesBlock::HandleTree},
        {"UTREE", &NxsTreesBlock::HandleUtree},
    };
    ReadCommands(token, commands, &NxsTreesBlock::HandleEndCommand, " instead.");
}

} // namespace loxa::nexus
