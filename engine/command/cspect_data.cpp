// The commands that choose which characters and taxa of the current alignment are used:
// Exset, Include, Exclude, Delete, Restore (Undelete) and Assume.

#include <string>
#include <vector>

#include "engine/command/cspect.h"
#include "engine/command/option_reader.h"
#include "engine/command/suggestions.h"
#include "nexus/nxssetreader.h"

namespace loxa::engine {

using nexus::NxsCharactersBlock;
using nexus::NxsSetReader;
using nexus::NxsString;
using nexus::NxsToken;
using nexus::NxsUnsignedSet;

namespace {

/// The most deleted taxa that the report of a deletion names.
constexpr std::size_t MAX_TAXA_LISTED = 20;

/// Makes every character of @p block active again, from the last to the first.
void includeAll(NxsCharactersBlock& block) {
    for (unsigned j = block.GetNChar(); j-- > 0;) block.IncludeCharacter(j);
}

} // namespace

/// One command of the include / exclude / delete / restore family.
struct CSpect::SelectionCommand {
    unsigned settype;
    unsigned (NxsCharactersBlock::*highest)() const;
    /// Applied to every character or taxon first when the set ends with "/ only".
    void (NxsCharactersBlock::*reverse)(unsigned);
    unsigned (NxsCharactersBlock::*count)() const;
    unsigned (NxsCharactersBlock::*apply)(const NxsUnsignedSet&);
};

void CSpect::ApplySelection(NxsToken& token, const SelectionCommand& command) {
    NxsCharactersBlock& block = *RequestCurCharactersblock(token);
    NxsUnsignedSet set;
    bool only = false;
    NxsSetReader reader(token, (block.*command.highest)(), set, block, command.settype,
                        assumptions.get());
    reader.Run_lookingForOnlyOption(only);
    // Only a set that has been read changes the data: a refused one keeps the analysis.
    PurgeAnalysis();
    if (only) {
        for (unsigned i = (block.*command.count)(); i-- > 0;) (block.*command.reverse)(i);
    }
    (block.*command.apply)(set);
    ReportSelection(block, command.settype == NxsSetReader::taxset);
}

void CSpect::ReportSelection(const NxsCharactersBlock& block, bool ofTaxa) {
    const auto remain = [](std::size_t left) {
        return left == 0   ? std::string("none remain.")
               : left == 1 ? std::string("1 remains.")
                           : std::to_string(left) + " remain.";
    };
    if (!ofTaxa) {
        const unsigned all = block.GetNChar();
        const unsigned active = block.GetNumActiveChar();
        sink.Line(active == all ? std::string("Characters excluded: none.")
                                : "Characters excluded: " + std::to_string(all - active) + " of " +
                                      std::to_string(all) + "; " + remain(active));
        return;
    }
    std::vector<std::string> deleted;
    for (unsigned i = 0; i < block.GetNTax(); ++i)
        if (!block.IsActiveTaxon(i)) deleted.push_back(block.GetTaxonLabel(i));
    if (deleted.empty()) {
        sink.Line("Taxa deleted: none.");
        return;
    }
    const std::size_t count = deleted.size();
    // A long list is cut, so that the line stays readable.
    if (count > MAX_TAXA_LISTED) {
        deleted.resize(MAX_TAXA_LISTED);
        deleted.push_back(std::to_string(count - MAX_TAXA_LISTED) + " more");
    }
    sink.Line("Taxa deleted: " + std::to_string(count) + " of " + std::to_string(block.GetNTax()) +
              " (" + Alternatives(deleted, "and") + "); " + remain(block.GetNTax() - count));
}

void CSpect::HandleInclude(NxsToken& token) {
    static const SelectionCommand include{NxsSetReader::charset, &NxsCharactersBlock::GetNCharTotal,
                                          &NxsCharactersBlock::ExcludeCharacter,
                                          &NxsCharactersBlock::GetNChar,
                                          &NxsCharactersBlock::ApplyIncludeset};
    ApplySelection(token, include);
}

void CSpect::HandleExclude(NxsToken& token) {
    static const SelectionCommand exclude{NxsSetReader::charset, &NxsCharactersBlock::GetNCharTotal,
                                          &NxsCharactersBlock::IncludeCharacter,
                                          &NxsCharactersBlock::GetNChar,
                                          &NxsCharactersBlock::ApplyExset};
    ApplySelection(token, exclude);
}

void CSpect::HandleDeleteTaxa(NxsToken& token) {
    static const SelectionCommand del{
        NxsSetReader::taxset, &NxsCharactersBlock::GetNTaxTotal, &NxsCharactersBlock::RestoreTaxon,
        &NxsCharactersBlock::GetNTax, &NxsCharactersBlock::ApplyDelset};
    ApplySelection(token, del);
}

void CSpect::HandleRestoreTaxa(NxsToken& token) {
    static const SelectionCommand restore{
        NxsSetReader::taxset, &NxsCharactersBlock::GetNTaxTotal, &NxsCharactersBlock::DeleteTaxon,
        &NxsCharactersBlock::GetNTax, &NxsCharactersBlock::ApplyRestoreset};
    ApplySelection(token, restore);
}

void CSpect::HandleExset(NxsToken& token) {
    assumptions->HandleExset(token);
    // Only a set that has been read and stored can change the data.
    PurgeAnalysis();
}

void CSpect::HandleAssume(NxsToken& token) {
    NxsCharactersBlock& block = *RequestCurCharactersblock(token);
    // Every pair is read and checked before anything changes: a refused command keeps the
    // exclusions and the analysis.
    struct Assumption {
        NxsString name;
        NxsString value;
        bool exset;
    };
    std::vector<Assumption> assumed;
    for (;;) {
        token.GetNextToken();
        if (!NextOption(token)) break;
        const NxsString name = token.GetToken();
        token.GetNextToken();
        if (!token.Equals("="))
            ThrowError(NxsString("Expecting '=' at this position, but found ") + token.GetToken() +
                           " instead",
                       token);
        token.GetNextToken();
        if (token.Equals(";") || (token.AtEOF() && token.GetTokenLength() == 0))
            ThrowError("Expecting a set or ancstates name at this position, but found ';' instead",
                       token);
        const NxsString value = token.GetToken();
        const bool exset = name.IsCapAbbreviation("Exset");
        if (exset) {
            nexus::NxsStringVector names;
            assumptions->GetExSetNames(names);
            if (!value.IsInVector(names, NxsString::respect_case))
                ThrowError(NxsString("\nParse error: Exset (") + value + ") is unknown.", token);
        }
        assumed.push_back({name, value, exset});
    }

    PurgeAnalysis();
    for (const Assumption& a : assumed) {
        if (!a.exset) {
            sink.Line("\nSkipping unknown assumption (" + a.name + " = " + a.value + ").");
            continue;
        }
        includeAll(block);
        block.ApplyExset(assumptions->GetExSet(a.value));
        ReportSelection(block, false);
    }
}

} // namespace loxa::engine
