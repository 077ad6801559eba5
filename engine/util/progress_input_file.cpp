/*
 * Feeds an istream from a file in 64 KiB chunks, reporting the bytes read so far after each
 * refill.
 */
#include "engine/util/progress_input_file.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace loxa::engine {

ProgressInputFile::ProgressInputFile(const std::string& name, MessageSink& sink, std::string label)
    : std::istream(nullptr) {
    // The base is built before buffer, hence its null start; attaching buffer here also clears the
    // badbit that null set.
    rdbuf(&buffer);
    if (!buffer.file.open(name, std::ios::in | std::ios::binary)) {
        setstate(std::ios::failbit);
        return;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(name, ec);
    // When the size cannot be read the total is 0, and progress shows a byte count instead of a
    // percentage.
    buffer.progress = sink.StartProgress(std::move(label), ec ? 0 : size);
}

ProgressInputFile::Buffer::int_type ProgressInputFile::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::streamsize n = file.sgetn(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    if (n <= 0) return traits_type::eof();
    setg(chunk.data(), chunk.data(), chunk.data() + n);
    read += static_cast<std::uint64_t>(n);
    progress.Update(read);
    return traits_type::to_int_type(*gptr());
}

} // namespace loxa::engine
