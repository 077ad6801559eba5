#ifndef LOXA_ENGINE_COMMAND_OUTPUT_DESTINATION_H
#define LOXA_ENGINE_COMMAND_OUTPUT_DESTINATION_H

/**
 * @file
 * @brief The file a command writes, the log included: how an existing file is treated, the
 * generated names and the overwrite question.
 */

#include <memory>
#include <ostream>
#include <string>

#include "engine/util/message_sink.h"
#include "engine/util/output_file.h"
#include "nexus/nxsstring.h"

namespace loxa::engine {

/**
 * @brief The file that a command writes its output to, or that becomes the log.
 *
 * Every command that writes a file, and Log, goes through this class: it decides the name
 * (a generated one), asks before an existing file is replaced, and owns the open file
 * (OutputFile, which decides how the bytes reach the disk) until it is closed or handed
 * over. Commands print their own messages from the result of Open().
 */
class OutputDestination {
public:
    /// How the target is treated.
    enum class Mode {
        /// Replaced, after the user has agreed when it exists.
        ask,
        /// Replaced without asking.
        replace,
        /// Written after its contents.
        append,
        /// The first of name-1, name-2, ... that does not exist is written instead.
        generateName
    };
    enum class Opened {
        yes,
        /// The user declined to replace the existing file, or it may not be written (the
        /// open log, an existing file in batch mode; reported already); nothing is written.
        declined,
        /// The file could not be opened for writing.
        failed
    };

    /// The mode of the options append, replace and generate a name (at most one of them set).
    static Mode ModeFor(bool append, bool replace, bool generateName);

    OutputDestination(nexus::NxsString name, Mode mode);

    /**
     * @brief Opens the file for writing. In Mode::ask an existing file is replaced only when
     * the user answers yes to "Ok to replace?" under @p questionTitle, asked through
     * @p sink; in batch mode nobody is asked, and an existing file is reported as an error
     * and declined. So is the file that is the open log, in every mode.
     */
    Opened Open(MessageSink& sink, const char* questionTitle);

    /// The name of the file: the generated one once Open() has chosen it.
    const nexus::NxsString& Name() const { return name; }
    /// Whether, in Mode::ask, a file that writing replaces existed when Open() looked.
    bool Existed() const { return existed; }

    /// The stream of the open file; only after Open() returned Opened::yes.
    std::ostream& Stream() { return file->Stream(); }
    /**
     * @brief Closes the file: what was written takes the file's place now. False when a
     * write or the closing failed; the file is then as it was (WriteFailure() says so).
     */
    bool Close();
    /// The open file, handed over (to become the log); the destination has none afterwards.
    std::unique_ptr<OutputFile> Release();

    /// Why opening or writing failed, as " (reason)"; empty when the system gave none.
    nexus::NxsString Reason() const;
    /// The error message after Close() failed: what failed, and what became of the file.
    nexus::NxsString WriteFailure() const;

private:
    /// Closes the file and keeps what is needed to report on it.
    void Forget();

    nexus::NxsString name;
    Mode mode;
    bool existed = false;
    std::unique_ptr<OutputFile> file;
    std::string failure;
    bool writtenThrough = false;
    bool existedBefore = false;
};

} // namespace loxa::engine

#endif
