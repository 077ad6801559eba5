#ifndef LOXA_ENGINE_UTIL_PROGRESS_INPUT_FILE_H
#define LOXA_ENGINE_UTIL_PROGRESS_INPUT_FILE_H

/**
 * @file
 * @brief A file read with a progress report of the share read.
 */

#include <cstdint>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/util/message_sink.h"
#include "engine/util/progress.h"

namespace loxa::engine {

/**
 * @brief A file opened for reading as raw bytes (no line-end translation) whose reading is
 * reported as progress through a sink: a large alignment shows how much of it has been read.
 *
 * The stream is in a failed state when the file could not be opened, as an std::ifstream is.
 */
class ProgressInputFile : public std::istream {
public:
    /// Opens @p name; the progress is reported through @p sink under @p label.
    ProgressInputFile(const std::string& name, MessageSink& sink, std::string label);
    ProgressInputFile(const ProgressInputFile&) = delete;
    ProgressInputFile& operator=(const ProgressInputFile&) = delete;

private:
    /// Reads the file in chunks and reports the bytes read after each.
    class Buffer : public std::streambuf {
    public:
        std::filebuf file;
        Progress progress;

    protected:
        int_type underflow() override;

    private:
        std::vector<char> chunk = std::vector<char>(std::size_t{1} << 16);
        std::uint64_t read = 0;
    };

    Buffer buffer;
};

} // namespace loxa::engine

#endif
