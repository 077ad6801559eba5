// The commands that show what is stored and what LOXA is: Help, Show and References.

#include <algorithm>

#include "engine/command/banner.h"
#include "engine/command/command_options.h"
#include "engine/command/cspect.h"
#include "engine/command/help_text.h"
#include "engine/command/option_reader.h"
#include "engine/command/suggestions.h"

namespace loxa::engine {

using nexus::NxsString;
using nexus::NxsToken;

// Answers requests for information: the command list or the help of one command, the program's
// notice, and the contents of the stored NEXUS blocks. Each handler reads its command to the end
// before it prints. Help and references go straight to the sink as messages, while Show hands
// WriteOutput a callback, so that its text can also reach the log or a file.
void CSpect::HandleHelp(NxsToken& token) {
    token.GetNextToken();
    if (!NextOption(token)) {
        sink.Message("Commands (a name may be shortened to its capital letters):\n" +
                     CommandListText(Commands()) +
                     "\"help COMMAND\" shows the options of a command. A line may hold several "
                     "commands,\neach ended by \";\". The user guide explains every command and "
                     "the tables:\n  " +
                     UserGuidePath() + "\n");
        return;
    }
    const NxsString name = token.GetToken();
    // The iterator found below points into this local vector, which must live until the help text
    // is printed.
    const std::vector<CommandDescription> commands = Commands();
    // The name is matched as the command itself would be.
    const auto command =
        std::find_if(commands.begin(), commands.end(), [&token](const CommandDescription& c) {
            // Abbreviation tests the token's current text, so the search has to come before
            // DemandCommandEnd reads on; the name was copied for the same reason, as the error
            // below still quotes it.
            return token.Abbreviation(c.keyword);
        });
    DemandCommandEnd(token, "Help");
    if (command != commands.end()) {
        sink.Message(CommandHelpText(*command));
        return;
    }
    std::vector<std::string> keywords;
    for (const CommandDescription& c : commands) keywords.emplace_back(c.keyword);
    const std::vector<std::string> candidates = Candidates(name, keywords);
    ThrowError("Error: There is no command \"" + name + "\". " +
                   (candidates.empty() ? std::string("\"help\" lists every command.")
                                       : "It could be " + Alternatives(candidates) + "."),
               token);
}

void CSpect::HandleShowReferences(NxsToken& token) {
    DemandCommandEnd(token, "Show references");
    sink.Message(Notice() + "\n");
}

void CSpect::HandleShow(NxsToken& token) {
    ShowOptions options;
    ShowOptionTable().ReadAll(token, options, "Show");

    // The order of the rows is the order of the output. The pointers are borrowed from the members
    // and used only during this call.
    const struct {
        nexus::NxsBlock* block;
        const char* found;
    } stored[] = {
        {taxa.get(), "\n  TAXA block found"},
        {trees.get(), "\n  TREES block found"},
        {assumptions.get(), "\n  ASSUMPTIONS block found"},
        {distances.get(), "\n  DISTANCES block found"},
        {characters.get(), "\n  CHARACTERS block found"},
        {data.get(), "\n  DATA block found"},
    };
    WriteOutput(options.output, Channel::messages, "Current nexus-block contents", "(Show)",
                [&](std::ostream& os, bool logCopy) {
                    os << "\nNexus blocks currently stored:";
                    for (const auto& s : stored) {
                        // With nothing stored, only the heading line is written.
                        if (s.block->IsEmpty()) continue;
                        // The "block found" lines are left out of the log copy; the reports
                        // themselves go to both.
                        if (!logCopy) os << s.found << '\n';
                        s.block->Report(os);
                    }
                });
}

} // namespace loxa::engine
