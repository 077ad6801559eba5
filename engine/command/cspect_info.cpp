// The commands that show what is stored and what LOXA is: Help, Show and References.

#include "engine/command/banner.h"
#include "engine/command/command_options.h"
#include "engine/command/cspect.h"
#include "engine/command/option_reader.h"

namespace loxa::engine {

using nexus::NxsToken;

void CSpect::HandleHelp(NxsToken& token) {
    DemandCommandEnd(token, "Help");
    sink.Line("The help page is currently under construction.\nSorry for any inconvenience.\n\n");
}

void CSpect::HandleShowReferences(NxsToken& token) {
    DemandCommandEnd(token, "Show references");
    sink.Console(Notice() + "\n");
}

void CSpect::HandleShow(NxsToken& token) {
    ShowOptions options;
    ShowOptionTable().ReadAll(token, options, "Show");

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
                        if (s.block->IsEmpty()) continue;
                        if (!logCopy) os << s.found << '\n';
                        s.block->Report(os);
                    }
                });
}

} // namespace loxa::engine
