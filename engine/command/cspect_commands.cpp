// The command table of the LOXA block and the loop that dispatches to it.
//
// To add a command: declare its handler in cspect.h, write it in the source file of its
// group, and add a row to commandTable below, keeping the table's order. Keywords are matched
// in table order by the command-name rule (the leading capitals are the shortest accepted
// form), so the order decides between keywords that share a prefix.

#include "engine/command/constants.h"
#include "engine/command/cspect.h"
#include "engine/command/options.h"
#include "engine/util/time_and_resource_usage.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsString;
using nexus::NxsToken;

struct CSpect::CommandEntry {
    enum Kind { handler, endblock, quit, refusal };
    const char* keyword;
    Kind kind;
    void (CSpect::*handle)(NxsToken&);
    /// For refusals: the message printed.
    const char* refusal_text;
};

const CSpect::CommandEntry CSpect::commandTable[] = {
    {"ENdblock", CommandEntry::endblock, nullptr, nullptr},
    {"Help", CommandEntry::handler, &CSpect::HandleHelp, nullptr},
    {"Log", CommandEntry::handler, &CSpect::HandleLog, nullptr},
    {"EXEcute", CommandEntry::handler, &CSpect::HandleExecute, nullptr},
    {"SHow", CommandEntry::handler, &CSpect::HandleShow, nullptr},
    {"EXSet", CommandEntry::handler, &CSpect::HandleExset, nullptr},
    {"INclude", CommandEntry::handler, &CSpect::HandleInclude, nullptr},
    {"EXClude", CommandEntry::handler, &CSpect::HandleExclude, nullptr},
    {"DELete", CommandEntry::handler, &CSpect::HandleDeleteTaxa, nullptr},
    {"REstore", CommandEntry::handler, &CSpect::HandleRestoreTaxa, nullptr},
    {"UNDelete", CommandEntry::handler, &CSpect::HandleRestoreTaxa, nullptr},
    {"ASSume", CommandEntry::handler, &CSpect::HandleAssume, nullptr},
    {"IMPort", CommandEntry::handler, &CSpect::HandleImport, nullptr},
    {"SETGlobalParameters", CommandEntry::handler, &CSpect::HandleSetGlobalParameters, nullptr},
    {"SHOWGlobalparameters", CommandEntry::handler, &CSpect::HandleShowGlobalParameters, nullptr},
    {"DETBasefrequencies", CommandEntry::handler, &CSpect::HandleDetermineBasefrequencies, nullptr},
    {"COMPSplits", CommandEntry::handler, &CSpect::HandleComputeSplits, nullptr},
    {"SETVoruraparameters", CommandEntry::handler, &CSpect::HandleVoruraSetParameters, nullptr},
    {"SHOWVoruraparameters", CommandEntry::handler, &CSpect::HandleVoruraShowParameters, nullptr},
    {"VORURADetsuppos", CommandEntry::handler, &CSpect::HandleVoruraDetSupportingPos, nullptr},
    {"VORURAMultiSplitsdetsuppos", CommandEntry::handler,
     &CSpect::HandleVoruraMultiSplitsDetSupportingPos, nullptr},
    {"PRBasefrequencies", CommandEntry::handler, &CSpect::HandleOutputBasefrequencies, nullptr},
    {"PRSequence", CommandEntry::handler, &CSpect::HandleOutputSequences, nullptr},
    {"PRConsensusSequence", CommandEntry::handler, &CSpect::HandleOutputConsensusSequence, nullptr},
    {"PRSPlits", CommandEntry::handler, &CSpect::HandleShowSplits, nullptr},
    {"REFerences", CommandEntry::handler, &CSpect::HandleShowReferences, nullptr},
    {"PRVORURASupPos", CommandEntry::handler, &CSpect::HandleVoruraOutputSupportingPos, nullptr},
    {"PRVORURAMultisplitssuppos", CommandEntry::handler,
     &CSpect::HandleVoruraOutputMultiSplitsSupportingPos, nullptr},
    {"VORURAReport", CommandEntry::handler, &CSpect::HandleVoruraReport, nullptr},
    {"!", CommandEntry::refusal, nullptr,
     "Error: The \"!\" command, which executes UNIX commands within LOXA, can only be used on "
     "UNIX operating systems."},
    {"LS", CommandEntry::refusal, nullptr,
     "Error: The \"ls\" command can only be used on UNIX operating systems."},
    {"CD", CommandEntry::refusal, nullptr,
     "Error: The \"cd\" command can only be used on UNIX operating systems."},
    {"Quit", CommandEntry::quit, nullptr, nullptr},
};

void CSpect::HandleEndblock(NxsToken& token) {
    DemandCommandEnd(token, "END or ENDBLOCK");
}

void CSpect::Read(NxsToken& token) {
    isEmpty = false;
    DemandBlockNameSemicolon(token);

    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);

        const CommandEntry* entry = nullptr;
        for (const CommandEntry& e : commandTable) {
            if (token.Abbreviation(e.keyword)) {
                entry = &e;
                break;
            }
        }

        if (!entry) {
            SkippingCommand(token.GetToken());
            SkipToSemicolon(token);
            continue;
        }
        switch (entry->kind) {
        case CommandEntry::handler:
            (this->*entry->handle)(token);
            break;
        case CommandEntry::endblock:
            HandleEndblock(token);
            return;
        case CommandEntry::quit:
            quit_now = true;
            sink.Line(NxsString("\n") + PROGRAMNAME + " says goodbye " + Current_TimeDateString() +
                      ".\n");
            return;
        case CommandEntry::refusal:
            sink.Line(entry->refusal_text);
            SkipToSemicolon(token);
            break;
        }
    }
}

} // namespace loxa::engine
