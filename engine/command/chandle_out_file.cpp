/*
 * Parses the output file options of a command and manages the file through opening and closing.
 * The option parsers fill the name and the mode flags, and each mode option is checked against the
 * others as soon as it is read. open() turns those flags into a stream mode, asking the user where
 * an existing file would be lost. close() reports write failures and clears flags for the next
 * command.
 */
#include "engine/command/chandle_out_file.h"

#include "engine/command/console.h"
#include "engine/command/cspect.h"
#include "engine/command/options.h"
#include "engine/util/file_exists.h"
#include "engine/util/generated_file_name.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsException;
using nexus::NxsString;
using nexus::NxsToken;

bool CHandle_out_file::isFileToken(NxsToken& token) {
    if (!IsOption_andIfTrue_GetNextToken(token, "FIle", filename, "a file name")) return false;
    use_file = true;
    return true;
}

bool CHandle_out_file::isAppendToken(NxsToken& token) {
    if (!IsOption_YesNo_andIfTrue_GetNextToken(token, "APpend", append_mode)) return false;
    checkConflicts(token);
    return true;
}

bool CHandle_out_file::isReplaceToken(NxsToken& token) {
    if (!IsOption_YesNo_andIfTrue_GetNextToken(token, "REplace", replace_mode)) return false;
    checkConflicts(token);
    return true;
}

bool CHandle_out_file::isGenFileNameToken(NxsToken& token) {
    if (!IsOption_YesNo_andIfTrue_GetNextToken(token, "GENFilename", genfilename_mode))
        return false;
    checkConflicts(token);
    return true;
}

// The chain stops at the first parser that takes the token, so a token is consumed at most once.
bool CHandle_out_file::isOutFileToken(NxsToken& token) {
    return isFileToken(token) || isAppendToken(token) || isReplaceToken(token) ||
           isGenFileNameToken(token);
}

// Runs after every mode option, so a clash is found whichever option comes second. It tests the
// flags' values, not whether an option was given: a mode that is off clashes with nothing.
void CHandle_out_file::checkConflicts(NxsToken& token) {
    const char* text = nullptr;
    if (append_mode && replace_mode)
        text = "Cannot specify APPEND and REPLACE at the same time. Output command aborted!";
    else if (append_mode && genfilename_mode)
        text = "Cannot specify APPEND and GENFILENAME at the same time. Output command aborted!";
    else if (replace_mode && genfilename_mode)
        text = "Cannot specify REPLACE and GENFILENAME at the same time. Output command aborted!";
    if (!text) return;
    theSpectObj.errormsg = text;
    throw NxsException(theSpectObj.errormsg, token);
}

bool CHandle_out_file::open() {
    // The generated name overwrites the given one, so the messages and getFilename() show the name
    // really used.
    if (genfilename_mode) filename = GeneratedFileName(filename);

    std::ios::openmode mode = std::ios::out | std::ios::trunc;
    if (append_mode) {
        mode = std::ios::out | std::ios::app;
    } else if (!replace_mode && !genfilename_mode && FileExists(filename.c_str())) {
        // The question comes before the stream is opened, because opening with trunc would already
        // empty the existing file.
        if (!UserQuery(theSpectObj.Sink(), "Ok to replace?", "File specified already exists",
                       enum_uq_yes + enum_uq_no)) {
            theSpectObj.Sink().Line("\nSaving to file aborted");
            return false;
        }
    }
    output_file.open(filename, mode);
    if (output_file) return true;
    theSpectObj.Sink().Line(NxsString("\nError: Could not open the file \"") + filename +
                            "\" for writing.");
    return false;
}

bool CHandle_out_file::close() {
    output_file << '\n';
    // Buffered data may fail only when it reaches the disk, so it is flushed before the state is
    // read.
    output_file.flush();
    bool ok = static_cast<bool>(output_file);
    output_file.close();
    // Closing can fail too, so success needs both checks.
    ok = ok && !output_file.fail();
    use_file = false;
    append_mode = false;
    replace_mode = false;
    if (!ok) {
        theSpectObj.Sink().Line(NxsString("\nError: Could not write to the file \"") + filename +
                                "\"; the file is incomplete.");
    }
    return ok;
}

} // namespace loxa::engine
