// The IMPort command: reading an alignment from a Clustal, FASTA or PHYLIP file into the DATA
// block, which then holds the current alignment.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/command/command_options.h"
#include "engine/command/cspect.h"
#include "engine/command/input_file_name.h"
#include "engine/command/mynexustoken.h"
#include "engine/util/progress_input_file.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsException;
using nexus::NxsReader;
using nexus::NxsString;
using nexus::NxsToken;

void CSpect::HandleImport(NxsToken& token) {
    ImportCommandOptions options;
    ImportOptionTable().ReadAll(token, options, "Import");
    if (options.file.empty()) {
        sink.Error("\nError: Import needs the file to read: import fromfile=FILE (\"help "
                   "import\" shows the options).\n");
        return;
    }
    const std::optional<std::string> existing = ExistingInputFile(options.file);
    if (!existing) {
        sink.Error(MissingInputFileMessage(options.file));
        return;
    }
    const NxsString fn = *existing;
    sink.Message("\nOpening file \"" + fn + "\".\n");
    ProgressInputFile inf(fn, sink,
                          "Reading " + std::filesystem::path(std::string(fn)).filename().string());
    MyNexusToken ftoken(inf, sink);
    // The file is not on inf_list: its errors are reported without file, line and column.
    importFile = fn;
    const bool read = ReadFileKeepingData(fn, [&] { return Import(ftoken, options.import, true); });
    importFile.clear();
    if (read && options.import.kind == NxsReader::characters_kind && data->HasMatrix())
        sink.Line("Imported " + std::to_string(data->GetNTax()) + " taxa and " +
                  std::to_string(data->GetNChar()) + " characters of " +
                  nexus::DataTypeName(data->GetDataType()) + " data from \"" + fn + "\".");
}

} // namespace loxa::engine
