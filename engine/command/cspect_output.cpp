// Where the output of a command goes: the result or message channel, the log, or a file.

#include <sstream>

#include "engine/command/chandle_out_file.h"
#include "engine/command/cspect.h"

namespace loxa::engine {

using nexus::NxsString;

void CSpect::WriteOutput(CHandle_out_file& out, std::ostream& channel, const char* savedWhat,
                         const char* commandInAbort,
                         const std::function<void(std::ostream&, bool)>& write) {
    if (!out()) {
        write(channel, false);
        if (logf_open) {
            std::ostringstream copy;
            write(copy, true);
            WriteToLog(copy.str());
        }
        return;
    }
    if (!out.open()) {
        message = NxsString("\nThe ") + commandInAbort +
                  " command has been aborted, since the data could not be saved to the specified "
                  "file.";
        PrintMessage(true);
        return;
    }
    write(out.getOstream(), false);
    if (!out.close()) return;
    message = NxsString(savedWhat) + " saved to\nfile: \"" + out.getFilename() + "\".\n";
    PrintMessage(true);
}

} // namespace loxa::engine
