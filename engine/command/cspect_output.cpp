// Where the output of a command goes: the result or message channel, the log, or a file.

#include <sstream>

#include "engine/command/chandle_out_file.h"
#include "engine/command/cspect.h"

namespace loxa::engine {

using nexus::NxsString;

void CSpect::WriteOutput(CHandle_out_file& out, Channel channel, const char* savedWhat,
                         const char* commandInAbort,
                         const std::function<void(std::ostream&, bool)>& write) {
    if (!out()) {
        if (channel == Channel::results) {
            write(sink.Results(), false);
        } else {
            std::ostringstream text;
            write(text, false);
            sink.Console(text.str());
        }
        if (sink.IsLogOpen()) {
            std::ostringstream copy;
            write(copy, true);
            sink.ToLog(copy.str());
        }
        return;
    }
    if (!out.open()) {
        sink.Line(NxsString("\nThe ") + commandInAbort +
                  " command has been aborted, since the data could not be saved to the specified "
                  "file.");
        return;
    }
    write(out.getOstream(), false);
    if (!out.close()) return;
    sink.Line(NxsString(savedWhat) + " saved to\nfile: \"" + out.getFilename() + "\".\n");
}

} // namespace loxa::engine
