// The EXEcute command: running a NEXUS file through the reader.

#include <filesystem>
#include <new>
#include <optional>

#include "engine/command/cspect.h"
#include "engine/command/import_hint.h"
#include "engine/command/input_file_name.h"
#include "engine/command/mynexustoken.h"
#include "engine/command/option_reader.h"
#include "engine/util/progress_input_file.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsException;
using nexus::NxsString;
using nexus::NxsToken;

namespace {

std::string canonicalPath(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(name, ec);
    return ec ? name : p.string();
}

/// Whether @p a and @p b are one file; hard links and bind mounts are seen through.
bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

} // namespace

CSpect::ExecutingFile::ExecutingFile(CSpect& s, const NxsString& name, const std::string& canonical)
    : spect(s) {
    spect.inf_list.push_back(name);
    spect.inf_paths.push_back(canonical);
}

CSpect::ExecutingFile::~ExecutingFile() {
    spect.inf_list.pop_back();
    spect.inf_paths.pop_back();
}

void CSpect::HandleExecute(NxsToken& token) {
    token.SetLabileFlagBit(NxsToken::fileNameToken);
    token.GetNextToken();
    const NxsString typed = token.GetToken();
    DemandCommandEnd(token, "EXECUTE");

    const std::optional<std::string> existing = ExistingInputFile(typed);
    if (!existing) {
        sink.Error(MissingInputFileMessage(typed));
        return;
    }
    const NxsString fn = *existing;

    const std::string path = canonicalPath(fn);
    for (const std::string& running : inf_paths) {
        if (sameFile(running, path))
            ThrowError(NxsString("Error: The file \"") + fn +
                           "\" is already being executed; a file cannot execute itself, "
                           "directly or through other files.",
                       token);
    }

    sink.Message("\nOpening file \"" + fn + "\".\n");
    ProgressInputFile inf(fn, sink,
                          "Reading " + std::filesystem::path(std::string(fn)).filename().string());
    // The file is being executed while this lives, also when an internal error ends the
    // command from within the file.
    const ExecutingFile executing(*this, fn, path);
    MyNexusToken ftoken(inf, sink);
    if (!ReadFileKeepingData(fn, [&] { return Execute(ftoken, true); })) {
        const std::string hint = ImportHint(fn);
        if (!hint.empty()) sink.Line(hint);
    }
    // Every alignment is found in the characters block, wherever the file put it.
    if (characters->IsEmpty() && !data->IsEmpty()) data->TransferTo(*characters);
}

bool CSpect::ReadFileKeepingData(const NxsString& fn, const std::function<bool()>& read) {
    // Puts the data back unless the read succeeds, also when an error that is no NEXUS error
    // (an internal error, no memory) ends the command inside the file.
    struct Transaction {
        CSpect& spect;
        const NxsString& fn;
        Checkpoint saved;
        unsigned long purges;
        NxsString alignmentFile;
        bool done = false;
        ~Transaction() {
            // A command of a LOXA block that fails abandons the rest of the file, but what the
            // file did before stays in effect; only a data block read in part is undone.
            if (done || spect.FailedBlock() == &spect) return;
            spect.RestoreBlocks(saved);
            spect.alignmentFile = std::move(alignmentFile);
            if (spect.analysisPurges != purges) spect.PurgeAnalysis();
            // This runs while an error unwinds, often one of exhausted memory: the note is the
            // only thing here that needs memory, and must not end the program when it fails.
            try {
                spect.sink.Line("The data are left as they were before \"" + fn + "\" was read.");
            } catch (const std::bad_alloc&) {
            }
        }
    } transaction{*this, fn, SaveBlocks(), analysisPurges, alignmentFile};
    try {
        transaction.done = read();
    } catch (const NxsException& x) {
        NexusError(x.msg, x.pos, x.line, x.col);
    }
    return transaction.done;
}

} // namespace loxa::engine
