#ifndef LOXA_ENGINE_COMMAND_CHANDLE_OUT_FILE_H
#define LOXA_ENGINE_COMMAND_CHANDLE_OUT_FILE_H

/**
 * @file
 * @brief The optional output file of a Pr... command.
 */

#include <fstream>

#include "nexus/nxsstring.h"
#include "nexus/nxstoken.h"

namespace loxa::engine {

class CSpect;

/**
 * @brief The FIle, APpend, REplace and GENFilename options of an output command and the
 * file they name.
 *
 * A handler offers each option token to isFileToken(), isAppendToken(), isReplaceToken()
 * and isGenFileNameToken() before its own parsers, calls open() after the command's ";"
 * when a file was named, writes to getOstream() and finishes with close().
 */
class CHandle_out_file {
public:
    explicit CHandle_out_file(CSpect& spect) : theSpectObj(spect) {}

    bool isFileToken(nexus::NxsToken& token);
    bool isAppendToken(nexus::NxsToken& token);
    bool isReplaceToken(nexus::NxsToken& token);
    bool isGenFileNameToken(nexus::NxsToken& token);
    /// Offers the token to the four options in their order; true when one took it.
    bool isOutFileToken(nexus::NxsToken& token);

    /// Whether a FIle option was given.
    bool operator()() const { return use_file; }

    /**
     * @brief Opens the file; false means that nothing may be written.
     *
     * A generated name is chosen first; without APPEND, REPLACE or GENFILENAME an existing
     * file is replaced only when the user agrees. A declined question and a file that cannot
     * be opened are reported here; the handler then adds its own abort message.
     */
    bool open();
    std::ofstream& getOstream() { return output_file; }
    const nexus::NxsString& getFilename() const { return filename; }
    /**
     * @brief Writes a line end and closes the file.
     *
     * False, with an error printed, when any write to the file failed (a full disk): the
     * handler must then not report the data as saved.
     */
    bool close();

private:
    /// Raises the error of two output modes given together.
    void checkConflicts(nexus::NxsToken& token);

    bool use_file = false;
    std::ofstream output_file;
    nexus::NxsString filename;
    bool append_mode = false;
    bool replace_mode = false;
    bool genfilename_mode = false;
    CSpect& theSpectObj;
};

} // namespace loxa::engine

#endif
