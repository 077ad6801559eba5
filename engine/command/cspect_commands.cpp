// The command table of the LOXA block and the loop that dispatches to it.
//
// To add a command: declare its handler in cspect.h, write it in the source file of its
// group, and add a row to commandTable below, keeping the table's order, with its purpose and,
// when it takes options, its option table (command_options.h), from which help is made.
// Keywords are matched
// in table order by the command-name rule (the leading capitals are the shortest accepted
// form), so the order decides between keywords that share a prefix.

#include <vector>

#include "engine/command/command_options.h"
#include "engine/command/constants.h"
#include "engine/command/cspect.h"
#include "engine/command/option_reader.h"
#include "engine/command/suggestions.h"
#include "engine/util/time_and_resource_usage.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsString;
using nexus::NxsToken;

// Runs the commands of a LOXA block from one static table. Read takes a keyword, finds the first
// row it abbreviates and acts on the kind of that row: it calls a handler, ends the block, sets
// the quit flag or prints a refusal. The same rows feed Commands, from which the suggestions for
// an unknown keyword are drawn. Each command has to be consumed up to its semicolon before the
// next round, because Read takes the next token for a keyword.
struct CSpect::CommandEntry {
    // The kind decides which fields count: handle is called for handler rows only and is null in
    // the others, and refusal_text is printed for refusal rows only.
    enum Kind { handler, endblock, quit, refusal };
    const char* keyword;
    Kind kind;
    // A pointer to a member function, so it needs an interpreter to be called on; Read supplies
    // its own object.
    void (CSpect::*handle)(NxsToken&);
    /// What the command does, in one line.
    const char* purpose;
    /// The options of the command; null for a command without options.
    std::vector<OptionInfo> (*options)();
    /// What follows the keyword other than options, as help shows it; null for nothing.
    const char* arguments = nullptr;
    /// For refusals: the message printed.
    const char* refusal_text = nullptr;
};

namespace {

// Turns an option table function into a plain function of the one signature that the options field
// accepts, although the tables differ in type. The table is asked for its contents only when that
// function is called, not while commandTable is being initialised.
template <const auto& (*table)()> std::vector<OptionInfo> InfoOf() {
    return table().Info();
}

// Does the work of InfoOf for the split-support parameters, which are kept as a list of their own;
// only the info part of each parameter is passed on.
std::vector<OptionInfo> VoruraParameterInfo() {
    std::vector<OptionInfo> info;
    for (const VoruraParameter& p : VoruraParameters()) info.push_back(p.info);
    return info;
}

} // namespace

// The rows are filled by position, so a refusal must give nullptr for the options and arguments
// before its text, while other rows may leave the trailing fields out and get null. As an example
// of the matching, "prs" stops at PRSequence, whereas "prsp" does not fit that keyword and goes on
// to PRSPlits. Two keywords may share a handler, as REstore and UNDelete do.
const CSpect::CommandEntry CSpect::commandTable[] = {
    {"ENdblock", CommandEntry::endblock, nullptr, "ends a LOXA block", nullptr},
    {"Help", CommandEntry::handler, &CSpect::HandleHelp,
     "lists the commands, or the options of one", nullptr, "[COMMAND]"},
    {"Log", CommandEntry::handler, &CSpect::HandleLog,
     "opens or closes the log of messages and tables", InfoOf<LogOptionTable>},
    {"EXEcute", CommandEntry::handler, &CSpect::HandleExecute,
     "reads a NEXUS file and runs its LOXA blocks", nullptr, "FILE"},
    {"SHow", CommandEntry::handler, &CSpect::HandleShow,
     "lists the blocks read, with their contents", InfoOf<ShowOptionTable>},
    {"EXSet", CommandEntry::handler, &CSpect::HandleExset,
     "defines an exclusion set (* applies it)", nullptr, "[*] NAME = CHARACTERS"},
    {"INclude", CommandEntry::handler, &CSpect::HandleInclude, "includes excluded characters again",
     nullptr, "CHARACTERS [/ only]"},
    {"EXClude", CommandEntry::handler, &CSpect::HandleExclude,
     "excludes characters from the analyses", nullptr, "CHARACTERS [/ only]"},
    {"DELete", CommandEntry::handler, &CSpect::HandleDeleteTaxa, "leaves taxa out of the analyses",
     nullptr, "TAXA [/ only]"},
    {"REstore", CommandEntry::handler, &CSpect::HandleRestoreTaxa, "restores deleted taxa", nullptr,
     "TAXA [/ only]"},
    {"UNDelete", CommandEntry::handler, &CSpect::HandleRestoreTaxa,
     "restores deleted taxa (as REstore)", nullptr, "TAXA [/ only]"},
    {"ASSume", CommandEntry::handler, &CSpect::HandleAssume, "applies a stored exclusion set",
     nullptr, "exset=NAME"},
    {"IMPort", CommandEntry::handler, &CSpect::HandleImport,
     "reads a Clustal, FASTA or PHYLIP alignment", InfoOf<ImportOptionTable>},
    {"SETGlobalParameters", CommandEntry::handler, &CSpect::HandleSetGlobalParameters,
     "sets the gap mode and consensus threshold", InfoOf<SetGlobalParametersOptionTable>},
    {"SHOWGlobalparameters", CommandEntry::handler, &CSpect::HandleShowGlobalParameters,
     "shows the gap mode and consensus threshold", nullptr},
    {"DETBasefrequencies", CommandEntry::handler, &CSpect::HandleDetermineBasefrequencies,
     "computes the base frequencies of every taxon", nullptr},
    {"COMPSplits", CommandEntry::handler, &CSpect::HandleComputeSplits,
     "computes the splits of every position", nullptr},
    {"SETVoruraparameters", CommandEntry::handler, &CSpect::HandleVoruraSetParameters,
     "sets the split-support parameters", VoruraParameterInfo, "NAME=VALUE ..."},
    {"SHOWVoruraparameters", CommandEntry::handler, &CSpect::HandleVoruraShowParameters,
     "shows the split-support parameters", nullptr},
    {"VORURADetsuppos", CommandEntry::handler, &CSpect::HandleVoruraDetSupportingPos,
     "the support of one split, given by its ingroup", nullptr, "TAXA"},
    {"VORURAMultiSplitsdetsuppos", CommandEntry::handler,
     &CSpect::HandleVoruraMultiSplitsDetSupportingPos,
     "the support of many splits (occurring/all/search)",
     InfoOf<VoruraMultiSplitsDetSupPosOptionTable>},
    {"COMPUTETreeEntropies", CommandEntry::handler, &CSpect::HandleMinEntropyCompute,
     "scores the trees of the TREES block by clade entropy",
     InfoOf<ComputeTreeEntropiesOptionTable>},
    {"PRBasefrequencies", CommandEntry::handler, &CSpect::HandleOutputBasefrequencies,
     "prints the base-frequency table", InfoOf<PrBasefrequenciesOptionTable>},
    {"PRSequence", CommandEntry::handler, &CSpect::HandleOutputSequences,
     "writes the alignment as NEXUS, FASTA or PHYLIP", InfoOf<PrSequenceOptionTable>},
    {"PRConsensusSequence", CommandEntry::handler, &CSpect::HandleOutputConsensusSequence,
     "writes the consensus sequence of all taxa", InfoOf<PrConsensusSequenceOptionTable>},
    {"PRSPlits", CommandEntry::handler, &CSpect::HandleShowSplits,
     "prints the splits map, or one position's splits", nullptr, "[POSITION]"},
    {"REFerences", CommandEntry::handler, &CSpect::HandleShowReferences,
     "the notice about the method and the user guide", nullptr},
    {"PRVORURASupPos", CommandEntry::handler, &CSpect::HandleVoruraOutputSupportingPos,
     "prints the result of VORURADetsuppos", InfoOf<PrVoruraSupPosOptionTable>},
    {"PRVORURAMultisplitssuppos", CommandEntry::handler,
     &CSpect::HandleVoruraOutputMultiSplitsSupportingPos, "prints the split support table",
     InfoOf<PrVoruraMultiSplitsSupPosOptionTable>},
    {"PRTreeEntropies", CommandEntry::handler, &CSpect::HandleMinEntropyOutput,
     "prints the tree entropies, in tree order or lowest first",
     InfoOf<PrTreeEntropiesOptionTable>},
    {"VORURAReport", CommandEntry::handler, &CSpect::HandleVoruraReport,
     "checks that split-support results exist", nullptr},
    {"!", CommandEntry::refusal, nullptr, "runs a UNIX command (not available)", nullptr, nullptr,
     "Error: The \"!\" command, which executes UNIX commands within LOXA, can only be used on "
     "UNIX operating systems."},
    {"LS", CommandEntry::refusal, nullptr, "lists a folder (not available)", nullptr, nullptr,
     "Error: The \"ls\" command can only be used on UNIX operating systems."},
    {"CD", CommandEntry::refusal, nullptr, "changes the folder (not available)", nullptr, nullptr,
     "Error: The \"cd\" command can only be used on UNIX operating systems."},
    {"Quit", CommandEntry::quit, nullptr, "ends the program", nullptr},
};

// Refusals are left out, so a command that can only answer with an error is never suggested. The
// option functions are handed on without being called.
std::vector<CommandDescription> CSpect::Commands() {
    std::vector<CommandDescription> commands;
    for (const CommandEntry& e : commandTable)
        if (e.kind != CommandEntry::refusal)
            commands.push_back({e.keyword, e.purpose, e.arguments, e.options});
    return commands;
}

void CSpect::HandleEndblock(NxsToken& token) {
    DemandCommandEnd(token, "END or ENDBLOCK");
}

// Returns at the end of the block or on quit; otherwise only an exception leaves the loop. A
// handler that throws therefore ends the reading of this block, while an unknown or refused
// command does not.
void CSpect::Read(NxsToken& token) {
    isEmpty = false;
    // The semicolon after the block name has to be consumed first, or the loop would take it for a
    // command.
    DemandBlockNameSemicolon(token);

    for (;;) {
        token.GetNextToken();
        // The loop has no other exit for input that stops before the block is closed.
        DemandNotEOF(token);

        // Points into the static table, so it stays valid after the search; null afterwards means
        // that no row matched.
        const CommandEntry* entry = nullptr;
        for (const CommandEntry& e : commandTable) {
            if (token.Abbreviation(e.keyword)) {
                entry = &e;
                // The first match wins, which is what makes the order of the rows significant.
                break;
            }
        }

        if (!entry) {
            // Copied now because skipping the command moves the token on, and the text is needed
            // for the message and the suggestions.
            const NxsString typed = token.GetToken();
            SkippingCommand(typed);
            std::vector<std::string> keywords;
            for (const CommandDescription& c : Commands()) keywords.emplace_back(c.keyword);
            // May be empty when nothing resembles the typed word; the user is then pointed to the
            // help command instead.
            const std::vector<std::string> candidates = Candidates(typed, keywords);
            sink.Line(candidates.empty()
                          ? std::string("  The command \"help\" lists every command.")
                          : "  \"" + typed + "\" could be " + Alternatives(candidates) + ".");
            // Without this the arguments would be read as commands: in "foo log;" the word log
            // would open the Log command.
            SkipToSemicolon(token);
            continue;
        }
        switch (entry->kind) {
        case CommandEntry::handler:
            (this->*entry->handle)(token);
            break;
        case CommandEntry::endblock:
            HandleEndblock(token);
            // Leaves quit_now as it is, so the end of a block can be told from the end of the
            // program.
            return;
        case CommandEntry::quit:
            // Only sets the flag and leaves the block; the program is not ended from within this
            // loop.
            quit_now = true;
            sink.Line(NxsString("\n") + PROGRAMNAME + " says goodbye " + Current_TimeDateString() +
                      ".\n");
            return;
        case CommandEntry::refusal:
            sink.Error(std::string(entry->refusal_text) + "\n");
            // A refused command may carry arguments, such as a folder name, which must not be
            // taken for the next keyword. Reading then continues with the following command.
            SkipToSemicolon(token);
            break;
        }
    }
}

} // namespace loxa::engine
