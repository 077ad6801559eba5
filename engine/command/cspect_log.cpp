// The Log command and the log file header.

#include "engine/command/command_options.h"
#include "engine/command/constants.h"
#include "engine/command/cspect.h"
#include "engine/command/output_destination.h"
#include "engine/util/time_and_resource_usage.h"
#include "engine/util/version.h"

namespace loxa::engine {

using nexus::NxsString;
using nexus::NxsToken;

void printLogfileHeader(std::ostream& out) {
    out << "Log file of " << PROGRAMNAME << " (Quentara), Version " << VERSION << ".\n"
        << "Program started " << ProgramStartedAt_TimeDateString() << ",\nlogging started "
        << Current_TimeDateString() << ".\n";
}

void CSpect::HandleLog(NxsToken& token) {
    if (logfname.empty()) logfname = "loxa.log";

    LogOptions options;
    LogOptionTable().ReadAll(token, options, "Log");
    if (options.fileGiven) options.start = true;

    if (options.stop && (options.start || options.append || options.replace || options.genfilename))
        ThrowError("Cannot specify STOP with any of the following START, APPEND, REPLACE, FILE",
                   token);
    if (options.append && options.replace)
        ThrowError("Cannot specify APPEND and REPLACE at the same time", token);
    if (options.append && options.genfilename)
        ThrowError("Cannot specify APPEND and GENFILENAME at the same time", token);
    if (options.replace && options.genfilename)
        ThrowError("Cannot specify REPLACE and GENFILENAME at the same time", token);
    if (sink.IsLogOpen() && options.start)
        ThrowError(NxsString("It is not possible to open a second log file. ") +
                       "Currently logging to file \"" + logfname + "\".",
                   token);

    // Only now that the command is known to be valid does a new name take effect.
    if (options.fileGiven) logfname = options.file;

    if (options.stop) {
        if (!sink.IsLogOpen()) {
            // Nothing to close; the state the user asked for holds already.
            sink.Line("\nNo log file is open; there is nothing to close.");
            return;
        }
        sink.CloseLog();
        sink.Line("\nLog file closed");
        return;
    }
    if (!options.start) {
        sink.Line("Log file status remains unchanged. " +
                  (sink.IsLogOpen() ? NxsString("Currently logging to file \"") + logfname + "\"."
                                    : NxsString("No log file open.")));
        return;
    }

    const OutputDestination::Mode mode =
        OutputDestination::ModeFor(options.append, options.replace, options.genfilename);
    OutputDestination log(logfname, mode);
    const OutputDestination::Opened opened = log.Open(sink, "Log file specified already exists");
    if (opened == OutputDestination::Opened::declined) {
        sink.Line("\nLog command aborted");
        return;
    }
    // A generated name stays the log's name for later Log commands.
    logfname = log.Name();
    NxsString reason = log.Reason();
    if (opened == OutputDestination::Opened::yes) {
        // A replaced log takes the old one's place once its header is safely written; it
        // grows in place from then on, so that it can be read while the session goes on.
        printLogfileHeader(log.Stream());
        std::unique_ptr<OutputFile> file = log.Release();
        if (file->Commit())
            sink.OpenLog(std::move(file));
        else
            reason = " (" + file->Failure() + ")";
    }
    if (!sink.IsLogOpen()) {
        sink.Error("\nError: Could not open the log file \"" + logfname + "\" for writing" +
                   reason + ".\n");
        return;
    }
    switch (mode) {
    case OutputDestination::Mode::append:
        sink.Line("\nAppending to log file " + logfname + ".");
        break;
    case OutputDestination::Mode::replace:
        sink.Line("\nReplacing log file " + logfname + ".");
        break;
    case OutputDestination::Mode::generateName:
        sink.Line("\nLog file " + logfname + " opened");
        break;
    case OutputDestination::Mode::ask:
        sink.Line(log.Existed() ? "\nReplacing log file " + logfname
                                : "\nLog file " + logfname + " opened");
        break;
    }
}

} // namespace loxa::engine
