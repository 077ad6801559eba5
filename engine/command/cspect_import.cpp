// The IMPort command: reading an alignment from a Clustal, FASTA or PHYLIP file into the DATA
// block, which then holds the current alignment.

#include <fstream>
#include <ios>

#include "engine/command/command_options.h"
#include "engine/command/cspect.h"
#include "engine/command/mynexustoken.h"
#include "engine/util/file_exists.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsException;
using nexus::NxsString;
using nexus::NxsToken;

void CSpect::HandleImport(NxsToken& token) {
    ImportCommandOptions options;
    ImportOptionTable().ReadAll(token, options, "Import");
    const NxsString& fn = options.file;

    if (!FileExists(fn.c_str())) {
        sink.Console("\nError: Could not find specified file: \"" + fn + "\"\n");
        return;
    }
    sink.Console("\nOpening file \"" + fn + "\".\n");
    std::ifstream inf(fn, std::ios::binary | std::ios::in);
    MyNexusToken ftoken(inf, sink);
    // The file is not on inf_list: its errors are reported without file, line and column.
    importFile = fn;
    ReadFileKeepingData(fn, [&] { return Import(ftoken, options.import, true); });
    importFile.clear();
}

} // namespace loxa::engine
