#ifndef LOXA_ENGINE_UTIL_OUTPUT_FILE_H
#define LOXA_ENGINE_UTIL_OUTPUT_FILE_H

/**
 * @file
 * @brief A file that the engine writes: an output file of a command or the log.
 */

#include <memory>
#include <ostream>
#include <string>

namespace loxa::engine {

/**
 * @brief A file opened for writing, replaced or appended to, that never leaves a fragment
 * where a complete file was.
 *
 * All opening, writing and closing of the files the engine writes goes through this class.
 * How the bytes reach the disk depends on what the name is:
 *
 * - A regular file that is replaced (or created) is written to a temporary file in the same
 *   folder, which takes the name only when it is complete (Commit() or Close()). A replaced
 *   file's permissions pass to the new one; a new file gets the usual ones (the umask). A
 *   symbolic link stays a link: the file it points to is replaced. Other hard links to a
 *   replaced file keep the old contents.
 * - A regular file that is appended to is written at its end in place; until the writing is
 *   complete, a failure cuts the file back to its old length.
 * - Anything else (a terminal, a pipe, a device, and every name under /dev or /proc, such as
 *   /dev/stdout) is written through as it comes; a failure there cannot be undone.
 *
 * A file that fails, or that is destroyed before it is complete, leaves the target as it
 * was: the temporary file is removed, an append is cut back. A file whose contents have
 * been committed is written on in place (the log, read while it grows).
 */
class OutputFile {
public:
    enum class Mode {
        /// The file is replaced, or created.
        replace,
        /// What is written goes after the file's contents; a missing file is created.
        append
    };

    /// Opens @p name in @p mode; IsOpen() tells whether that succeeded, Failure() why not.
    OutputFile(std::string name, Mode mode);
    /// Leaves the target as it was unless the file has been committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Whether the file is open and every write so far has succeeded.
    bool IsOpen() const;
    const std::string& Name() const { return name; }
    /// The stream to write to; only while IsOpen().
    std::ostream& Stream() { return stream; }

    /// Writes what is buffered to the file; false when a write has failed.
    bool Flush();
    /**
     * @brief Makes what has been written the file's contents: a replaced file takes its name
     * now. Later writes go on in place and are no longer undone. False when that failed; the
     * target is then as it was and the file is closed.
     */
    bool Commit();
    /// Commits and closes the file; false when a write, the commit or the closing failed.
    bool Close();

    /// Whether the file is written through, so that a failure leaves it incomplete.
    bool WritesThrough() const { return writesThrough; }
    /// Whether a file opened as @p name would be written through: nothing is replaced there.
    static bool IsWrittenThrough(const std::string& name);
    /// Whether something existed under the name when the file was opened.
    bool Existed() const { return existed; }
    /// Why opening or writing failed, in the system's words; empty while nothing failed.
    const std::string& Failure() const { return failure; }
    /// Whether @p other names this very file (by any path or hard link); regular files only.
    bool IsFile(const std::string& other) const;

private:
    class Buffer;

    void Open(Mode mode);
    /// Records @p error (an errno value) as the failure; returns false.
    bool Fail(int error);
    /// Closes the file; an uncommitted one is undone.
    void Discard();

    std::string name;
    /// The file that is written or replaced: name with symbolic links resolved.
    std::string target;
    /// The temporary file while it has not taken the name; empty otherwise.
    std::string temporary;
    int fd = -1;
    /// The length to cut an unfinished append back to.
    long long appendedAfter = -1;
    bool committed = false;
    bool writesThrough = false;
    bool existed = false;
    std::string failure;
    std::unique_ptr<Buffer> buffer;
    std::ostream stream{nullptr};
};

} // namespace loxa::engine

#endif
