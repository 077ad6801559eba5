#include "engine/command/command_line.h"

#include "engine/command/constants.h"
#include "engine/command/cspect.h"
#include "engine/command/help_text.h"
#include "engine/util/version.h"

namespace loxa::engine {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<std::string> files;
    bool flags = true;
    for (const std::string& a : args) {
        if (flags && a == "--") {
            flags = false;
        } else if (flags && a.size() > 1 && a[0] == '-') {
            if (a == "-h" || a == "--help" || a == "-V" || a == "--version") {
                line.action = a == "-h" || a == "--help" ? CommandLine::Action::help
                                                         : CommandLine::Action::version;
                return line;
            }
            if (a == "-q" || a == "--quiet") {
                line.quiet = true;
            } else if (a == "-b" || a == "--batch") {
                line.batch = true;
            } else {
                line.action = CommandLine::Action::badFlag;
                line.error = "loxa: unknown option \"" + a +
                             "\"; \"loxa --help\" lists the options. (A file whose name begins "
                             "with \"-\" goes after \"--\".)";
                return line;
            }
        } else {
            files.push_back(a);
        }
    }
    if (files.size() > 1) line.action = CommandLine::Action::tooManyFiles;
    if (files.size() == 1) line.file = files[0];
    return line;
}

std::string UsageText() {
    return std::string("Usage: loxa [OPTION]... [FILE]\n"
                       "\n"
                       "The LOXA engine measures the phylogenetic signal that an alignment "
                       "carries for the\nsplits of its taxa. It executes the NEXUS file FILE, "
                       "if one is given, and then reads\ncommands from standard input: at the "
                       "\"") +
           PROMPT +
           "\" prompt at a terminal, else line by line.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and end\n"
           "  -V, --version  show the version and end\n"
           "  -q, --quiet    show no banner at the start and no progress of long work\n"
           "  -b, --batch    never wait for an answer: an existing file is not replaced "
           "unless the\n"
           "                 command says REPLACE (or GENFILENAME), which counts as an error; "
           "a\n"
           "                 FILE that is missing or meets errors ends the run. This is the "
           "mode\n"
           "                 whenever FILE is given and standard input is not a terminal.\n"
           "  --             ends the options: a FILE after it may begin with \"-\"\n"
           "\n"
           "Exit status:\n"
           "  0  the run ended without errors (errors of commands typed at a terminal do "
           "not\n     count)\n"
           "  1  a command of FILE or of standard input failed, or a file was not replaced in "
           "batch\n"
           "     mode\n"
           "  2  the engine could not start: an unknown option, more than one FILE, or a FILE "
           "that\n"
           "     does not exist\n"
           "\n"
           "Commands (a name may be shortened to its capital letters; \"help COMMAND\" at "
           "the\nprompt shows the options of one):\n" +
           CommandListText(CSpect::Commands()) + "\nUser guide: " + UserGuidePath() + "\n";
}

std::string VersionText() {
    return std::string("loxa (") + PROGRAMNAME + ") " + VERSION + "\n";
}

} // namespace loxa::engine
