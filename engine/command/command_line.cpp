/*
 * Turns the program's arguments into a CommandLine and builds the help and version texts.
 * ParseCommandLine walks the arguments once from left to right, hands a thread count to
 * ParseThreads, and returns early on a help or version flag or on an option it rejects. Nothing is
 * printed here and the process is not ended: the outcome travels back in the action field, with a
 * message in error for a rejected option.
 */
#include "engine/command/command_line.h"

#include <charconv>

#include "engine/command/constants.h"
#include "engine/command/cspect.h"
#include "engine/command/help_text.h"
#include "engine/util/version.h"

namespace loxa::engine {

namespace {

/// More threads than this are surely a typing error.
constexpr unsigned MAX_THREADS = 4096;

// from_chars skips no blanks and takes no sign for an unsigned, so " 8", "+8", "-1" and an empty
// text all give no value.
std::optional<unsigned> ParseThreads(const std::string& text) {
    unsigned n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // from_chars reports success for "8x" too, having stopped at the x, so the test of ptr is what
    // rejects it. A number too large for unsigned sets ec; 0 and 4097 fail the range test.
    if (ec != std::errc() || ptr != end || n < 1 || n > MAX_THREADS) return std::nullopt;
    return n;
}

} // namespace

// File names gather in a local vector and reach the result only after the loop, so a help, version
// or badFlag result holds no file.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<std::string> files;
    bool flags = true;
    const auto badFlag = [&line](const std::string& text) {
        line.action = CommandLine::Action::badFlag;
        line.error = "loxa: " + text;
        return line;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only the first "--" ends the flags; a second one counts as a file name. So does a lone
        // "-", since the flag branch wants more than one character.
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
            } else if (a == "-t" || a == "--threads" || a.starts_with("--threads=")) {
                const bool joined = a.starts_with("--threads=");
                if (!joined && i + 1 == args.size())
                    return badFlag("\"" + a +
                                   "\" needs the number of threads; \"loxa --help\" lists "
                                   "the options.");
                // The prefix "--threads=" has 10 characters, so "--threads=8" leaves "8". In the
                // separate form ++i also steps over the value, which the loop would otherwise take
                // as a file name; "-t -q" thus fails with "-q" as the number.
                const std::string value = joined ? a.substr(10) : args[++i];
                const std::optional<unsigned> n = ParseThreads(value);
                if (!n)
                    return badFlag("the number of threads must be a whole number from 1 to " +
                                   std::to_string(MAX_THREADS) + ", not \"" + value + "\".");
                line.threads = *n;
            } else {
                return badFlag("unknown option \"" + a +
                               "\"; \"loxa --help\" lists the options. (A file whose name "
                               "begins with \"-\" goes after \"--\".)");
            }
        } else {
            files.push_back(a);
        }
    }
    // With two or more names file stays empty, and with none the action keeps its default, run.
    if (files.size() > 1) line.action = CommandLine::Action::tooManyFiles;
    if (files.size() == 1) line.file = files[0];
    return line;
}

// The list of commands follows CSpect::Commands(), but the options are written out by hand and
// must change together with ParseCommandLine.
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
           "  -t, --threads N\n"
           "                 run the analyses on N threads (default: every processor the run "
           "may\n"
           "                 use, as far as a batch system or taskset grants them)\n"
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
