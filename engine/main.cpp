// The loxa engine: the command line, the banner and the interpreter's prompt loop.

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "engine/command/banner.h"
#include "engine/command/command_line.h"
#include "engine/command/constants.h"
#include "engine/command/cspect.h"

int main(int argc, char* argv[]) {
    using loxa::engine::CommandLine;
    std::ios::sync_with_stdio(false);
    // Past a file-size limit a write fails and is reported (the file it was to replace is
    // kept), instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const CommandLine line =
        loxa::engine::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    loxa::engine::CSpect spect;
    loxa::engine::MessageSink& sink = spect.Sink();
    switch (line.action) {
    case CommandLine::Action::help:
        sink.Results() << loxa::engine::UsageText();
        return loxa::engine::EXIT_CLEAN;
    case CommandLine::Action::version:
        sink.Results() << loxa::engine::VersionText();
        return loxa::engine::EXIT_CLEAN;
    case CommandLine::Action::badFlag:
        sink.Console(line.error + "\n");
        return loxa::engine::EXIT_NOT_STARTED;
    case CommandLine::Action::run:
    case CommandLine::Action::tooManyFiles:
        break;
    }

    const bool inputIsTerminal = isatty(STDIN_FILENO) == 1;
    const bool messagesToTerminal = isatty(STDERR_FILENO) == 1;
    // A script given with its input not at a terminal runs unattended.
    const bool batch = line.batch || (line.file && !inputIsTerminal);
    sink.SetConsoleIsTerminal(messagesToTerminal);
    sink.SetQuiet(line.quiet);
    sink.SetBatch(batch);
    if (!line.quiet) sink.Console(loxa::engine::Banner());
    if (line.action == CommandLine::Action::tooManyFiles) {
        sink.Console("Sorry, this program can accept at most one command\n"
                     "line argument, which must be the name of a NEXUS\n"
                     "data file.\n\n");
        return loxa::engine::EXIT_NOT_STARTED;
    }
    const bool lineEditing = inputIsTerminal && messagesToTerminal && !batch;
    // The line editor reads the keys in the terminal's encoding (letters beyond ASCII in file
    // names and labels); only the character classes are taken from the environment, so that
    // numbers are read and written as before.
    if (lineEditing) std::setlocale(LC_CTYPE, "");
    spect.SetRunMode({inputIsTerminal && !batch, lineEditing});
    spect.SetNumThreads(line.threads);
    spect.Run(line.file ? line.file->c_str() : nullptr);
    return spect.ExitStatus();
}
