// The Log command and the log file header.

#include "engine/command/console.h"
#include "engine/command/constants.h"
#include "engine/command/cspect.h"
#include "engine/command/options.h"
#include "engine/util/file_exists.h"
#include "engine/util/generated_file_name.h"
#include "engine/util/output_file.h"
#include "engine/util/time_and_resource_usage.h"

namespace loxa::engine {

using nexus::NxsString;
using nexus::NxsToken;

void printLogfileHeader(std::ostream& out) {
    out << "Log file of " << PROGRAMNAME << " (Quentara), Version " << VERSION << ".\n"
        << "Program started " << ProgramStartedAt_TimeDateString() << ",\nlogging started "
        << Current_TimeDateString() << ".\n";
}

bool CSpect::OpenLog(const NxsString& name, bool append) {
    auto log = std::make_unique<OutputFile>(name, append ? OutputFile::Mode::append
                                                         : OutputFile::Mode::replace);
    if (log->IsOpen()) {
        printLogfileHeader(log->Stream());
        log->Flush();
    }
    if (!log->IsOpen()) {
        sink.Line(NxsString("\nError: Could not open the log file \"") + name + "\" for writing.");
        return false;
    }
    sink.OpenLog(std::move(log));
    return true;
}

void CSpect::HandleLog(NxsToken& token) {
    if (logfname.empty()) logfname = "loxa.log";

    bool stop = false, start = false, replace = false, append = false, genfilename = false;
    bool fileGiven = false;
    NxsString name;

    token.GetNextToken();
    while (NextOption(token)) {
        if (IsOption_YesNo_andIfTrue_GetNextToken(token, "STOp", stop)) continue;
        if (IsOption_YesNo_andIfTrue_GetNextToken(token, "STArt", start)) continue;
        if (IsOption_YesNo_andIfTrue_GetNextToken(token, "Replace", replace)) continue;
        if (IsOption_YesNo_andIfTrue_GetNextToken(token, "Append", append)) continue;
        if (IsOption_YesNo_andIfTrue_GetNextToken(token, "Genfilename", genfilename)) continue;
        if (IsOption_andIfTrue_GetNextToken(token, "FIle", name, "a file name")) {
            fileGiven = true;
            continue;
        }
        ThrowOnUnknownOption(token, "Log");
    }
    if (fileGiven) start = true;

    if (stop && (start || append || replace || genfilename))
        ThrowError("Cannot specify STOP with any of the following START, APPEND, REPLACE, FILE",
                   token);
    if (append && replace) ThrowError("Cannot specify APPEND and REPLACE at the same time", token);
    if (append && genfilename)
        ThrowError("Cannot specify APPEND and GENFILENAME at the same time", token);
    if (replace && genfilename)
        ThrowError("Cannot specify REPLACE and GENFILENAME at the same time", token);
    if (sink.IsLogOpen() && start)
        ThrowError(NxsString("It is not possible to open a second log file. ") +
                       "Currently logging to file \"" + logfname + "\".",
                   token);

    // Only now that the command is known to be valid does a new name take effect.
    if (fileGiven) logfname = name;

    if (stop) {
        sink.CloseLog();
        sink.Line("\nLog file closed");
        return;
    }
    if (!start) {
        sink.Line("Log file status remains unchanged. " +
                  (sink.IsLogOpen() ? NxsString("Currently logging to file \"") + logfname + "\"."
                                    : NxsString("No log file open.")));
        return;
    }

    NxsString message;
    if (append) {
        if (!OpenLog(logfname, true)) return;
        message = NxsString("\nAppending to log file ") + logfname + ".";
    } else if (replace) {
        if (!OpenLog(logfname, false)) return;
        message = NxsString("\nReplacing log file ") + logfname + ".";
    } else if (genfilename) {
        logfname = GeneratedFileName(logfname);
        if (!OpenLog(logfname, false)) return;
        message = NxsString("\nLog file ") + logfname + " opened";
    } else {
        const bool existed = FileExists(logfname.c_str());
        if (existed && !UserQuery(sink, "Ok to replace?", "Log file specified already exists",
                                  enum_uq_yes + enum_uq_no)) {
            sink.Line("\nLog command aborted");
            return;
        }
        if (!OpenLog(logfname, false)) return;
        message = existed ? NxsString("\nReplacing log file ") + logfname
                          : NxsString("\nLog file ") + logfname + " opened";
    }
    sink.Line(message);
}

} // namespace loxa::engine
