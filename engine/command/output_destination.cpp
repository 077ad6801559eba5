/*
 * Settles under which name and in which way a file is written, opens it, and keeps enough about a
 * failure to explain it later. Open() comes first; after Opened::yes the caller writes to Stream()
 * and ends with either Close() or Release(). A failed Open() and every Close() pass through
 * Forget(), which saves the details that Reason() and WriteFailure() use once the file object is
 * gone.
 */
#include "engine/command/output_destination.h"

#include <utility>

#include "engine/command/console.h"
#include "engine/util/file_exists.h"
#include "engine/util/generated_file_name.h"

namespace loxa::engine {

// If several flags are set, append wins over replace, and replace over generateName.
OutputDestination::Mode OutputDestination::ModeFor(bool append, bool replace, bool generateName) {
    if (append) return Mode::append;
    if (replace) return Mode::replace;
    if (generateName) return Mode::generateName;
    return Mode::ask;
}

OutputDestination::OutputDestination(nexus::NxsString param_name, Mode param_mode)
    : name(std::move(param_name)), mode(param_mode) {}

OutputDestination::Opened OutputDestination::Open(MessageSink& sink, const char* questionTitle) {
    // Done first, so that the log test and the messages below use the final name.
    if (mode == Mode::generateName) name = GeneratedFileName(name);
    if (sink.IsLogFile(name)) {
        // Output and log would be interleaved in one file.
        sink.Error("\nError: The file \"" + name +
                   "\" is the open log file. Write the output to another file, or close the log "
                   "first with \"log stop\".");
        return Opened::declined;
    }
    // Only this mode looks for an existing file; in the others existed stays false.
    if (mode == Mode::ask) {
        // A terminal, pipe or device is written to, not replaced: nothing to ask about.
        existed = FileExists(name.c_str()) && !OutputFile::IsWrittenThrough(name);
        if (existed && sink.IsBatch()) {
            sink.Error("\nError: The file \"" + name +
                       "\" exists, and a run in batch mode does not ask whether to replace it. "
                       "Add the option REPLACE to replace it, or GENFILENAME to write to a new "
                       "name.");
            return Opened::declined;
        }
        if (existed && !UserQuery(sink, "Ok to replace?", questionTitle, enum_uq_yes + enum_uq_no))
            return Opened::declined;
    }
    // Nothing has been opened before this point, so a refusal above leaves the file untouched.
    // From here on, ask and generateName both open as a plain replace.
    file = std::make_unique<OutputFile>(name, mode == Mode::append ? OutputFile::Mode::append
                                                                   : OutputFile::Mode::replace);
    if (file->IsOpen()) return Opened::yes;
    Forget();
    return Opened::failed;
}

bool OutputDestination::Close() {
    // Without an open file the result is false. The file is closed before Forget() so that a
    // failure in closing is recorded too.
    const bool ok = file && file->Close();
    Forget();
    return ok;
}

std::unique_ptr<OutputFile> OutputDestination::Release() {
    failure.clear();
    return std::move(file);
}

nexus::NxsString OutputDestination::Reason() const {
    return failure.empty() ? nexus::NxsString() : " (" + failure + ")";
}

nexus::NxsString OutputDestination::WriteFailure() const {
    // Written-through output is tested first because its bytes have already gone out and cannot be
    // taken back.
    const char* left = writtenThrough  ? "; the output is incomplete.\n"
                       : existedBefore ? "; the file has been left as it was before the command.\n"
                                       : "; the file has not been created.\n";
    return "\nError: Could not write to the file \"" + name + "\"" + Reason() + left;
}

void OutputDestination::Forget() {
    // Returning early keeps the details of an earlier failure, so Close() after a failed Open()
    // does not erase the reason.
    if (!file) return;
    failure = file->Failure();
    writtenThrough = file->WritesThrough();
    existedBefore = file->Existed();
    file.reset();
}

} // namespace loxa::engine
