// Where the output of a command goes: the result or message channel, the log, or a file.

#include <ostream>

#include "engine/command/command_options.h"
#include "engine/command/cspect.h"
#include "engine/command/output_destination.h"
#include "engine/util/sink_stream_buf.h"

namespace loxa::engine {

using nexus::NxsString;

// Runs a command's writer on the destination that its options choose. Without a file option the
// text goes to the results stream or the console, and an open log gets it from a second run, the
// only one with the flag set to true. With a file option the writer runs once, or not at all when
// the file is not opened. A writer must therefore bear being repeated: it should assign its counts
// rather than add to them.
void CSpect::WriteOutput(const OutputFileOptions& options, Channel channel, const char* savedWhat,
                         const char* commandInAbort,
                         const std::function<void(std::ostream&, bool)>& write, FileEnd end) {
    if (!options.given) {
        if (channel == Channel::results) {
            write(sink.Results(), false);
        } else {
            SinkStreamBuf buffer(sink, SinkStreamBuf::Target::console);
            std::ostream console(&buffer);
            write(console, false);
            // Flushed while the buffer still exists, so that no text is left behind in it.
            console.flush();
        }
        if (sink.IsLogOpen()) {
            SinkStreamBuf buffer(sink, SinkStreamBuf::Target::log);
            std::ostream copy(&buffer);
            write(copy, true);
            copy.flush();
        }
        return;
    }
    OutputDestination out(options.name, OutputDestination::ModeFor(options.append, options.replace,
                                                                   options.genfilename));
    const OutputDestination::Opened opened = out.Open(sink, "File specified already exists");
    // A declined question is a plain notice and a failed opening an error with its reason; both
    // end in the abort line.
    if (opened != OutputDestination::Opened::yes) {
        if (opened == OutputDestination::Opened::declined)
            sink.Line("\nSaving to file aborted");
        else
            sink.Error("\nError: Could not open the file \"" + out.Name() + "\" for writing" +
                       out.Reason() + ".\n");
        sink.Line(NxsString("\nThe ") + commandInAbort +
                  " command has been aborted, since the data could not be saved to the specified "
                  "file.");
        return;
    }
    write(out.Stream(), false);
    if (end == FileEnd::emptyLine) out.Stream() << '\n';
    // Closing comes before the success message, because a write error may show only then.
    if (!out.Close()) {
        sink.Error(out.WriteFailure());
        return;
    }
    // The name comes from the destination, since a generated one can differ from options.name.
    sink.Line(NxsString(savedWhat) + " saved to\nfile: \"" + out.Name() + "\".\n");
}

} // namespace loxa::engine
