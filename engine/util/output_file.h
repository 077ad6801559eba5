#ifndef LOXA_ENGINE_UTIL_OUTPUT_FILE_H
#define LOXA_ENGINE_UTIL_OUTPUT_FILE_H

/**
 * @file
 * @brief A file that the engine writes: an output file of a command or the log.
 */

#include <fstream>
#include <ostream>
#include <string>

namespace loxa::engine {

/**
 * @brief A file opened for writing, emptied or for appending, that reports whether every
 * write reached it.
 *
 * All opening, writing and closing of the files the engine writes goes through this class,
 * so that how a file is written (for instance into a temporary file that replaces the
 * target only when complete) is decided here alone.
 */
class OutputFile {
public:
    enum class Mode {
        /// The file is emptied, or created.
        replace,
        /// What is written goes after the file's contents; a missing file is created.
        append
    };

    /// Opens @p name in @p mode; IsOpen() tells whether that succeeded.
    OutputFile(std::string name, Mode mode);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Whether the file is open and every write so far has succeeded.
    bool IsOpen() const { return stream.is_open() && stream.good(); }
    const std::string& Name() const { return name; }
    /// The stream to write to; only while IsOpen().
    std::ostream& Stream() { return stream; }

    /// Writes what is buffered to the file; false when a write has failed.
    bool Flush();
    /// Flushes and closes the file; false when a write or the closing failed, so that the
    /// file is incomplete.
    bool Close();

private:
    std::string name;
    std::ofstream stream;
};

} // namespace loxa::engine

#endif
